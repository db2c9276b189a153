// The selection screen drawn off-screen: the open pause panel covers the list
// of dishes, which the UI canvas would otherwise draw over it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/render/offscreen.h"
#include "tests/support/game_engine.h"
#include "tests/support/scene_folder.h"

namespace {

Uint32 pixel(const engine::OffscreenRenderer& view, int x, int y) {
  SDL_Surface* s = view.surface();
  return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
}

TEST(PauseOverList, TheOpenPanelDrawsOverTheCards) {
  auto game = testing_support::gameEngine();
  engine::Engine& e = *game;
  ASSERT_EQ(e.openScene("Selection_br"), "");
  testing_support::runFor(e, 2.6);
  e.find("PauseMenu")->invoke("Paused_Fun");
  testing_support::runFor(e, 1.5);
  engine::OffscreenRenderer view(e, 1920, 1080);
  ASSERT_EQ(view.error(), "");

  // Points inside the open panel where the cards lie; the same with the list hidden.
  engine::Vec2 card = e.view().worldToScreen(e.find("Hyderabad")->position());
  const engine::Vec2 points[] = {card, {card.x + 60, card.y + 120}, {card.x + 380, card.y - 100}};
  view.draw();
  std::vector<Uint32> open;
  for (engine::Vec2 p : points) open.push_back(pixel(view, int(p.x), int(p.y)));
  e.find("Canvas")->setActive(false);
  view.draw();
  for (std::size_t i = 0; i < std::size(points); ++i)
    EXPECT_EQ(pixel(view, int(points[i].x), int(points[i].y)), open[i]) << "point " << i;

  // Closed, the cards show there again.
  e.find("Canvas")->setActive(true);
  e.find("PauseMenu")->invoke("Resume_Fun");
  testing_support::runFor(e, 1.5);
  view.draw();
  int differ = 0;
  for (std::size_t i = 0; i < std::size(points); ++i)
    differ += pixel(view, int(points[i].x), int(points[i].y)) != open[i] ? 1 : 0;
  EXPECT_GT(differ, 0);
}

}  // namespace
