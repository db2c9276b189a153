/*
 * Keeps the state of the house adverts and answers rewarded videos. Requests only record what was
 * asked and until when; update() later clears an interstitial that has run out and runs the
 * handlers that are due. Interstitials are timed on the real clock and rewarded videos on the game
 * clock, so the two kinds of time must not be mixed.
 */
#include "platform/services/local_ads.h"

#include "platform/core/engine.h"

namespace engine {

std::optional<RewardedOutcome> rewardedOutcomeNamed(std::string_view name) {
  if (name == "granted") return RewardedOutcome::Granted;
  if (name == "declined") return RewardedOutcome::Declined;
  if (name == "unavailable") return RewardedOutcome::Unavailable;
  return std::nullopt;
}

const char* nameOf(RewardedOutcome outcome) {
  switch (outcome) {
    case RewardedOutcome::Granted:
      return "granted";
    case RewardedOutcome::Declined:
      return "declined";
    case RewardedOutcome::Unavailable:
      return "unavailable";
  }
  return "granted";
}

void LocalAds::showBanner(bool top) {
  banner_ = true;
  bannerTop_ = top;
}

void LocalAds::hideBanner() { banner_ = false; }

void LocalAds::showInterstitial(const std::string& placement) {
  // A request while one is still up takes its place and starts the three seconds again.
  interstitial_ = true;
  // Real time: it stays up its full length however the game's time runs.
  interstitialUntil_ = engine_.clock().realTime() + kInterstitialSeconds;
  interstitialPlacement_ = placement;
}

// Compares with the clock itself, so the answer is right even before update() clears the flag:
// shown at 10, it reads false from about 13.
bool LocalAds::interstitialShowing() const {
  return interstitial_ && engine_.clock().realTime() < interstitialUntil_ - kTimeEpsilon;
}

void LocalAds::showRewarded(Granted onGranted, Answer onDeclined, Answer onUnavailable,
                            const std::string& placement) {
  // The outcome is fixed when asked, so changing it later affects only later requests.
  pending_.push_back({std::move(onGranted), std::move(onDeclined), std::move(onUnavailable), placement,
                      outcome_, engine_.clock().time() + kRewardedDelay, engine_.clock().frame()});
}

// Moves the oldest request's due time to now, so no more game time has to pass. The handler still
// runs from update(), not from here.
void LocalAds::answerRewarded(RewardedOutcome outcome) {
  if (pending_.empty()) return;
  pending_.front().outcome = outcome;
  pending_.front().due = engine_.clock().time();
}

double LocalAds::rewardedAnswersAt() const { return pending_.empty() ? 0 : pending_.front().due; }

const std::string& LocalAds::rewardedPlacement() const {
  // Static, so the returned reference stays valid when nothing is pending.
  static const std::string none;
  return pending_.empty() ? none : pending_.front().placement;
}

void LocalAds::update() {
  if (interstitial_ && !interstitialShowing()) interstitial_ = false;
  if (pending_.empty()) return;
  // Take the due ones out first: a handler may ask for another video.
  std::vector<Pending> due, later;
  double now = engine_.clock().time();
  std::int64_t frame = engine_.clock().frame();
  // Asked at time 2.0 in frame 100, a video is due at 2.5; at 2.1 in frame 101 it goes to later.
  // The frame test keeps an answer out of the frame that asked, even when answerRewarded() has
  // made it due at once.
  for (Pending& p : pending_)
    (frame > p.askedInFrame && now >= p.due - kTimeEpsilon ? due : later).push_back(std::move(p));
  // Must come before the handlers run: a request made by one is then added to this list instead of
  // being overwritten.
  pending_ = std::move(later);
  for (Pending& p : due) {
    engine_.dispatch([&] {
      switch (p.outcome) {
        case RewardedOutcome::Granted:
          // A caller may leave a handler empty, and calling an empty std::function throws.
          if (p.onGranted) p.onGranted(kRewardKind, kRewardValue);
          break;
        case RewardedOutcome::Declined:
          if (p.onDeclined) p.onDeclined();
          break;
        case RewardedOutcome::Unavailable:
          if (p.onUnavailable) p.onUnavailable();
          break;
      }
    });
  }
}

}  // namespace engine
