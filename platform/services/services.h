// What the game needs from the outside world, in one system: adverts,
// opening addresses, the app's identifier and its outside addresses, and
// quitting. Behaviours reach it as engine.system<Services>():
//
//   engine.system<Services>()->ads().showInterstitial("default");
//   services->openUrl(services->address("privacyPolicy"));
//
// The trace gets "ad" {kind, placement} for every advert request (with
// "shown": false for an interstitial the pace held back: InterstitialPace),
// "ad-result" {kind, outcome} when a rewarded video answers, "ad-hide"
// {kind} when the banner goes, and "url" {address} for every address
// handed to the opener. Quitting records "quit" through the engine.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/system.h"
#include "platform/services/ad_service.h"
#include "platform/services/app_settings.h"
#include "platform/services/local_ads.h"

namespace engine {

class Engine;

class Services : public System {
 public:
  // Opens an address for real (the app passes SDL_OpenURL); false when it failed.
  using UrlOpener = std::function<bool(const std::string& address)>;

  // Reads settings.json of the engine's scenes folder.
  Services(Engine& engine, RewardedOutcome rewardedOutcome);
  ~Services() override;

  // Adverts. Requests go through here so that the trace sees each one.
  AdService& ads();
  LocalAds* localAds() const { return local_.get(); }  // null once another service is set
  void setAdService(std::unique_ptr<AdService> service);

  // Opens http, https and market addresses through the opener; refuses
  // anything else with a warning. True when the address was handed on.
  bool openUrl(std::string_view address);
  void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

  // Settings.
  const std::string& appId() const { return settings_.appId; }
  // The outside address under key ("privacyPolicy", ...); empty, with a
  // warning, when settings.json has none.
  std::string address(std::string_view key) const;
  const AppSettings& settings() const { return settings_; }

  // Leaves the game: the application-quit calls, the preference save.
  void quitGame();
  // Soak runs hold back the quits the game asks for, so that play goes on:
  // the guard answers whether to quit.
  using QuitGuard = std::function<bool()>;
  void setQuitGuard(QuitGuard guard) { quitGuard_ = std::move(guard); }

  void animate() override;
  void sceneStarted() override;

 private:
  class Recorder;
  Engine& engine_;
  AppSettings settings_;
  std::unique_ptr<LocalAds> local_;
  std::unique_ptr<AdService> other_;
  std::unique_ptr<Recorder> recorder_;
  UrlOpener opener_;
  QuitGuard quitGuard_;
};

}  // namespace engine
