// The rating call-out: every second request over the life of the
// installation (counted in the store under "ratecount") shows the panel
// CallOut with its sound aSrc. Each request closes the rating gate
// GameManager1::b_isRateCall; closing the call-out opens it again.
// It sits on an object that stays shown; CallOut is a child that starts hidden.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/media/audio_source.h"

namespace game {

class RateUSDailouge : public engine::Behaviour {
 public:
  engine::ObjectRef CallOut;
  engine::ComponentRef<engine::AudioSource> aSrc;

  static void describe(engine::TypeBuilder<RateUSDailouge>& t);
  void fields(engine::FieldVisitor& v) override {
    v("CallOut", CallOut);
    v("aSrc", aSrc);
  }
  void awake() override;  // hides CallOut, whatever the scene shows

  void ShowCallOut();
  void CloseCallOut();
  void RateUs();
};

}  // namespace game
