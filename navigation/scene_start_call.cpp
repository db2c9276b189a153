#include "navigation/scene_start_call.h"

#include "platform/core/engine.h"

namespace game {

void SceneStartCall::start() {
  if (operation.empty()) {
    warn("SceneStartCall of \"" + object().name() + "\": no operation to invoke");
    return;
  }
  engine::Object& on = target ? *target : object();
  on.invoke(operation);  // one nobody offers writes the usual warning
}

}  // namespace game
