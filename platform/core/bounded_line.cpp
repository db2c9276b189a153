#include "platform/core/bounded_line.h"

namespace engine {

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
