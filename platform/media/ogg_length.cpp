/*
 * Works out a length as samples divided by sample rate, with the whole file in memory. The rate
 * comes from the first packet, the sample count from a backward search for the last page that
 * carries one. seconds is written only on success.
 */
#include "platform/media/ogg_length.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace engine {

namespace {

constexpr std::size_t kPageHeader = 27;  // up to the segment table

// Little-endian: 44 AC 00 00 gives 0xAC44, which is 44100. The caller must have checked that the
// bytes exist.
std::uint64_t le(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// True also means the 27 fixed header bytes can be read, so callers take the segment count and the
// granule without another check.
bool isPage(std::string_view bytes, std::size_t at) {
  return at + kPageHeader <= bytes.size() && bytes.substr(at, 4) == "OggS" && bytes[at + 4] == 0;
}

}  // namespace

bool readOggLength(const std::string& path, double& seconds, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string_view bytes(data);
  if (!isPage(bytes, 0)) {
    error = "not an Ogg file";
    return false;
  }
  // The first packet: "\x01vorbis", version, channels, sample rate.
  std::size_t packet = kPageHeader + static_cast<unsigned char>(bytes[26]);
  // 7 bytes of signature, 4 of version, 1 of channels and 4 of rate make the 16 needed, with the
  // rate at 12.
  if (packet + 16 > bytes.size() || bytes.substr(packet, 7) != std::string_view("\x01vorbis", 7)) {
    error = "not Ogg Vorbis";
    return false;
  }
  std::uint64_t rate = le(bytes, packet + 12, 4);
  if (rate == 0) {
    error = "its sample rate is zero";
    return false;
  }
  // The last page's granule position counts the samples of the whole stream.
  for (std::size_t at = bytes.size() - kPageHeader + 1; at-- > 0;) {
    if (!isPage(bytes, at)) continue;
    std::uint64_t granule = le(bytes, at + 6, 8);
    if (granule == ~std::uint64_t{0}) continue;  // a page that ends no packet
    seconds = static_cast<double>(granule) / static_cast<double>(rate);
    return true;
  }
  error = "it has no page with a position";
  return false;
}

}  // namespace engine
