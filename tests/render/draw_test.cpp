// The renderer drawing real scenes off-screen, checked by sampling pixels:
// where things land, what covers what, what is not drawn, the UI and the
// adverts on top, and the letterbox around the game area.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/offscreen.h"
#include "platform/services/services.h"
#include "tests/support/scene_folder.h"

namespace {

using nlohmann::json;
using testing_support::SceneFolder;

struct Rgb {
  int r, g, b;
};

constexpr Rgb kBackground{16, 32, 48};  // "#102030"
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

std::string flatSvg(int w, int h, const std::string& fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\" fill=\"" + fill + "\"/></svg>\n";
}

// Scenes drawn into a 1920 x 1080 picture (or another size).
class Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.writeFile("art/red.svg", flatSvg(216, 216, "#ff0000"));
    folder_.writeFile("art/blue.svg", flatSvg(216, 216, "#0000ff"));
    folder_.writeFile("art/white.svg", flatSvg(216, 216, "#ffffff"));
    // Left half red, right half blue: shows flips and turns.
    folder_.writeFile("art/halves.svg",
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"216\" height=\"108\">"
                      "<rect width=\"108\" height=\"108\" fill=\"#ff0000\"/>"
                      "<rect x=\"108\" width=\"108\" height=\"108\" fill=\"#0000ff\"/></svg>\n");
  }

  engine::Engine& open(json objects, int width = 1920, int height = 1080,
                       json camera = {{"background", "#102030"}}) {
    if (objects.is_object()) objects = json::array({objects});  // {o} alone reads as o itself
    folder_.addScene("S" + std::to_string(++scenes_), {{"camera", camera}, {"objects", objects}});
    engine_ = testing_support::makeEngine(folder_);
    std::string err = engine_->openScene("S" + std::to_string(scenes_));
    EXPECT_EQ(err, "");
    engine_->step();
    view_ = std::make_unique<engine::OffscreenRenderer>(*engine_, width, height);
    EXPECT_EQ(view_->error(), "");
    return *engine_;
  }
  void draw() { view_->draw(); }

  Rgb at(int x, int y) const {
    SDL_Surface* s = view_->surface();
    Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
  }
  static bool near(Rgb a, Rgb b, int slack = 6) {
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
  }

  static json sprite(const std::string& name, const std::string& art, json position,
                     json extra = json::object()) {
    json c = {{"type", "SpriteRenderer"}, {"sprite", "art/" + art + ".svg"}};
    c.update(extra);
    return {{"name", name}, {"position", position}, {"components", {c}}};
  }

  SceneFolder folder_;
  int scenes_ = 0;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::OffscreenRenderer> view_;
};

#define EXPECT_RGB(actual, expected)                                                             \
  do {                                                                                           \
    Rgb a_ = (actual), e_ = (expected);                                                          \
    EXPECT_TRUE(near(a_, e_)) << #actual << " is (" << a_.r << ", " << a_.g << ", " << a_.b      \
                              << "), expected (" << e_.r << ", " << e_.g << ", " << e_.b << ")"; \
  } while (0)

TEST_F(Draw, SpritesLandWhereTheCameraSeesThem) {
  // A PNG sprite too: 54 x 54 green pixels, drawn twice as large.
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 54, 54, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(png, nullptr, SDL_MapRGB(png->format, 0, 255, 0));
  ASSERT_EQ(IMG_SavePNG(png, (folder_.path() + "/art/green.png").c_str()), 0);
  SDL_FreeSurface(png);
  json green = {{"name", "Png"},
                {"position", {4, 0}},
                {"scale", {2, 2, 1}},
                {"components", {{{"type", "SpriteRenderer"}, {"sprite", "art/green.png"}}}}};
  // 108 px a unit; the camera looks at (2, 0), so world (2, 1) is 108 px above the centre.
  open({sprite("A", "red", {2, 1}), sprite("Small", "blue", {-1, -2}, {{"pivot", {0, 0}}}), green}, 1920,
       1080, {{"background", "#102030"}, {"position", {2, 0, -10}}});
  auto& small = *engine_->find("Small");
  small.setLocalScale({0.5f, 0.5f, 1});
  draw();
  EXPECT_RGB(at(960, 432), kRed);
  EXPECT_RGB(at(960 - 100, 432 - 100), kRed);
  EXPECT_RGB(at(960 - 115, 432), kBackground);
  EXPECT_RGB(at(960 + 115, 432), kBackground);
  // Pivot at its bottom-left corner, 108 px across at half scale: (-1, -2) is 324 px left of and
  // 216 px below the centre.
  EXPECT_RGB(at(960 - 324 + 5, 540 + 216 - 5), kBlue);
  EXPECT_RGB(at(960 - 324 + 103, 540 + 216 - 103), kBlue);
  EXPECT_RGB(at(960 - 324 + 113, 540 + 216 - 50), kBackground);
  EXPECT_RGB(at(960 - 324 - 5, 540 + 216 - 5), kBackground);
  EXPECT_RGB(at(20, 20), kBackground);
  // The PNG at (4, 0), 2 units right of the camera: 216 + 50 px from the centre is still green.
  EXPECT_RGB(at(960 + 216 + 50, 540), kGreen);
  EXPECT_RGB(at(960 + 216 - 50, 540 + 50), kGreen);
  EXPECT_RGB(at(960 + 216 + 60, 540), kBackground);
}

TEST_F(Draw, SortingOrderThenDepthThenTreeOrder) {
  struct Case {
    const char* what;
    int orderFirst;
    float zFirst;
    int orderSecond;
    float zSecond;
    bool firstOnTop;
  } cases[] = {
      {"same order and depth: the later in the tree is on top", 0, 0, 0, 0, false},
      {"higher order on top, though earlier in the tree", 1, 0, 0, 0, true},
      {"the farther one (larger z) is drawn first", 0, 0, 0, 5, true},
      {"nearer and later in the tree", 0, 5, 0, 0, false},
      {"order beats depth", 0, -3, 1, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open({sprite("First", "red", {0, 0, c.zFirst}, {{"order", c.orderFirst}}),
          sprite("Second", "blue", {1, 0, c.zSecond}, {{"order", c.orderSecond}})});
    draw();
    EXPECT_RGB(at(1010, 540), c.firstOnTop ? kRed : kBlue);  // where they overlap
    EXPECT_RGB(at(900, 540), kRed);
    EXPECT_RGB(at(1130, 540), kBlue);
  }
}

TEST_F(Draw, TurnsFlipsAndMirrors) {
  // The picture is 216 x 108 at (0, 0): sample 60 px left of the centre, and 40 px above it.
  struct Case {
    const char* what;
    float angle;
    json scale;
    bool flipX, flipY;
    Rgb left;
  } cases[] = {
      {"as drawn", 0, {1, 1, 1}, false, false, kRed},
      {"flipX", 0, {1, 1, 1}, true, false, kBlue},
      {"a negative x scale mirrors", 0, {-1, 1, 1}, false, false, kBlue},
      {"flipX on a mirrored object", 0, {-1, 1, 1}, true, false, kRed},
      {"half a turn", 180, {1, 1, 1}, false, false, kBlue},
      {"flipY keeps left and right", 0, {1, 1, 1}, false, true, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json o = sprite("H", "halves", {0, 0}, {{"flipX", c.flipX}, {"flipY", c.flipY}});
    o["rotation"] = {0, 0, c.angle};
    o["scale"] = c.scale;
    open({o});
    draw();
    EXPECT_RGB(at(960 - 60, 540), c.left);
    EXPECT_RGB(at(960 - 60, 540 - 70), kBackground);
  }
  // A quarter turn anticlockwise stands it up with the right half (blue) on top.
  json o = sprite("H", "halves", {0, 0});
  o["rotation"] = {0, 0, 90};
  open({o});
  draw();
  EXPECT_RGB(at(960, 540 - 60), kBlue);
  EXPECT_RGB(at(960, 540 + 60), kRed);
  EXPECT_RGB(at(960 - 70, 540), kBackground);
}

TEST_F(Draw, OnlyActiveObjectsAndEnabledRenderersAreDrawn) {
  json hiddenParent = {
      {"name", "Parent"}, {"active", false}, {"children", {sprite("Child", "red", {-4, 0})}}};
  json off = sprite("Off", "red", {0, 0});
  off["components"][0]["enabled"] = false;
  json inactive = sprite("Inactive", "red", {4, 0});
  inactive["active"] = false;
  open({hiddenParent, off, inactive, sprite("Away", "red", {30, 0}), sprite("Shown", "blue", {0, 3})});
  draw();
  EXPECT_RGB(at(960 - 432, 540), kBackground);
  EXPECT_RGB(at(960, 540), kBackground);
  EXPECT_RGB(at(960 + 432, 540), kBackground);
  EXPECT_RGB(at(960, 540 - 324), kBlue);
  EXPECT_EQ(view_->renderer().stats().drawn, 1);
  EXPECT_EQ(view_->renderer().stats().skipped, 1);  // "Away" is off screen
  // Turning a renderer on at run time shows it in the next picture.
  engine_->find("Off")->components()[0]->setEnabled(true);
  draw();
  EXPECT_RGB(at(960, 540), kRed);
}

TEST_F(Draw, ToolkitSpritesShowTheAnimatorsCurrentFrame) {
  folder_.writeFile(
      "art/flash.json",
      json{{"frames",
            {{{"name", "red"}, {"sprite", "art/red.svg"}}, {{"name", "blue"}, {"sprite", "art/blue.svg"}}}},
           {"clips", {{{"name", "flash"}, {"fps", 6}, {"frames", {"red", "blue"}}}}}}
          .dump());
  open({{{"name", "Flash"},
         {"components",
          {{{"type", "ToolkitSprite"}, {"collection", "art/flash.json"}},
           {{"type", "SpriteAnimator"}, {"playAutomatically", true}}}}}});
  draw();
  EXPECT_RGB(at(960, 540), kRed);
  testing_support::runFor(*engine_, 0.25);  // one frame of the clip lasts 1/6 s
  draw();
  EXPECT_RGB(at(960, 540), kBlue);
}

TEST_F(Draw, TintMultipliesAndFades) {
  open({sprite("Orange", "white", {-3, 0}, {{"color", {1, 0.5, 0, 1}}}),
        sprite("Faded", "white", {3, 0}, {{"color", {1, 1, 1, 0.5}}})});
  draw();
  EXPECT_RGB(at(960 - 324, 540), (Rgb{255, 128, 0}));
  EXPECT_RGB(at(960 + 324, 540), (Rgb{(255 + 16) / 2, (255 + 32) / 2, (255 + 48) / 2}));
}

TEST_F(Draw, OtherShapesAreLetterboxed) {
  struct Case {
    int w, h;
    engine::Letterbox box;
  } cases[] = {
      {1920, 1080, {0, 0, 1920, 1080, 1}},
      {1280, 720, {0, 0, 1280, 720, 2 / 3.f}},
      {1000, 1000, {0, 219, 1000, 563, 1000 / 1920.f}},  // bars above and below
      {2560, 1080, {320, 0, 1920, 1080, 1}},             // bars left and right
  };
  for (const Case& c : cases) {
    engine::Letterbox box = engine::Letterbox::fit(c.w, c.h);
    EXPECT_EQ(box.x, c.box.x) << c.w << "x" << c.h;
    EXPECT_EQ(box.y, c.box.y) << c.w << "x" << c.h;
    EXPECT_EQ(box.width, c.box.width) << c.w << "x" << c.h;
    EXPECT_EQ(box.height, c.box.height) << c.w << "x" << c.h;
    EXPECT_NEAR(box.scale, c.box.scale, 1e-4) << c.w << "x" << c.h;
    // Window pixels and reference pixels map both ways.
    engine::Vec2 centre = box.toReference({c.w / 2.f, c.h / 2.f});
    EXPECT_NEAR(centre.x, 960, 1);
    EXPECT_NEAR(centre.y, 540, 1);
    engine::Vec2 back = box.toOutput({0, 0});
    EXPECT_NEAR(back.x, box.x, 1e-3);
    EXPECT_NEAR(back.y, box.y, 1e-3);
  }

  open({sprite("A", "red", {0, 0})}, 1000, 1000);
  draw();
  EXPECT_RGB(at(500, 100), (Rgb{0, 0, 0}));  // the bar
  EXPECT_RGB(at(500, 900), (Rgb{0, 0, 0}));
  EXPECT_RGB(at(500, 500), kRed);  // 216 px become 112
  EXPECT_RGB(at(500 + 50, 500), kRed);
  EXPECT_RGB(at(500 + 62, 500), kBackground);
  EXPECT_RGB(at(20, 230), kBackground);
}

TEST_F(Draw, LinesAndParticles) {
  json line = {{"name", "L"},
               {"components",
                {{{"type", "LineRenderer"},
                  {"useWorldSpace", true},
                  {"startWidth", 0.2},
                  {"endWidth", 0.2},
                  {"startColor", "#00ff00"},
                  {"endColor", "#00ff00"},
                  {"positions", {{-2, 0}, {0, 0}, {0, 2}}}}}}};
  // Particles that do not move, so they sit on their emitter.
  json sparks = {{"name", "P"},
                 {"position", {4, 0}},
                 {"components",
                  {{{"type", "ParticleEmitter"},
                    {"count", 5},
                    {"speed", 0},
                    {"speedRandom", 0},
                    {"lifetime", 5},
                    {"startSize", 1},
                    {"endSize", 1},
                    {"startColor", "#ff0000"},
                    {"endColor", "#ff0000"},
                    {"playAtStart", true}}}}};
  open({line, sparks});
  engine_->step();
  draw();
  EXPECT_RGB(at(960 - 100, 540), kGreen);
  EXPECT_RGB(at(960, 540 - 100), kGreen);  // the bend goes up
  EXPECT_RGB(at(960 - 100, 540 - 20), kBackground);
  EXPECT_RGB(at(960 + 100, 540), kBackground);
  EXPECT_RGB(at(960 + 432, 540), kRed);  // the soft dot's middle
  EXPECT_RGB(at(960 + 432 + 80, 540), kBackground);
}

TEST_F(Draw, CanvasImagesTextAndClippedScrollContent) {
  json ui = {
      {"name", "UI"},
      {"components", {{{"type", "Canvas"}}}},
      {"children",
       {{{"name", "Panel"},
         {"position", {-600, 0}},
         {"components",
          {{{"type", "UiRect"}, {"size", {400, 200}}},
           {{"type", "Image"}, {"color", "#00ff00"}},
           {{"type", "Text"}, {"text", "Hello"}, {"color", "#000000"}, {"fontSize", 80}}}}},
        {{"name", "Viewport"},
         {"position", {300, 0}},
         {"components",
          {{{"type", "UiRect"}, {"size", {200, 200}}}, {{"type", "ScrollView"}, {"horizontal", false}}}},
         {"children",
          {{{"name", "Content"},
            {"components",
             {{{"type", "UiRect"}, {"size", {200, 600}}},
              {{"type", "Image"}, {"sprite", "art/blue.svg"}}}}}}}}}}};
  // A world sprite under the UI: the canvas draws over the scene.
  open({sprite("Under", "red", {-5.55, 0}), ui});
  draw();
  // The panel spans x 160..560, y 440..640; its text is black in the middle.
  EXPECT_RGB(at(170, 450), kGreen);
  EXPECT_RGB(at(300, 625), kGreen);  // over the red sprite
  int ink = 0;
  for (int x = 260; x < 460; ++x)
    if (near(at(x, 540), Rgb{0, 0, 0}, 40)) ++ink;
  EXPECT_GT(ink, 10);
  EXPECT_RGB(at(960 + 300, 540), kBlue);              // content inside the viewport
  EXPECT_RGB(at(960 + 300, 540 + 150), kBackground);  // content below it is clipped
  EXPECT_RGB(at(960 + 300, 540 - 150), kBackground);
}

TEST_F(Draw, ChosenSpritesAndParticlesDrawOverTheCanvas) {
  json ui = {{"name", "UI"},
             {"components", {{{"type", "Canvas"}}}},
             {"children",
              {{{"name", "Panel"},
                {"components",
                 {{{"type", "UiRect"}, {"size", {800, 400}}}, {{"type", "Image"}, {"color", "#00ff00"}}}}}}}};
  json sparks = {{"name", "Sparks"},
                 {"position", {2, 0, 0}},
                 {"components",
                  {{{"type", "ParticleEmitter"},
                    {"count", 1},
                    {"speed", 0},
                    {"lifetime", 5},
                    {"startSize", 1},
                    {"endSize", 1},
                    {"startColor", "#ff0000"},
                    {"endColor", "#ff0000"},
                    {"playAtStart", true},
                    {"overCanvas", true}}}}};
  open({sprite("Under", "blue", {-2, 0}), sprite("Over", "red", {0, 0}, {{"overCanvas", true}}), sparks, ui});
  engine_->step();
  draw();
  EXPECT_RGB(at(960 - 216, 540), kGreen);  // an ordinary sprite stays under the canvas
  EXPECT_RGB(at(960, 540), kRed);          // the chosen one draws over it
  EXPECT_RGB(at(960 + 216, 540), kRed);    // and so does a chosen emitter's particle
  EXPECT_RGB(at(960 + 300, 400), kGreen);
}

TEST_F(Draw, AdvertsCoverTheGame) {
  open({sprite("A", "red", {0, 0})});
  auto* services = engine_->system<engine::Services>();
  ASSERT_NE(services, nullptr);
  engine::AdvertOverlay& overlay = view_->renderer().adverts();

  services->ads().showBanner(true);
  draw();
  Rgb banner = at(1900, 50);
  EXPECT_FALSE(near(banner, kBackground, 20));
  EXPECT_RGB(at(1900, engine::AdvertOverlay::kBannerHeight + 10), kBackground);
  EXPECT_TRUE(overlay.press({1900, 50}));  // the strip takes its presses
  EXPECT_FALSE(overlay.press({960, 540}));

  services->ads().showInterstitial("default");
  engine_->step();
  draw();
  EXPECT_TRUE(overlay.interstitialShown());
  EXPECT_FALSE(near(at(960, 540), kRed, 20));  // covered
  EXPECT_TRUE(overlay.press({960, 540}));      // and kept from the game
  EXPECT_TRUE(overlay.interstitialShown());
  engine::Rect close = engine::AdvertOverlay::closeButton();
  EXPECT_TRUE(overlay.press(close.centre()));
  EXPECT_FALSE(overlay.interstitialShown());
  draw();
  EXPECT_RGB(at(960, 540), kRed);

  // The player's choice answers at once (in the next frame), not after the
  // outcome the service was started with: skip declines, watch grants.
  std::string answer;
  auto ask = [&] {
    answer.clear();
    services->ads().showRewarded([&](const std::string&, int) { answer = "granted"; },
                                 [&] { answer = "declined"; }, [&] { answer = "unavailable"; });
  };
  ask();
  draw();
  EXPECT_TRUE(overlay.rewardedShown());
  EXPECT_FALSE(near(at(960, 540), kRed, 20));
  EXPECT_TRUE(overlay.press({100, 100}));  // not a button: nothing happens
  EXPECT_TRUE(overlay.rewardedShown());
  engine_->step();
  EXPECT_TRUE(overlay.press(engine::AdvertOverlay::skipButton().centre()));
  engine_->step();
  EXPECT_FALSE(overlay.rewardedShown());
  EXPECT_EQ(answer, "declined");

  ask();
  engine_->step();
  EXPECT_TRUE(overlay.press(engine::AdvertOverlay::watchButton().centre()));
  engine_->step();
  EXPECT_FALSE(overlay.rewardedShown());
  EXPECT_EQ(answer, "granted");
}

}  // namespace
