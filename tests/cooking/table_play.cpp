/*
 * Opens a scene under the driver and plays it. open comes first, since it hands over the engine
 * that the other calls use. Operations are invoked on the object itself, past any button, while
 * next is really clicked. The two readers return an empty path or a zero point when the component
 * is absent.
 */
#include "tests/cooking/table_play.h"

#include "navigation/game_manager1.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/ui_rect.h"
#include "tests/cooking/cooking_support.h"

namespace table_test {

void TablePlay::open(const std::string& scene, std::optional<std::string> pato) {
  auto engine = cooking_test::openGame(scene);
  // Assigned on every open and before the first step, so that frame already sees this variant and
  // none is left over from an earlier test.
  game::GameManager1::Instance().pato = pato;
  drive(std::move(engine), {.platform = false, .game = true});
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

void TablePlay::invoke(const std::string& name, const std::string& op, std::optional<int> arg) {
  engine::Object& o = object(name);
  engine_->dispatch([&] { o.invoke(op, arg); });
}

std::string TablePlay::spriteOf(const std::string& name) {
  auto* r = object(name).get<engine::SpriteRenderer>();
  return r ? r->sprite.path : "";
}

engine::Vec2 TablePlay::screenOf(const std::string& name) {
  auto* rect = object(name).get<engine::UiRect>();
  if (!rect) return {};
  engine::Rect r = rect->screenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace table_test
