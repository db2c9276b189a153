// Registers the cooking behaviours.
#pragma once

namespace engine {
class Engine;
}

namespace game {

void registerCooking(engine::Engine& engine);

}  // namespace game
