/*
 * A coroutine moves the view a step each frame, and a lookup helper finds the view to pass to it.
 */
#include "cooking/auto_scroll.h"

#include <algorithm>

#include "navigation/lookup.h"
#include "platform/core/engine.h"
#include "platform/ui/scroll_view.h"

namespace game {

engine::Sequence AutoScroll(engine::Behaviour& owner, engine::ScrollView& srollRect, float startPosition,
                            float endPosition, float duration) {
  // The view may be destroyed during a wait, so it is fetched again through this reference after
  // resuming and srollRect itself is not touched.
  engine::Ref<engine::ScrollView> view(&srollRect);
  co_await engine::wait(0.5);
  owner.engine().log().info("L");
  float t = 0;
  do {
    // A run of no length ends at once, on its end.
    t = duration > 0 ? t + static_cast<float>(owner.engine().clock().deltaTime()) / duration : 1;
    engine::ScrollView* scroll = view.get();
    if (!scroll) co_return;
    // The last frame can carry t past 1, so it is capped: going from 1 to 0 with t = 1.02 gives 0,
    // not -0.02.
    float p = startPosition + (endPosition - startPosition) * std::min(t, 1.f);
    scroll->setHorizontalNormalizedPosition(p);
    scroll->setVerticalNormalizedPosition(p);
    co_await engine::nextFrame();
  } while (t < 1);
}

engine::ScrollView* panelList(const engine::Behaviour& owner, std::string_view ownerType) {
  engine::Object* panel = lookUp(owner, "Panel");
  if (!panel) return nullptr;
  auto* scroll = panel->get<engine::ScrollView>();
  if (!scroll) owner.engine().log().warning(std::string(ownerType) + ": \"Panel\" has no ScrollView");
  return scroll;
}

}  // namespace game
