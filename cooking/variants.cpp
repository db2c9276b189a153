/*
 * Looks pato up in kVariants; a pato that matches no row gives null, which chosenWithPotato turns
 * into false.
 */
#include "cooking/variants.h"

#include "navigation/game_manager1.h"

namespace game {

const Variant* chosenVariant() {
  const GameManager1& gm = GameManager1::Instance();
  for (const Variant& v : kVariants)
    if (isText(gm.pato, v.name)) return &v;
  return nullptr;
}

bool chosenWithPotato() {
  const Variant* v = chosenVariant();
  return v && v->withPotato;
}

}  // namespace game
