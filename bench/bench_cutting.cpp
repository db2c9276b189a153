// One frame of the cutting board in the middle of a knife stroke.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/game.h"
#include "navigation/game_manager1.h"
#include "platform/core/engine.h"
#include "platform/core/trace_event.h"
#include "platform/physics/box_collider.h"
#include "platform/platform.h"

namespace {

constexpr int kChopFrames = 24;  // the knife's chop lasts 0.4 s

struct Board {
  std::unique_ptr<engine::Engine> engine;
  engine::Vec2 finger{};
  int strokeFrames = 0;

  // walkTree: each call stage walks the whole tree, as before the frame list.
  explicit Board(bool walkTree = false) {
    engine::EngineSettings settings;
    settings.scenesDir = BIRYANI_SOURCE_DIR "/scenes";
    settings.walkTreeEachStage = walkTree;
    engine = std::make_unique<engine::Engine>(settings);
    engine->log().setEcho(nullptr);
    engine::installPlatform(*engine);
    game::registerGame(*engine);
    engine->readProject();
  }

  // A fresh board with the onion on it and the knife just through its first slice.
  void cut() {
    game::GameManager1::Instance().pato = "Mumbai";
    engine->openScene("cutting_br");
    for (int i = 0; i < 100; ++i) engine->step();
    engine::View view = engine->view();
    engine::Object& knife = *engine->find("knif");
    auto grip = knife.get<engine::BoxCollider>()->bounds()->centre();
    engine::Vec3 slice = engine->find("on7")->position();
    engine::Vec3 to = slice + (grip - knife.position());
    engine->input().setPointer(true, view.worldToScreen(grip));
    engine->step();
    finger = view.worldToScreen(to);
    engine->input().setPointer(true, finger);
    engine->step();
    strokeFrames = 0;
  }
};

void frameCuttingBoard(benchmark::State& state, bool walkTree) {
  Board board(walkTree);
  board.cut();
  for (auto _ : state) {
    if (board.strokeFrames == kChopFrames) {
      state.PauseTiming();
      board.cut();
      state.ResumeTiming();
    }
    // The finger stays down and wanders over the board while the chop runs.
    board.finger.x -= 2;
    board.engine->input().setPointer(true, board.finger);
    board.engine->step();
    ++board.strokeFrames;
  }
  if (game::GameManager1::Instance().cut != 5) state.SkipWithError("the knife did not cut");
}

void BM_FrameCuttingBoard(benchmark::State& state) { frameCuttingBoard(state, false); }
BENCHMARK(BM_FrameCuttingBoard);

void BM_FrameCuttingBoard_TreeWalk(benchmark::State& state) { frameCuttingBoard(state, true); }
BENCHMARK(BM_FrameCuttingBoard_TreeWalk);

// A frame of the knife dragged over the board above the vegetable: every
// row of the stroke table is tested and none matches.
void BM_FrameKnifeOverBoard(benchmark::State& state) {
  Board board;
  board.cut();
  for (int i = 0; i < 70; ++i) board.engine->step();  // the knife is back and draggable
  engine::View view = board.engine->view();
  engine::Object& knife = *board.engine->find("knif");
  engine::Vec3 grip = knife.get<engine::BoxCollider>()->bounds()->centre();
  board.engine->input().setPointer(false, view.worldToScreen(grip));
  board.engine->step();
  board.engine->input().setPointer(true, view.worldToScreen(grip));
  board.engine->step();
  float x = 0;
  for (auto _ : state) {
    x = x > 3 ? -3 : x + 0.05f;  // the blade sweeps 1.6 units above the slices
    board.engine->input().setPointer(true, view.worldToScreen(grip + engine::Vec3{x - 2.2f, 1.6f, 0}));
    board.engine->step();
  }
  if (game::GameManager1::Instance().cut != 5) state.SkipWithError("the knife cut again");
  const auto& trace = board.engine->log().events();
  if (trace.empty() || trace.back().fields.value("text", "") != "knife")
    state.SkipWithError("the knife did not follow");
}
BENCHMARK(BM_FrameKnifeOverBoard);

}  // namespace
