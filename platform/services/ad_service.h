// The advertising service as the game sees it: a banner, interstitials and
// rewarded videos. The game uses the house adverts of LocalAds unless the
// app plugs in another service; every request reaches the trace through
// Services::ads().
#pragma once

#include <functional>
#include <string>

namespace engine {

class AdService {
 public:
  using Granted = std::function<void(const std::string& kind, int value)>;
  using Answer = std::function<void()>;

  virtual ~AdService() = default;

  virtual void showBanner(bool top) = 0;
  virtual void hideBanner() = 0;
  virtual void showInterstitial(const std::string& placement) = 0;
  // Exactly one handler runs later, as a handler of the engine's frame.
  virtual void showRewarded(Granted onGranted, Answer onDeclined, Answer onUnavailable,
                            const std::string& placement) = 0;
  void showRewarded(Granted onGranted, Answer onDeclined, Answer onUnavailable) {
    showRewarded(std::move(onGranted), std::move(onDeclined), std::move(onUnavailable), "default");
  }

  // The scene changed: handlers still owed belong to behaviours that are gone.
  virtual void dropPendingAnswers() {}
};

}  // namespace engine
