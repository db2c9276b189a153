/*
 * Counts call-out requests in the preference store and shows the panel on even counts only.
 * Showing and closing also write the shared rating flag, cleared by the one and set by the other.
 */
#include "navigation/rate_us_dailouge.h"

#include <climits>

#include "navigation/game_manager1.h"
#include "navigation/outside.h"
#include "platform/core/engine.h"

namespace game {

namespace {

constexpr const char* kRateCount = "ratecount";

}  // namespace

void RateUSDailouge::describe(engine::TypeBuilder<RateUSDailouge>& t) {
  t.op("ShowCallOut", &RateUSDailouge::ShowCallOut)
      .op("CloseCallOut", &RateUSDailouge::CloseCallOut)
      .op("RateUs", &RateUSDailouge::RateUs);
}

// Hides the panel before the first request can come, whatever state the scene file gave it.
void RateUSDailouge::awake() {
  if (CallOut)
    CallOut->setActive(false);
  else
    warn("RateUSDailouge of \"" + object().name() + "\": no CallOut set");
}

void RateUSDailouge::ShowCallOut() {
  int count = prefs().get(kRateCount);
  // A hand-edited store may hold the largest count: it stays there.
  if (count < INT_MAX) prefs().set(kRateCount, count + 1);
  // Decided on the stored value after the increase: 1 becomes 2 and shows the panel, 2 becomes 3
  // and does not. The largest count is odd, so a store stuck there shows nothing.
  int now = prefs().get(kRateCount);
  if (now % 2 == 0) {
    if (CallOut) CallOut->setActive(true);
    if (aSrc) aSrc->play();
  }
  // Cleared on every request, even when the panel stayed hidden.
  GameManager1::Instance().b_isRateCall = false;
}

void RateUSDailouge::CloseCallOut() {
  GameManager1::Instance().b_isRateCall = true;
  if (CallOut) CallOut->setActive(false);
}

void RateUSDailouge::RateUs() { openAppStorePage(engine()); }

}  // namespace game
