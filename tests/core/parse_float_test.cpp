// Numbers at the start of a text, as the SVG size reader meets them.
#include <gtest/gtest.h>

#include "platform/core/parse_float.h"

namespace {

TEST(ParseFloat, ReadsTheLeadingNumberAndSaysHowMuchItRead) {
  struct Case {
    const char* text;
    std::size_t length;
    float value;
  } cases[] = {
      {"12.5px", 4, 12.5f},
      {"-3e2", 4, -300},
      {".5", 2, 0.5f},
      {"5.", 2, 5},
      {"2E-1mm", 4, 0.2f},
      {"7e", 1, 7},
      {"7e+", 1, 7},
      {"0 0 640 360", 1, 0},
      {"1920", 4, 1920},
      {"-0.25 ", 5, -0.25f},
      // Not numbers: the value is left as it was.
      {"", 0, 99},
      {"px", 0, 99},
      {"-", 0, 99},
      {".", 0, 99},
      {"+3", 0, 99},
      {" 3", 0, 99},
      {"1e99", 0, 99},
      {"-.e1", 0, 99},
  };
  for (const Case& c : cases) {
    float value = 99;
    EXPECT_EQ(engine::parseFloat(c.text, value), c.length) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
