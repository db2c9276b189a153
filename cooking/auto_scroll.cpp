#include "cooking/auto_scroll.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/scroll_view.h"

namespace game {

engine::Sequence AutoScroll(engine::ScrollView& srollRect, float startPosition, float endPosition,
                            float duration) {
  engine::Ref<engine::ScrollView> view(&srollRect);
  engine::Engine& engine = srollRect.engine();
  co_await engine::wait(0.5);
  engine.log().info("L");
  float t = 0;
  do {
    if (!view) co_return;
    t += duration > 0 ? engine.clock().deltaTime() / duration : 1;
    float p = startPosition + (endPosition - startPosition) * std::min(t, 1.f);
    view->setNormalizedPosition({p, p});
    co_await engine::nextFrame();
  } while (t < 1);
}

}  // namespace game
