/*
 * Runs the choice of a dish. The list scrolls by itself at the start; the sequence sl takes the
 * object selected in the event system, stores its name in GameManager1 and moves on to the next
 * station, while lasslevel goes to the level menu instead.
 */
#include "cooking/selection_br.h"

#include "cooking/auto_scroll.h"
#include "navigation/back_key.h"
#include "navigation/game_manager1.h"
#include "navigation/lookup.h"
#include "navigation/outside.h"
#include "navigation/scene_change.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/scroll_view.h"

namespace game {

void selection_br::describe(engine::TypeBuilder<selection_br>& t) {
  t.op("Plates", &selection_br::Plates).op("lasslevel", &selection_br::lasslevel);
}

void selection_br::start() {
  if (engine::ScrollView* list = panelList(*this, "selection_br"))
    startSequence(AutoScroll(*this, *list, 1, 0, 2), "AutoScroll");
}

void selection_br::update() {
  applyBackKey(engine(), [this] { destroyNamed(engine(), {"bg"}); });
}

engine::Sequence selection_br::sl() {
  // The selection is read after this half second, not at the tap. With the 0.8 s further down, the
  // scene is left 1.3 s after the sequence began.
  co_await engine::wait(0.5);
  auto* events = engine().system<engine::EventSystem>();
  engine::Object* chosen = events ? events->selected() : nullptr;
  // A press since the tap cleared the selection: nothing was chosen.
  if (!chosen) co_return;
  if (engine::Object* holo = lookUp(*this, "holo")) {
    holo->setPosition(chosen->position());
    playBurst(*this, *holo);
  }
  GameManager1& gm = GameManager1::Instance();
  // The choice is the object's name, so renaming a plate in the scene changes what is stored here.
  gm.pato = chosen->name();
  gm.Scene_name = nextStation("Selection_br");
  co_await engine::wait(0.8);
  goViaLoading(engine(), nextStation("Selection_br"));  // the target is stored as the choice is made, and again here
  log(gm.pato.value_or(""));
}

void selection_br::lasslevel() {
  showBanner(engine());
  destroyNamed(engine(), {"bg"});
  loadScene("LevelMenu");
}

}  // namespace game
