/*
 * Builds a game on one scene and drives it with JSON commands, as an outside client would.
 * openLevel makes the engine and driver that the other methods work on; component and stroke go
 * through send, so a refused command fails the test, while logCount reads the engine's events
 * directly.
 */
#include "tests/puzzle/puzzle_support.h"

#include "game/game.h"
#include "platform/platform.h"
#include "tests/support/scene_folder.h"

namespace puzzle_test {

using nlohmann::json;

Game openLevel(const std::string& scene, unsigned seed) {
  engine::EngineSettings settings;
  settings.scenesDir = BIRYANI_SOURCE_DIR "/scenes";
  settings.seed = seed;
  Game g;
  g.engine = std::make_unique<engine::Engine>(settings);
  g.engine->log().setEcho(nullptr);
  engine::installPlatform(*g.engine);
  game::registerGame(*g.engine);
  EXPECT_EQ(g.engine->readProject(), "");
  EXPECT_EQ(g.engine->openScene(scene), "") << scene;
  // The driver is built on the engine's heap address, which stays the same when g is moved to the
  // caller.
  g.driver = std::make_unique<engine::Driver>(*g.engine);
  engine::installPlatformCommands(*g.driver);
  game::registerGameCommands(*g.driver);
  return g;
}

json Game::send(const json& command) {
  json reply = driver->handle(command.dump());
  EXPECT_TRUE(reply["ok"].get<bool>()) << command.dump() << " -> " << reply.dump();
  return reply;
}

json Game::component(const std::string& object, const std::string& type) {
  json reply = send({{"cmd", "object"}, {"name", object}});
  for (const json& c : reply["components"])
    if (c["type"] == type || (c["type"] == "Behaviour" && c["name"] == type)) return c;
  // Not fatal: the caller carries on with an empty object.
  ADD_FAILURE() << object << " has no " << type;
  return json::object();
}

// Needs at least one point. Three points take 2 + 2 + 1 = 5 frames.
void Game::stroke(const std::vector<engine::Vec2>& points) {
  send({{"cmd", "pointer"}, {"action", "down"}, {"x", points.front().x}, {"y", points.front().y}});
  step(2);  // the press itself adds no point; the first held frame does
  for (std::size_t i = 1; i < points.size(); ++i) {
    send({{"cmd", "pointer"}, {"action", "move"}, {"x", points[i].x}, {"y", points[i].y}});
    step();
  }
  send({{"cmd", "pointer"}, {"action", "up"}, {"x", points.back().x}, {"y", points.back().y}});
  step();
}

int Game::logCount(const std::string& text) const {
  int n = 0;
  // The whole text must match, not a part of it.
  for (auto& e : testing_support::eventsOf(*engine, "log")) n += e.fields["text"] == text;
  return n;
}

std::vector<std::string> levelScenes() {
  auto g = openLevel("LevelMenu");
  const auto& order = g.engine->buildOrder();
  std::vector<std::string> out;
  bool after = false;
  for (const std::string& s : order) {
    if (after) out.push_back(s);
    // Set after the push, so "LevelMenu" itself stays out; without it in the order the list is
    // empty.
    after = after || s == "LevelMenu";
  }
  return out;
}

}  // namespace puzzle_test
