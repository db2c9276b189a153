/*
 * Wires the closing scene: start() switches on the colliders that let the food be tapped, and each
 * way out asks for the page or scene first and destroys the served objects after. The back key is
 * polled at every update and acts through applyBackKey. The rating call-out runs apart from these,
 * as a delayed sequence.
 */
#include "navigation/last_scene.h"

#include "navigation/back_key.h"
#include "navigation/game_manager1.h"
#include "navigation/lookup.h"
#include "navigation/outside.h"
#include "navigation/rate_us_dailouge.h"
#include "navigation/scene_change.h"
#include "navigation/settings_keys.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider_2d.h"

namespace game {

namespace {

constexpr double kCallOutDelay = 3;

// Collider2D is tried first, so an object with both kinds gets only that one enabled; a missing
// object has already been warned about by lookUp.
void enableCollider(const engine::Behaviour& who, const char* name) {
  engine::Object* o = lookUp(who, name);
  if (!o) return;
  if (auto* box = o->get<engine::Collider2D>())
    box->setEnabled(true);
  else if (auto* box3 = o->get<engine::BoxCollider>())
    box3->setEnabled(true);
  else
    who.engine().log().warning(std::string("LastScene: \"") + name + "\" has no box collider");
}

}  // namespace

void LastScene::describe(engine::TypeBuilder<LastScene>& t) {
  t.op("home", &LastScene::home)
      .op("rateus", &LastScene::rateus)
      .op("moregames", &LastScene::moregames)
      .op("RateUsCall", &LastScene::RateUsCall)
      .sequence("RateUsCall", &LastScene::RateUsCallSequence);
}

void LastScene::start() {
  for (const char* name : {"juice", "sauce", "biryani"}) enableCollider(*this, name);
}

void LastScene::update() {
  applyBackKey(engine(), [this] { destroyServed(engine()); });
}

void LastScene::onDestroy() { engine().input().setCursorVisible(true); }

void LastScene::home() {
  goViaLoading(engine(), "Home");  // the music goes on to the menu
  destroyServed(engine());
}

void LastScene::rateus() {
  openAppStorePage(engine());
  destroyServed(engine());
  destroyNamed(engine(), {"bg"});
}

void LastScene::moregames() {
  openPage(engine(), kPublisherListing);
  destroyServed(engine());
  destroyNamed(engine(), {"bg"});
}

engine::Sequence LastScene::RateUsCallSequence() {
  // The dialog is looked up only after this wait, so one that appears meanwhile is found and no
  // pointer is held across the suspension.
  co_await engine::wait(kCallOutDelay);
  if (auto* dialog = engine().findComponent<RateUSDailouge>())
    dialog->ShowCallOut();
  else
    warn("LastScene: no RateUSDailouge in the scene; no rating call-out");
}

}  // namespace game
