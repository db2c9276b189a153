// How often interstitial adverts may show: none early in a run and at most
// one in any span of the set length. Measured on real time, so a paused
// game neither hurries nor holds back the next one.
#pragma once

#include <optional>

#include "platform/services/app_settings.h"

namespace engine {

class InterstitialPace {
 public:
  explicit InterstitialPace(AdvertCaps caps) : caps_(caps) {}

  // Whether one asked for at this real time shows; a yes counts as shown.
  bool allow(double realTime);

 private:
  AdvertCaps caps_;
  std::optional<double> lastShown_;
};

}  // namespace engine
