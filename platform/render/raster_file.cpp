/*
 * Saves ARGB pictures to disk and loads them back, with a fixed header of magic, size and pixel
 * checksum in front of the rows. Rows are stored without the padding that a surface's pitch may
 * add, and the checksum skips it too, so both agree whatever the pitch. A reader accepts an entry
 * only if header, length and checksum all match; otherwise it hands back no surface. The writer
 * fills a ".tmp" file beside the entry and renames it once it is closed without error.
 */
#include "platform/render/raster_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

constexpr char kMagic[8] = {'B', 'R', 'R', 'A', 'S', 'T', '0', '1'};

// Written and read as raw memory, so the field order and types are the file format, in the
// machine's own byte order.
struct Header {
  char magic[8];
  std::int32_t width, height;
  std::uint64_t checksum;
};

// FNV-1a; passing an earlier result as h continues the hash over several blocks.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// A word at a time: the pixels of a full-screen picture are 8 MB.
std::uint64_t checksumRows(const SDL_Surface* s) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  std::size_t rowBytes = static_cast<std::size_t>(s->w) * 4;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        static_cast<const unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    std::size_t i = 0;
    for (; i + 8 <= rowBytes; i += 8) {
      std::uint64_t w;
      // memcpy reads the word without asking for an aligned address.
      std::memcpy(&w, row + i, 8);
      h = (h ^ w) * 0x100000001b3ull;
      // Multiplying carries changes only towards higher bits; the shift brings them back down.
      h ^= h >> 29;
    }
    // An odd width leaves 4 bytes over: 3 pixels are 12 bytes, one word and four single bytes.
    for (; i < rowBytes; ++i) h = (h ^ row[i]) * 0x100000001b3ull;
  }
  return h;
}

}  // namespace

// Null means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string rasterName(const std::string& svg, int width, int height) {
  // The version of the SDL_image library actually linked, so updating it changes every name.
  SDL_version v = *IMG_Linked_Version();
  std::uint64_t h = hashBytes(&v, sizeof v);
  h = hashBytes(svg.data(), svg.size(), h);
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.argb", static_cast<unsigned long long>(h), width, height);
  return name;
}

RasterRead readRaster(const std::string& path, int width, int height) {
  RasterRead out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  // Set before anything is checked, so that a damaged entry can be told from an absent one.
  out.found = true;
  Header h{};
  bool ok = std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
            h.width == width && h.height == height;
  SDL_Surface* s =
      ok ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (s) {
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height && ok; ++y)
      ok = std::fread(static_cast<unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, 1,
                      rowBytes, f) == rowBytes;
    // A byte beyond the last row also rejects the entry.
    ok = ok && std::fgetc(f) == EOF && checksumRows(s) == h.checksum;
  }
  std::fclose(f);
  if (!ok) {
    if (s) SDL_FreeSurface(s);
    return out;
  }
  out.surface = s;
  return out;
}

// argb must have 4 bytes per pixel, since the row length is taken as w * 4.
void writeRaster(const std::string& folder, const std::string& path, SDL_Surface* argb) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.width = argb->w;
  h.height = argb->h;
  h.checksum = checksumRows(argb);
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1;
  std::size_t rowBytes = static_cast<std::size_t>(argb->w) * 4;
  for (int y = 0; y < argb->h && ok; ++y)
    ok = std::fwrite(
             static_cast<const unsigned char*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch,
             1, rowBytes, f) == rowBytes;
  // fclose comes first in the expression so that it runs even after a failed write; it also
  // flushes, so its result counts.
  ok = (std::fclose(f) == 0) && ok;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) std::filesystem::remove(temp, ec);
}

}  // namespace engine
