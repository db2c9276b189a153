#include "navigation/game_manager1.h"

namespace game {

GameManager1& GameManager1::Instance() {
  static GameManager1 instance;
  return instance;
}

}  // namespace game
