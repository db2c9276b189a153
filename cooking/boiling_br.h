// The boiling station: the stove knob, the hand-over to the serving station
// and the way home. The leaf bowl's pour shows boiling_rice on the rice.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class boiling_br : public engine::Behaviour {
 public:
  engine::SpriteRef boiling_rice;  // the cooked rice in the pot

  static void describe(engine::TypeBuilder<boiling_br>& t);
  void fields(engine::FieldVisitor& v) override { v("boiling_rice", boiling_rice); }
  void update() override;  // the back key

  void btn();
  void next();  // starts the sequence of the same name
  engine::Sequence nextSequence();
  void home();
};

}  // namespace game
