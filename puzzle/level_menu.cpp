/*
 * Runs the level menu on object names: LevelCounter numbers the buttons, and LockedLevels uses its
 * object's name as the unlock key, the end of the star key, the caption and the scene to load. A
 * button's name must therefore match its level's scene name. LevelTextSet writes the scene's name
 * into a level's caption once, at start.
 */
#include "puzzle/level_menu.h"

#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "puzzle/stars.h"

namespace game {

void LevelCounter::update() {
  for (std::size_t i = 0; i < object().childCount(); ++i) object().child(i)->setName(std::to_string(i + 1));
}

engine::Text* LockedLevels::caption() const {
  engine::Object* c = object().child(0);
  return c ? c->get<engine::Text>() : nullptr;
}

engine::Object* LockedLevels::starRow() const { return object().child(1); }

void LockedLevels::awake() {
  engine::Object* row = starRow();
  if (!row || !caption()) warn("LockedLevels of \"" + object().name() + "\": needs a caption and a star row");
  if (row) row->setLocalScale({1, 1, 1});
  // Must come before UnLockLevels, which reads one of these keys. A button named outside this
  // range stays locked unless its key was stored elsewhere.
  for (int k = 0; k <= kMenuKeys; ++k) prefs().set(std::to_string(k), 1);
  showStars(0);
  UnLockLevels();
}

// Shows the first images and hides the others: 2 of 3 leaves children 0 and 1 active.
void LockedLevels::showStars(int shown) {
  engine::Object* row = starRow();
  if (!row) return;
  for (std::size_t i = 0; i < row->childCount(); ++i) row->child(i)->setActive(static_cast<int>(i) < shown);
}

void LockedLevels::UnLockLevels() {
  auto* button = object().get<engine::Button>();
  engine::Text* text = caption();
  if (prefs().get(object().name()) == 1) {
    if (text) text->color = {1, 1, 1, 1};
    if (button) button->interactable = true;
    engine::Object* row = starRow();
    int rowSize = row ? static_cast<int>(row->childCount()) : 0;
    // An empty result leaves the row as it was, which after awake means no stars.
    if (std::optional<int> shown = stars::menuShown(prefs().get("Star" + object().name()), rowSize))
      showStars(*shown);
  } else {
    if (button) button->interactable = false;
    if (text) text->color = {1, 1, 1, 0.5f};
  }
}

void LockedLevels::update() {
  if (engine::Text* text = caption()) {
    // Written every frame, so the caption follows a name changed by LevelCounter.
    text->text = object().name();
    text->fontSize = kCaptionSize;
  }
  if (input().keyDown(engine::Key::Delete)) prefs().deleteAll();
}

void LockedLevels::LevelMenu() { loadScene(object().name()); }

void LevelTextSet::start() {
  if (auto* text = object().get<engine::Text>())
    text->text = "L e v e l  " + engine().sceneName();
  else
    warn("LevelTextSet of \"" + object().name() + "\": no Text");
}

}  // namespace game
