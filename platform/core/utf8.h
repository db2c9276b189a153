// UTF-8 checks for text from outside (driver lines, file contents, names):
// everything that reaches a reply or the trace must serialise as JSON.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The length of the longest prefix of text that is valid UTF-8.
std::size_t validUtf8Prefix(std::string_view text);
inline bool isValidUtf8(std::string_view text) { return validUtf8Prefix(text) == text.size(); }

// The text with every byte that is not part of a valid UTF-8 sequence
// written as "\xNN", so nothing is lost and the result is valid.
std::string escapeInvalidUtf8(std::string_view text);

// At most maxBytes of text, cut on a character boundary (never inside a
// multi-byte character); the text itself should be valid.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace engine
