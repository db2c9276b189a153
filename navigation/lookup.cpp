/*
 * Wraps the engine's search by name so that a failure logs the asking behaviour's type, its object
 * and the missing name. Callers need only test the result for null.
 */
#include "navigation/lookup.h"

#include <string>

#include "navigation/sprite_button.h"
#include "platform/core/engine.h"

namespace game {

engine::Object* lookUp(const engine::Behaviour& who, std::string_view name) {
  engine::Object* o = who.engine().find(name);
  if (!o)
    who.engine().log().warning(std::string(who.typeName()) + " of \"" + who.object().name() +
                               "\": no object \"" + std::string(name) + "\" in the scene");
  return o;
}

SpriteButton* buttonOf(const engine::Behaviour& who, std::string_view name) {
  engine::Object* o = lookUp(who, name);
  // lookUp has already warned here; the second warning is kept for an object that exists but lacks
  // the component.
  if (!o) return nullptr;
  auto* b = o->get<SpriteButton>();
  if (!b)
    who.engine().log().warning(std::string(who.typeName()) + " of \"" + who.object().name() + "\": \"" +
                               std::string(name) + "\" has no SpriteButton");
  return b;
}

}  // namespace game
