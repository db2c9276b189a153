/*
 * Paints the adverts and hit-tests presses from the same source: both draw() and press() ask
 * LocalAds afresh through ads(), so no advert state is kept here. An interstitial outranks a
 * rewarded screen in both, and the banner is painted first but tested last, so what looks topmost
 * also gets the press. Layout is in reference pixels, which Painter scales on the way out, and
 * press() expects points already in those units. Closing or answering goes back to LocalAds, and
 * the next draw() shows the result.
 */
#include "platform/render/advert_overlay.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/render/letterbox.h"
#include "platform/render/paint.h"
#include "platform/render/text_cache.h"
#include "platform/services/services.h"

namespace engine {

namespace {

// House colours: saffron and leaf green, opaque so the software renderer
// fills them at full speed.
constexpr Color kBannerColour{0.96f, 0.62f, 0.12f, 1};
constexpr Color kPanelColour{0.13f, 0.33f, 0.18f, 1};
constexpr Color kCardColour{0.98f, 0.93f, 0.80f, 1};
constexpr Color kDarkText{0.18f, 0.12f, 0.06f, 1};
constexpr Color kLightText{1, 1, 1, 1};
constexpr Color kWatchColour{0.30f, 0.65f, 0.22f, 1};
constexpr Color kSkipColour{0.62f, 0.22f, 0.18f, 1};

// Turns reference rectangles into output pixels by scale alone. box.x and box.y are not added, so
// positions count from the renderer's current origin.
struct Painter {
  SDL_Renderer* r;
  const Letterbox& box;
  TextCache& text;

  void rect(const Rect& ref, Color c) const {
    paintRect(r, ref.x * box.scale, ref.y * box.scale, ref.w * box.scale, ref.h * box.scale, c);
  }
  void label(std::string_view s, int size, Color c, const Rect& ref, int alignX = 0, int alignY = 0) const {
    // The text size is scaled and rounded but kept at 1 or more: size 40 at scale 0.5 gives 20,
    // while at 0.01 it would round to 0.
    paintText(r, text, s, std::max(1, static_cast<int>(std::lround(size * box.scale))), c, ref.x * box.scale,
              ref.y * box.scale, ref.w * box.scale, ref.h * box.scale, alignX, alignY);
  }
  void button(const Rect& ref, Color fill, std::string_view s) const {
    rect(ref, fill);
    label(s, 52, kLightText, ref);
  }
};

}  // namespace

LocalAds* AdvertOverlay::ads() const {
  Services* services = engine_.system<Services>();
  return services ? services->localAds() : nullptr;
}

bool AdvertOverlay::interstitialShown() const {
  LocalAds* a = ads();
  return a && a->interstitialShowing();
}

bool AdvertOverlay::rewardedShown() const {
  LocalAds* a = ads();
  return a && a->rewardedShowing();
}

bool AdvertOverlay::press(Vec2 p) {
  LocalAds* a = ads();
  if (!a) return false;
  if (interstitialShown()) {
    if (closeButton().contains(p)) a->closeInterstitial();
    // The whole screen is covered, so a press beside the button is taken too, without closing
    // anything.
    return true;
  }
  if (rewardedShown()) {
    if (watchButton().contains(p)) a->answerRewarded(RewardedOutcome::Granted);
    if (skipButton().contains(p)) a->answerRewarded(RewardedOutcome::Declined);
    return true;
  }
  if (a->bannerShown()) {
    // Must match the strip in draw(). On a 1080-high screen a bottom banner covers y from 980;
    // presses on it are swallowed and do nothing else.
    Rect strip{0, a->bannerAtTop() ? 0 : kScreenHeight - kBannerHeight, kScreenWidth, kBannerHeight};
    return strip.contains(p);
  }
  return false;
}

void AdvertOverlay::draw(SDL_Renderer* r, const Letterbox& box, TextCache& text) {
  LocalAds* a = ads();
  if (!a) return;
  Painter paint{r, box, text};
  if (a->bannerShown()) {
    Rect strip{0, a->bannerAtTop() ? 0 : kScreenHeight - kBannerHeight, kScreenWidth, kBannerHeight};
    paint.rect(strip, kBannerColour);
    paint.rect({strip.x + 20, strip.y + 22, 70, 56}, kPanelColour);
    paint.label("Ad", 34, kLightText, {strip.x + 20, strip.y + 22, 70, 56});
    paint.label("Biryani Chef: new recipes every week!", 44, kDarkText, {120, strip.y, 1700, kBannerHeight},
                -1);
  }
  if (interstitialShown()) {
    paint.rect({0, 0, kScreenWidth, kScreenHeight}, kPanelColour);
    paint.rect({360, 190, 1200, 700}, kCardColour);
    paint.label("Advertisement", 40, kDarkText, {360, 220, 1200, 60});
    paint.label("Biryani Chef", 120, kPanelColour, {360, 360, 1200, 160});
    paint.label("Cook every dish in the book!", 56, kDarkText, {360, 560, 1200, 100});
    char left[32];
    // Rounded up, so 2.3 left shows as 3 and 0 appears only once the time is reached; the max
    // keeps an overdue advert from counting below zero.
    std::snprintf(left, sizeof left, "%.0f",
                  std::ceil(std::max(0.0, a->interstitialUntil() - engine_.clock().realTime())));
    paint.label(left, 40, kDarkText, {360, 780, 1200, 60});
    paint.button(closeButton(), kSkipColour, "X");
  } else if (rewardedShown()) {
    paint.rect({0, 0, kScreenWidth, kScreenHeight}, {0.08f, 0.08f, 0.1f, 1});
    paint.label("Rewarded video", 48, kLightText, {0, 200, kScreenWidth, 80});
    paint.label("Watch the video to unlock your choice", 64, kLightText, {0, 380, kScreenWidth, 120});
    paint.button(watchButton(), kWatchColour, "Watch");
    paint.button(skipButton(), kSkipColour, "Skip");
  }
}

}  // namespace engine
