/*
 * Checks an interstitial request against both caps; a refusal leaves the last time alone, so
 * asking again never lengthens the wait.
 */
#include "platform/services/interstitial_pace.h"

#include "platform/core/clock.h"

namespace engine {

bool InterstitialPace::allow(double realTime) {
  if (realTime < caps_.firstInterstitialAfter - kTimeEpsilon) return false;
  if (lastShown_ && realTime - *lastShown_ < caps_.interstitialEvery - kTimeEpsilon) return false;
  lastShown_ = realTime;
  return true;
}

}  // namespace engine
