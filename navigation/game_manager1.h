// The shared game state: one record per process that carries the chosen
// dish variant, the knife-stroke counter, the rating gate and the routing
// target of the loading scene from scene to scene.
#pragma once

#include <optional>
#include <string>

namespace game {

class GameManager1 {
 public:
  // The single record, made with its initial values on first use.
  static GameManager1& Instance();
  // Back to the values of a fresh process, for runs of many games in one
  // process (tests and benchmarks).
  void reset();

  GameManager1(const GameManager1&) = delete;
  GameManager1& operator=(const GameManager1&) = delete;

  bool check = false;  // no behaviour sets or tests it
  bool b_isRateCall = false;
  int cut = 0;  // the last knife stroke, 1 to 22
  // Unset (nullopt) is distinct from the empty text: routing treats them apart.
  std::optional<std::string> pato;
  std::optional<std::string> Scene_name;

 private:
  GameManager1() = default;
};

// Exact, whole-text comparison; an unset text equals nothing.
inline bool isText(const std::optional<std::string>& field, const char* text) {
  return field && *field == text;
}

}  // namespace game
