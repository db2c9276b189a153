// Small WAV files made in memory for the media tests.
#pragma once

#include <cstdint>
#include <string>

namespace media_test {

inline void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
inline void put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}

// A silent clip: 16-bit samples, so seconds * rate * channels * 2 data bytes.
// extra goes between the format and the data chunks (a LIST chunk, say).
inline std::string wavBytes(double seconds, int rate = 8000, int channels = 1, std::uint16_t format = 1,
                            const std::string& extra = {}) {
  std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate + 0.5);
  std::uint16_t block = static_cast<std::uint16_t>(channels * 2);
  std::string fmt;
  put16(fmt, format);
  put16(fmt, static_cast<std::uint16_t>(channels));
  put32(fmt, static_cast<std::uint32_t>(rate));
  put32(fmt, static_cast<std::uint32_t>(rate) * block);
  put16(fmt, block);
  put16(fmt, 16);
  std::string body = "WAVE";
  body += "fmt ";
  put32(body, static_cast<std::uint32_t>(fmt.size()));
  body += fmt;
  body += extra;
  body += "data";
  put32(body, frames * block);
  body += std::string(frames * block, '\0');
  std::string file = "RIFF";
  put32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

}  // namespace media_test
