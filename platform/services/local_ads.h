// House adverts: the advertising service the game uses by default. The
// windowed front end draws them from the state below; headless runs only
// keep the state. Rewarded videos answer with a set outcome after a short
// delay of game time; an interstitial closes by itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ad_service.h"

namespace engine {

class Engine;

enum class RewardedOutcome { Granted, Declined, Unavailable };
std::optional<RewardedOutcome> rewardedOutcomeNamed(std::string_view name);  // "granted", ...
const char* nameOf(RewardedOutcome outcome);

class LocalAds : public AdService {
 public:
  static constexpr double kRewardedDelay = 0.5;      // game seconds until a rewarded video answers
  static constexpr double kInterstitialSeconds = 3;  // real seconds an interstitial stays up
  static constexpr const char* kRewardKind = "reward";
  static constexpr int kRewardValue = 1;

  LocalAds(Engine& engine, RewardedOutcome outcome) : engine_(engine), outcome_(outcome) {}

  using AdService::showRewarded;
  void showBanner(bool top) override;
  void hideBanner() override;
  void showInterstitial(const std::string& placement) override;
  void showRewarded(Granted onGranted, Answer onDeclined, Answer onUnavailable,
                    const std::string& placement) override;
  void dropPendingAnswers() override { pending_.clear(); }

  // Runs the handlers of rewarded videos that are due; once a frame.
  void update();

  // The player's choices on the house advert screens of the window.
  void closeInterstitial() { interstitial_ = false; }
  // Answers the oldest rewarded video with this outcome in the next frame.
  void answerRewarded(RewardedOutcome outcome);

  RewardedOutcome rewardedOutcome() const { return outcome_; }
  void setRewardedOutcome(RewardedOutcome outcome) { outcome_ = outcome; }

  // What the renderer draws and the driver reports.
  bool bannerShown() const { return banner_; }
  bool bannerAtTop() const { return bannerTop_; }
  bool interstitialShowing() const;
  double interstitialUntil() const { return interstitialUntil_; }  // real time
  const std::string& interstitialPlacement() const { return interstitialPlacement_; }
  bool rewardedShowing() const { return !pending_.empty(); }
  std::size_t rewardedPending() const { return pending_.size(); }
  double rewardedAnswersAt() const;  // game time of the next answer; 0 when none is owed
  const std::string& rewardedPlacement() const;

 private:
  struct Pending {
    Granted onGranted;
    Answer onDeclined, onUnavailable;
    std::string placement;
    RewardedOutcome outcome;
    double due;
    std::int64_t askedInFrame;
  };

  Engine& engine_;
  RewardedOutcome outcome_;
  bool banner_ = false, bannerTop_ = true;
  bool interstitial_ = false;
  double interstitialUntil_ = 0;
  std::string interstitialPlacement_;
  std::vector<Pending> pending_;
};

}  // namespace engine
