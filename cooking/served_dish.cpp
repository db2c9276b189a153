/*
 * Root dishes are marked to outlive loads; each scene change then drops those whose carriedInto
 * differs from the next scene, before every eater is served afresh.
 */
#include "cooking/served_dish.h"

#include <vector>

#include "cooking/eating.h"
#include "platform/core/engine.h"

namespace game {

void ServedDish::awake() {
  if (object().parent()) {
    warn("ServedDish on \"" + object().name() + "\": only a root object can be carried");
    return;
  }
  object().keepAcrossLoads();
}

void ServedDishCarrier::sceneChanging(std::string_view next) {
  // Gathered first and destroyed afterwards, so nothing is destroyed while roots() is being
  // walked.
  std::vector<engine::Object*> dropped;
  for (const auto& root : engine_.roots()) {
    if (!root->alive() || !root->keptAcrossLoads()) continue;
    auto* dish = root->get<ServedDish>();
    if (dish && dish->carriedInto != next) dropped.push_back(root.get());
  }
  for (engine::Object* o : dropped) engine_.destroy(*o);
}

void ServedDishCarrier::sceneStarted() {
  for (Eater* eater : engine_.findComponents<Eater>()) eater->serveAfresh();
}

}  // namespace game
