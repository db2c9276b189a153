/*
 * Walks the chunks of a WAV file to find its length without reading the samples. The format chunk
 * gives the block size and rate, the data chunk gives the byte count and ends the walk, and other
 * chunks are stepped over by their size. On failure info may already hold values from the format
 * chunk, but seconds is set only on success.
 */
#include "platform/media/wav_header.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Widened before shifting: a top byte of 128 or more shifted by 24 would not fit an int.
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::uint16_t kPcm = 1, kExtensible = 0xFFFE;

}  // namespace

bool readWavHeader(const std::string& path, WavInfo& info, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::uint64_t fileSize = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);

  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }

  bool haveFormat = false;
  std::uint16_t blockAlign = 0;
  // Just past "RIFF", a size that is not used, and "WAVE". 64 bits wide, so adding a chunk size
  // near 4 GB cannot wrap round.
  std::uint64_t offset = 12;
  while (offset + 8 <= fileSize) {
    unsigned char chunk[8];
    // Sought afresh each time, since reading the format leaves the stream inside its chunk.
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) break;
    const std::uint32_t size = le32(chunk + 4);
    const std::uint64_t body = offset + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) {
        error = "its format chunk is cut short";
        return false;
      }
      const std::uint16_t tag = le16(fmt);
      if (tag != kPcm && tag != kExtensible) {
        error = "its samples are not PCM (format " + std::to_string(tag) + ")";
        return false;
      }
      info.channels = le16(fmt + 2);
      info.sampleRate = static_cast<int>(le32(fmt + 4));
      blockAlign = le16(fmt + 12);
      info.bitsPerSample = le16(fmt + 14);
      if (info.channels == 0 || info.sampleRate == 0 || blockAlign == 0) {
        error = "its format chunk has a zero channel count, rate or block size";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The division below needs the block size, which is still 0 here.
      if (!haveFormat) {
        error = "its data comes before its format chunk";
        return false;
      }
      // Writers that stream may leave the size unset: trust the file's end.
      const std::uint64_t bytes = std::min<std::uint64_t>(size, fileSize - body);
      // Whole blocks only: 176402 bytes in blocks of 4 are 44100 blocks, 1 second at a rate of
      // 44100.
      info.seconds = static_cast<double>(bytes / blockAlign) / info.sampleRate;
      return true;
    }
    // A 5 byte chunk at 36 puts the next one at 50.
    offset = body + size + (size & 1);  // chunks are padded to an even size
  }
  error = haveFormat ? "it has no data chunk" : "it has no format chunk";
  return false;
}

}  // namespace engine
