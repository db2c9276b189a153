// The closing scene's own behaviour: it makes the dish, the juice and the
// sauce tappable when "Eating" opens, applies the back-key rule, and offers
// home, rating the game and more games. The served plate, bowl and glass
// carried in from the serving station go on every way out.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class LastScene : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<LastScene>& t);

  void start() override;
  void update() override;
  void onDestroy() override;  // the pointer cursor is shown again in the next scene

  void home();
  void rateus();
  void moregames();
  void RateUsCall() { startSequence("RateUsCall"); }
  engine::Sequence RateUsCallSequence();
};

}  // namespace game
