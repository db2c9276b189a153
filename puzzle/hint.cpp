/*
 * Keeps a hint line on its markers and reveals the hints that GameManager::start collected and
 * hid.
 */
#include "puzzle/hint.h"

#include "platform/core/engine.h"
#include "platform/media/line_renderer.h"
#include "puzzle/game_manager.h"

namespace game {

void HintScript::awake() {
  if (!line) line = object().get<engine::LineRenderer>();
}

// Rebuilt every frame, so moved, added or removed markers show at once; without children the line
// has no points.
void HintScript::update() {
  if (!line) return;
  std::size_t n = object().childCount();
  line->setPositionCount(static_cast<int>(n));
  for (std::size_t i = 0; i < n; ++i) line->setPosition(static_cast<int>(i), object().child(i)->position());
}

void HintButton::Hint() {
  auto* gm = engine().findComponent<GameManager>();
  if (!gm) {
    warn("HintButton: no GameManager in the level");
    return;
  }
  for (auto& hint : gm->Hint)
    if (hint) hint->setActive(true);
}

}  // namespace game
