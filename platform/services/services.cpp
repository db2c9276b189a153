#include "platform/services/services.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/utf8.h"
#include "platform/services/address_check.h"
#include "platform/services/interstitial_pace.h"

namespace engine {

namespace {

// Log lines stay one line and readable whatever an address holds.
std::string printable(std::string_view text) {
  // A control byte becomes \x and two hex digits, so a line feed reads \x0a. Bytes from 0x80 up go
  // through unchanged, which keeps UTF-8 letters whole.
  std::string out;
  for (char c : cutUtf8(text, 200)) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  if (text.size() > 200) out += "...";
  return out;
}

}  // namespace

// Stands in front of whichever service is in use and writes each request to the trace.
class Services::Recorder : public AdService {
 public:
  Recorder(Engine& engine, AdService* target, AdvertCaps caps)
      : engine_(engine), target_(target), pace_(caps) {}
  void retarget(AdService* target) { target_ = target; }

  using AdService::showRewarded;
  void showBanner(bool top) override {
    engine_.log().record("ad", {{"kind", "banner"}, {"placement", top ? "top" : "bottom"}});
    target_->showBanner(top);
  }
  void hideBanner() override {
    engine_.log().record("ad-hide", {{"kind", "banner"}});
    target_->hideBanner();
  }
  // One the pace holds back is answered as an advert that did not show
  // ("shown": false in the trace): the service never hears of it and the
  // game goes on. One that shows is traced as every advert always was.
  void showInterstitial(const std::string& placement) override {
    bool shown = pace_.allow(engine_.clock().realTime());
    nlohmann::json fields = {{"kind", "interstitial"}, {"placement", placement}};
    if (!shown) fields["shown"] = false;
    engine_.log().record("ad", fields);
    if (shown) target_->showInterstitial(placement);
  }
  void showRewarded(Granted onGranted, Answer onDeclined, Answer onUnavailable,
                    const std::string& placement) override {
    engine_.log().record("ad", {{"kind", "rewarded"}, {"placement", placement}});
    Engine& e = engine_;
    auto noted = [&e](const char* outcome) {
      e.log().record("ad-result", {{"kind", "rewarded"}, {"outcome", outcome}});
    };
    target_->showRewarded(
        [noted, f = std::move(onGranted)](const std::string& kind, int value) {
          noted("granted");
          if (f) f(kind, value);
        },
        [noted, f = std::move(onDeclined)] {
          noted("declined");
          if (f) f();
        },
        [noted, f = std::move(onUnavailable)] {
          noted("unavailable");
          if (f) f();
        },
        placement);
  }
  void dropPendingAnswers() override { target_->dropPendingAnswers(); }

 private:
  Engine& engine_;
  AdService* target_;
  InterstitialPace pace_;
};

Services::Services(Engine& engine, RewardedOutcome rewardedOutcome)
    : engine_(engine),
      settings_(readAppSettings(engine.settings().scenesDir + "/settings.json", engine.log())),
      local_(std::make_unique<LocalAds>(engine, rewardedOutcome)),
      recorder_(std::make_unique<Recorder>(engine, local_.get(), settings_.adverts)) {}

// Defaulted here because deleting recorder_ needs the full Recorder type, which the header only
// names.
Services::~Services() = default;

AdService& Services::ads() { return *recorder_; }

void Services::setAdService(std::unique_ptr<AdService> service) {
  if (!service) return;
  other_ = std::move(service);
  // The Recorder turns to the new service before local_ is deleted, and callers that kept the
  // reference from ads() can go on using it. Answers the house adverts still owed vanish with
  // local_.
  recorder_->retarget(other_.get());
  local_.reset();
}

bool Services::openUrl(std::string_view address) {
  if (std::string why = whyRefused(address); !why.empty()) {
    engine_.log().warning("refused to open the address \"" + printable(address) + "\": " + why);
    return false;
  }
  // Having passed the check, the address holds no spaces or control characters, so it is logged as
  // it stands.
  std::string text(address);
  engine_.log().record("url", {{"address", text}});
  // With no opener set, the address is only traced and the call still counts as a success.
  if (opener_ && !opener_(text)) {
    engine_.log().warning("could not open the address \"" + text + "\"");
    return false;
  }
  return true;
}

std::string Services::address(std::string_view key) const {
  // The map's std::less<> lets find take the string_view without building a string.
  auto it = settings_.addresses.find(key);
  if (it != settings_.addresses.end()) return it->second;
  engine_.log().warning("settings.json has no address \"" + std::string(key) + "\"");
  return {};
}

void Services::quitGame() {
  // Without a guard the quit goes ahead; a guard that answers false leaves the engine running.
  if (quitGuard_ && !quitGuard_()) return;
  engine_.quit();
}

void Services::animate() {
  // local_ is null once another service is set, and that service gets no update from here.
  if (local_) local_->update();
}

// Rewarded answers owed to the last scene's behaviours would reach objects that are gone.
void Services::sceneStarted() { recorder_->dropPendingAnswers(); }

}  // namespace engine
