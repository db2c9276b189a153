// The variant selection screen: the list of dishes runs across once when the
// screen opens; a tap on a dish highlights it, stores it as the chosen
// variant and routes to the cutting board; "puzzle" leaves for the level menu.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class selection_br : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<selection_br>& t);
  void start() override;
  void update() override;  // the back key

  void Plates() { startSequence(sl(), "sl"); }
  void lasslevel();

  // Reads the selected dish when its wait ends, not at the tap.
  engine::Sequence sl();
};

}  // namespace game
