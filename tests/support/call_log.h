// The calls that test probes note, in order, for tests of what the engine
// calls when. Each test clears it first.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

using Calls = std::vector<std::string>;

inline Calls& calls() {
  static Calls list;
  return list;
}
inline void note(std::string text) { calls().push_back(std::move(text)); }
inline long countOf(const std::string& text) { return std::count(calls().begin(), calls().end(), text); }
// Index of the first call equal to text, or -1.
inline long indexOf(const std::string& text) {
  auto it = std::find(calls().begin(), calls().end(), text);
  return it == calls().end() ? -1 : it - calls().begin();
}

}  // namespace testing_support
