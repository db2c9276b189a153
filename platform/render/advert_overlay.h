// The house adverts of LocalAds as the window shows them: a banner strip,
// an interstitial over the whole screen with a close button, a rewarded
// video screen with watch and skip. It draws from LocalAds' state and
// takes the player's presses on its buttons before the game sees them.
#pragma once

#include <string>

#include "platform/ui/ui_rect.h"

struct SDL_Renderer;

namespace engine {

class Engine;
class LocalAds;
class TextCache;
struct Letterbox;

class AdvertOverlay {
 public:
  static constexpr float kBannerHeight = 100;  // reference pixels

  explicit AdvertOverlay(Engine& engine) : engine_(engine) {}

  void draw(SDL_Renderer* r, const Letterbox& box, TextCache& text);
  // A press at a reference-screen point: true when an advert covers that
  // point (the game must not see the press); buttons act on it.
  bool press(Vec2 screen);

  // What shows now, after the player's own closes.
  bool interstitialShown() const;
  bool rewardedShown() const;

  // Buttons, in reference pixels.
  static Rect closeButton() { return {1920 - 150, 40, 110, 110}; }
  static Rect watchButton() { return {560, 700, 360, 130}; }
  static Rect skipButton() { return {1000, 700, 360, 130}; }

 private:
  LocalAds* ads() const;

  Engine& engine_;
};

}  // namespace engine
