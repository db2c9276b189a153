// The cutting board: the potato (in the "Aloo" variant only), the onion, the
// kira and the tomato are cut slice by slice with the knife. After each
// stroke (see knife_stroke.h) kf_potato hides the cut slice, brings the knife
// back, shows the cut piece in the vegetable's bowl and arms the next slice;
// after a vegetable's last slice it slides off and the next one comes in.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class Cutting_br : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<Cutting_br>& t);
  void start() override;
  void update() override;  // the back key

  void knife();  // starts kf_potato
  void next() { startSequence("next"); }
  void home();
  // kf_potato, begun when the knife's chop has ended.
  void beginStrokeStep() { startSequence("kf_potato"); }

  engine::Sequence kf_potato();
  engine::Sequence nextSequence();
};

}  // namespace game
