// Reading one line of a stream with a cap on its length, so that a line of
// any size (or a stream with no newline at all, /dev/zero) costs at most the
// cap in memory.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace engine {

// Driver lines and script lines are at most this long.
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

enum class LineRead {
  Line,     // a whole line, without its newline
  TooLong,  // longer than the cap: line holds its first cap + 1 bytes, the rest was skipped
  End,      // nothing more to read
};

// Reads up to the next newline or the end of the stream. A line over maxBytes
// keeps its first maxBytes + 1 (so whoever reads it sees it is too long) and
// skips the rest up to the newline without keeping it.
LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes = kMaxLineBytes);

}  // namespace engine
