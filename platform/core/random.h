// The game's random numbers, drawn from the run's seed (--seed): the same
// seed and the same input play the same game, and behaviours that draw a
// random number take it from here so that the seed reaches them.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(unsigned seed) : generator_(seed) {}

  std::uint32_t next() { return static_cast<std::uint32_t>(generator_()); }
  // A whole number from low to high, both included (low when high < low).
  int range(int low, int high) {
    if (high <= low) return low;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    return static_cast<int>(low + static_cast<std::int64_t>(next() % span));
  }
  // From 0 up to but not including 1. Computed here, not by a standard
  // distribution, so that every standard library gives the same numbers.
  float unit() { return static_cast<float>(next() >> 8) / 16777216.f; }

 private:
  std::mt19937 generator_;
};

}  // namespace engine
