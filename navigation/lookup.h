// Finding the scene objects a behaviour works on. A missing one is a fault
// of the scene set-up: it gets a warning naming it, and the step is skipped.
#pragma once

#include <string_view>

namespace engine {
class Behaviour;
class Object;
}  // namespace engine

namespace game {

class SpriteButton;

engine::Object* lookUp(const engine::Behaviour& who, std::string_view name);
// The SpriteButton of the named object, or null with a warning.
SpriteButton* buttonOf(const engine::Behaviour& who, std::string_view name);

}  // namespace game
