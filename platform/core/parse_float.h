// A decimal number at the start of a text, as std::from_chars reads one:
// an optional minus, digits with an optional point, an optional exponent;
// no leading plus or spaces, no hexadecimal, no locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The number of characters read (0 when the text does not start with a
// number, and value is then left alone).
std::size_t parseFloat(std::string_view text, float& value);

}  // namespace engine
