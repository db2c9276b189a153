/*
 * Opens the game on a chosen scene for the puzzle tests, turns a list of world points into pointer
 * input, and cuts the level scenes out of the build order. A missing level list is reported as a
 * failure of the running test, and the caller still gets an empty list.
 */
#include "tests/puzzle/puzzle_support.h"

#include <algorithm>

#include "tests/support/game_engine.h"

namespace puzzle_test {

Game openLevel(const std::string& scene, unsigned seed) {
  Game g;
  g.drive(testing_support::openGame(scene, seed), {.game = true});
  g.engine = g.engine_.get();
  g.driver = g.driver_.get();
  return g;
}

// The list must hold at least one point, since front and back are read unchecked. Two points take
// four frames: two for the press, one for the move, one for the release.
void Game::stroke(const std::vector<engine::Vec2>& points) {
  pointer("down", points.front().x, points.front().y);
  step(2);  // the press itself adds no point; the first held frame does
  for (std::size_t i = 1; i < points.size(); ++i) {
    pointer("move", points[i].x, points[i].y);
    step();
  }
  pointer("up", points.back().x, points.back().y);
  step();
}

std::vector<std::string> levelScenes() { return levelsIn(openLevel("LevelMenu").engine->buildOrder()); }

std::vector<std::string> levelsIn(const std::vector<std::string>& buildOrder) {
  auto menu = std::find(buildOrder.begin(), buildOrder.end(), "LevelMenu");
  if (menu == buildOrder.end()) {
    ADD_FAILURE() << "the build order has no \"LevelMenu\", so no level scenes";
    return {};
  }
  std::vector<std::string> out(menu + 1, buildOrder.end());
  if (out.empty()) ADD_FAILURE() << "the build order has no level scene after \"LevelMenu\"";
  return out;
}

}  // namespace puzzle_test
