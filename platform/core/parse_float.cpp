#include "platform/core/parse_float.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number's text, or 0.
std::size_t numberLength(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    std::size_t start = j;
    while (j < s.size() && isDigit(s[j])) ++j;
    if (j > start) i = j;  // "2e" is the number 2 followed by "e"
  }
  return i;
}

}  // namespace

std::size_t parseFloat(std::string_view text, float& value) {
  std::size_t length = numberLength(text);
  if (length == 0) return 0;
#if defined(__cpp_lib_to_chars)
  float parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + length, parsed);
  if (ec != std::errc() || end != text.data() + length) return 0;
#else
  // Standard libraries without from_chars for floats (libc++ 13): the text
  // is already checked, and the game never changes the C locale.
  std::string copy(text.substr(0, length));
  errno = 0;
  float parsed = std::strtof(copy.c_str(), nullptr);
  if (errno == ERANGE) return 0;
#endif
  value = parsed;
  return length;
}

}  // namespace engine
