/*
 * Turns short test calls into driver commands and reads the outcome back from the engine. open()
 * builds the engine and the driver bound to it, so it must come before any other call. Most
 * actions go through send(), which checks the reply, while invoke() calls an object's operation
 * directly. Readings come from the live objects or from a filter over the engine's trace.
 */
#include "tests/cooking/table_play.h"

#include <stdexcept>

#include "game/game.h"
#include "navigation/game_manager1.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/ui_rect.h"
#include "tests/cooking/cooking_support.h"

namespace table_test {

void TablePlay::open(const std::string& scene, std::optional<std::string> pato) {
  engine_ = cooking_test::openGame(scene);
  // Set after the game is opened and before the first step, so that the first frame already sees
  // the variant.
  game::GameManager1::Instance().pato = pato;
  driver_ = std::make_unique<engine::Driver>(*engine_);
  game::registerGameCommands(*driver_);
  step();
}

void TablePlay::serveAndEat(int plate, int sauce, int juice) {
  invoke("Serving", "Plate_change", plate);
  invoke("Serving", "sauce_change", sauce);
  invoke("Serving", "juice_change", juice);
  run(1.5);
  click("next");
  send({{"cmd", "until"}, {"scene", "Eating"}, {"timeout", 2}});
  step();
}

nlohmann::json TablePlay::send(const nlohmann::json& command) {
  nlohmann::json reply = driver_->handle(command.dump());
  // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
  // value. The test goes on after a refused command.
  EXPECT_TRUE(reply["ok"].get<bool>()) << command.dump() << " -> " << reply.dump();
  return reply;
}

void TablePlay::invoke(const std::string& name, const std::string& op, std::optional<int> arg) {
  engine::Object& o = object(name);
  engine_->dispatch([&] { o.invoke(op, arg); });
}

engine::Object& TablePlay::object(const std::string& name) {
  engine::Object* o = engine_->find(name);
  // Thrown, so the test stops there with the message.
  if (!o) throw std::runtime_error("no object \"" + name + "\" in " + engine_->sceneName());
  return *o;
}

std::string TablePlay::spriteOf(const std::string& name) {
  auto* r = object(name).get<engine::SpriteRenderer>();
  return r ? r->sprite.path : "";
}

std::vector<engine::TraceEvent> TablePlay::events(const std::string& kind, const std::string& key,
                                                  const nlohmann::json& value) const {
  std::vector<engine::TraceEvent> out;
  // An empty key accepts every event of the kind; otherwise the field must exist and equal the
  // value.
  for (auto& ev : testing_support::eventsOf(*engine_, kind))
    if (key.empty() || (ev.fields.contains(key) && ev.fields[key] == value)) out.push_back(ev);
  return out;
}

double TablePlay::firstTime(const std::string& kind, const std::string& key,
                            const nlohmann::json& value) const {
  auto found = events(kind, key, value);
  // -1 stands for no such event.
  return found.empty() ? -1 : found.front().time;
}

engine::Vec2 TablePlay::screenOf(const std::string& name) {
  auto* rect = object(name).get<engine::UiRect>();
  // Without a UiRect the answer is (0, 0), not an error.
  if (!rect) return {};
  engine::Rect r = rect->screenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace table_test
