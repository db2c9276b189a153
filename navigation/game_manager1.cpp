/*
 * A function-local static holds the record; reset must restore every field to its in-class
 * default.
 */
#include "navigation/game_manager1.h"

namespace game {

GameManager1& GameManager1::Instance() {
  static GameManager1 instance;
  return instance;
}

void GameManager1::reset() {
  check = false;
  b_isRateCall = false;
  cut = 0;
  pato.reset();
  Scene_name.reset();
}

}  // namespace game
