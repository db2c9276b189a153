// The renderer's shortcuts draw the very pixels the plain way does: the
// opaque middle of a picture copied without blending, a turned picture kept
// turned, the background left out under a picture that hides it all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/offscreen.h"
#include "platform/render/paint.h"
#include "tests/support/scene_folder.h"

namespace {

using nlohmann::json;
using testing_support::SceneFolder;

// A rounded, half-see-through frame around an opaque middle: soft edges,
// transparent corners and a wide opaque band.
const char* kBadge =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"160\">"
    "<rect x=\"4\" y=\"4\" width=\"292\" height=\"152\" rx=\"40\" fill=\"#e0a030\" stroke=\"#80402080\" "
    "stroke-width=\"8\"/><circle cx=\"150\" cy=\"80\" r=\"30\" fill=\"#2040c0\" "
    "fill-opacity=\"0.5\"/></svg>\n";

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

SDL_Surface* backdrop() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
  // Stripes, so that blending shows in every pixel it touches.
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = (x / 7 + y / 5) % 2 ? 0xff336699 : 0xffc0c0c0;
  return s;
}

TEST(DrawShortcuts, AnOpaqueMiddleCopiedWithoutBlendingLooksTheSame) {
  SceneFolder folder;
  folder.writeFile("art/badge.svg", kBadge);
  SDL_Surface* plain = backdrop();
  SDL_Surface* banded = backdrop();
  SDL_Renderer* toPlain = SDL_CreateSoftwareRenderer(plain);
  SDL_Renderer* toBanded = SDL_CreateSoftwareRenderer(banded);
  {
    engine::TextureCache plainCache(toPlain, folder.path(), nullptr);
    engine::TextureCache bandedCache(toBanded, folder.path(), nullptr);
    const engine::Texture* p = plainCache.get("art/badge.svg", 300, 160);
    const engine::Texture* b = bandedCache.get("art/badge.svg", 300, 160);
    ASSERT_TRUE(p && b);
    EXPECT_FALSE(b->opaque);
    ASSERT_FALSE(b->bands.empty());  // the middle is found
    for (auto [x, y] : {std::pair{170.f, 100.f}, std::pair{400.5f, 250.25f}}) {
      SDL_SetTextureBlendMode(p->texture, SDL_BLENDMODE_BLEND);
      SDL_Rect dst{static_cast<int>(std::lround(x - 150)), static_cast<int>(std::lround(y - 80)), 300, 160};
      SDL_RenderCopy(toPlain, p->texture, nullptr, &dst);
      engine::Placement at;
      at.centre = {x, y};
      at.size = {300, 160};
      engine::paintTexture(toBanded, *b, at, {1, 1, 1, 1});
    }
    SDL_RenderFlush(toPlain);
    SDL_RenderFlush(toBanded);
    EXPECT_TRUE(samePixels(plain, banded));
  }
  SDL_DestroyRenderer(toPlain);
  SDL_DestroyRenderer(toBanded);
  SDL_FreeSurface(plain);
  SDL_FreeSurface(banded);
}

std::unique_ptr<engine::Engine> sceneOf(SceneFolder& folder, json objects) {
  folder.addScene("S", {{"camera", {{"background", "#102030"}}}, {"objects", objects}});
  auto e = testing_support::makeEngine(folder);
  EXPECT_EQ(e->openScene("S"), "");
  e->step();
  return e;
}

SDL_Surface* copyOf(SDL_Surface* s) { return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0); }

TEST(DrawShortcuts, APictureTurnedOnceLooksAsWhenTurnedEveryFrame) {
  SceneFolder folder;
  folder.writeFile("art/badge.svg", kBadge);
  auto e = sceneOf(folder, json::array({{{"name", "Badge"},
                                         {"position", {1.3, -0.4, 0}},
                                         {"rotation", {0, 0, -33}},
                                         {"components",
                                          {{{"type", "SpriteRenderer"},
                                            {"sprite", "art/badge.svg"},
                                            {"color", "#ffc080c0"},
                                            {"flipX", true}}}}}}));
  engine::OffscreenRenderer view(*e, 1280, 720);
  ASSERT_EQ(view.error(), "");
  view.draw();  // turned directly
  SDL_Surface* direct = copyOf(view.surface());
  view.draw();  // turned into a texture of its own, and copied
  EXPECT_EQ(view.renderer().turned().size(), 1u);
  EXPECT_TRUE(samePixels(direct, view.surface()));
  view.draw();  // copied from the kept one
  EXPECT_TRUE(samePixels(direct, view.surface()));
  // Once it moves it is drawn directly again, and the kept one goes.
  e->find("Badge")->setLocalEuler({0, 0, -20});
  view.draw();
  SDL_Surface* moved = copyOf(view.surface());
  view.draw();
  EXPECT_EQ(view.renderer().turned().size(), 1u);
  EXPECT_TRUE(samePixels(moved, view.surface())) << "the kept picture is the new angle's";
  EXPECT_FALSE(samePixels(direct, view.surface())) << "the old angle's picture is not shown";
  SDL_FreeSurface(moved);
  SDL_FreeSurface(direct);
}

TEST(DrawShortcuts, TheBackgroundShowsWhereAnOpaquePictureLeavesAGap) {
  std::string full =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\"><rect width=\"1920\" "
      "height=\"1080\" fill=\"#00ff00\"/></svg>\n";
  // Exactly over the game area: no background under it. One pixel right: a
  // column of background at the left edge.
  for (double x : {0.0, 1.0 / 108}) {
    SCOPED_TRACE(x);
    SceneFolder folder;
    folder.writeFile("art/full.svg", full);
    auto e = sceneOf(
        folder, json::array({{{"name", "Wall"},
                              {"position", {x, 0, 0}},
                              {"components", {{{"type", "SpriteRenderer"}, {"sprite", "art/full.svg"}}}}}}));
    engine::OffscreenRenderer view(*e, 1920, 1080);
    view.draw();
    auto* px = static_cast<const Uint32*>(view.surface()->pixels);
    EXPECT_EQ(px[540 * view.surface()->pitch / 4 + 0] & 0xffffff, x == 0 ? 0x00ff00u : 0x102030u);
    EXPECT_EQ(px[540 * view.surface()->pitch / 4 + 1] & 0xffffff, 0x00ff00u);
  }
}

}  // namespace
