#include "platform/core/bounded_line.h"

namespace engine {

namespace {

constexpr std::size_t kReserveAt = 64 * 1024;

}  // namespace

LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  bool any = false;
  std::streambuf* buf = in.rdbuf();
  if (!buf || !in.good()) return LineRead::End;
  for (;;) {
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return any ? LineRead::Line : LineRead::End;
    }
    any = true;
    if (c == '\n') return LineRead::Line;
    // A long line gets room for the whole cap at once, so that growing it
    // leaves no trail of copies behind.
    if (line.size() == kReserveAt && maxBytes > kReserveAt) line.reserve(maxBytes + 1);
    line.push_back(static_cast<char>(c));
    if (line.size() > maxBytes) break;
  }
  // Over the cap: the rest of the line goes unread into nothing.
  for (;;) {
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return LineRead::TooLong;
    }
    if (c == '\n') return LineRead::TooLong;
  }
}

}  // namespace engine
