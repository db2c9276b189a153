// Start-up: the art's rasters kept on disk between runs (and never shown
// when they do not check out), and the time to the first frame in a window,
// which the game writes at its first present and this test records.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/render/texture_cache.h"
#include "tests/render/display.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;

const char* kArt =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"120\">"
    "<rect x=\"10\" y=\"10\" width=\"180\" height=\"100\" rx=\"30\" fill=\"#d08020\"/>"
    "<circle cx=\"100\" cy=\"60\" r=\"35\" fill=\"#2050c0\" fill-opacity=\"0.6\"/></svg>\n";

// The pixels a fresh cache over the folder draws for the art, and what it did on disk.
struct Drawn {
  std::vector<Uint32> pixels;
  engine::TextureCache::DiskStats disk;
};

Drawn drawArt(const std::string& scenes, const std::string& cacheDir) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 400, 240, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(target, nullptr, 0xff000000);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  Drawn out;
  {
    engine::TextureCache cache(r, scenes, nullptr);
    cache.setDiskCache(cacheDir);
    const engine::Texture* t = cache.get("art/badge.svg", 400, 240);
    EXPECT_NE(t, nullptr);
    if (t) SDL_RenderCopy(r, t->texture, nullptr, nullptr);
    SDL_RenderFlush(r);
    out.disk = cache.diskStats();
  }
  auto* p = static_cast<const Uint32*>(target->pixels);
  out.pixels.assign(p, p + target->pitch / 4 * target->h);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  return out;
}

std::vector<fs::path> entries(const fs::path& dir) {
  std::vector<fs::path> out;
  if (fs::exists(dir))
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
  return out;
}

TEST(Startup, RastersKeptOnDiskAreUsedOnlyWhenTheyCheckOut) {
  testing_support::SceneFolder folder;
  folder.writeFile("art/badge.svg", kArt);
  fs::path cache = fs::path(folder.path()) / "rasters";

  Drawn first = drawArt(folder.path(), cache.string());
  EXPECT_EQ(first.disk.made, 1);
  auto kept = entries(cache);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].extension(), ".argb");

  Drawn again = drawArt(folder.path(), cache.string());
  EXPECT_EQ(again.disk.hits, 1);
  EXPECT_EQ(again.disk.made, 0);
  EXPECT_EQ(again.pixels, first.pixels);

  // Damaged in three ways: a flipped pixel, cut short, emptied. Each is
  // noticed, made again and drawn as it should be.
  auto size = fs::file_size(kept[0]);
  for (int damage = 0; damage < 3; ++damage) {
    SCOPED_TRACE(damage);
    if (damage == 0) {
      std::fstream f(kept[0], std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(static_cast<std::streamoff>(size / 2));
      f.put('\x5a');
    } else {
      fs::resize_file(kept[0], damage == 1 ? size - 7 : 0);
    }
    Drawn mended = drawArt(folder.path(), cache.string());
    EXPECT_EQ(mended.disk.rebuilt, 1);
    EXPECT_EQ(mended.disk.hits, 0);
    EXPECT_EQ(mended.pixels, first.pixels);
    EXPECT_EQ(fs::file_size(kept[0]), size);
  }

  // An edited picture never finds the old raster.
  folder.writeFile("art/badge.svg",
                   std::string(kArt).replace(std::string(kArt).find("#d08020"), 7, "#20d080"));
  Drawn edited = drawArt(folder.path(), cache.string());
  EXPECT_EQ(edited.disk.made, 1);
  EXPECT_NE(edited.pixels, first.pixels);
  EXPECT_EQ(entries(cache).size(), 2u);
}

// While the window opens, a draw that only lists its pictures names the
// rasters the drawing cache will ask for; a worker's cache makes them and
// the drawing cache takes them over, drawing the same pixels.
TEST(Startup, RastersMadeAheadAreTheOnesTheFirstDrawTakes) {
  testing_support::SceneFolder folder;
  folder.writeFile("art/badge.svg", kArt);
  fs::path cache = fs::path(folder.path()) / "rasters";
  Drawn fresh = drawArt(folder.path(), "");

  engine::TextureCache lister(nullptr, folder.path(), nullptr);
  lister.setListOnly(true);
  EXPECT_EQ(lister.get("art/badge.svg", 400, 240), nullptr);
  ASSERT_EQ(lister.wanted().size(), 1u);
  engine::TextureCache::Wanted wanted = lister.wanted()[0];

  SDL_Surface* made = nullptr;
  {
    engine::TextureCache worker(nullptr, folder.path(), nullptr);
    worker.setDiskCache(cache.string());
    made = worker.loadSurface(wanted.file, wanted.width, wanted.height);
    EXPECT_EQ(worker.diskStats().made, 1);
  }
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(entries(cache).size(), 1u);  // kept for the next start too

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 400, 240, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(target, nullptr, 0xff000000);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  {
    engine::TextureCache drawing(r, folder.path(), nullptr);
    drawing.setDiskCache(cache.string());
    drawing.adopt(wanted, made);
    const engine::Texture* t = drawing.get("art/badge.svg", 400, 240);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(drawing.diskStats().hits + drawing.diskStats().made, 0) << "the raster was made again";
    SDL_RenderCopy(r, t->texture, nullptr, nullptr);
    SDL_RenderFlush(r);
  }
  auto* p = static_cast<const Uint32*>(target->pixels);
  EXPECT_EQ(std::vector<Uint32>(p, p + target->pitch / 4 * target->h), fresh.pixels);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

// The game's own line at its first present, in milliseconds; -1 when missing.
int firstFrameMs(const std::string& output) {
  std::smatch m;
  std::regex line("first frame presented ([0-9]+) ms after the process started");
  return std::regex_search(output, m, line) ? std::stoi(m[1]) : -1;
}

TEST(Startup, TheFirstFrameInAWindowColdThenWarm) {
  render_test::Xvfb xvfb;
  if (!xvfb.error().empty()) {
    if (render_test::xvfbOptional()) GTEST_SKIP() << "BIRYANI_NO_XVFB=1: " << xvfb.error();
    FAIL() << "the window tests need Xvfb: " << xvfb.error();
  }
  testing_support::SceneFolder folder;
  fs::path script = fs::path(folder.path()) / "script.txt";
  std::ofstream(script) << "{\"cmd\":\"step\"}\n{\"cmd\":\"quit\"}\n";
  fs::path prefs = fs::path(folder.path()) / "user" / "prefs.json";
  // The window opens X, GL and D-Bus, whose libraries keep allocations to the end.
  std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(BIRYANI_BINARY) + " --script " +
                        script.string() + " --prefs " + prefs.string() +
                        " --window 1280x720 --scenes " BIRYANI_SOURCE_DIR "/scenes";
  std::vector<int> cold, warm;
  for (int run = 0; run < 4; ++run) {
    if (run % 2 == 0) fs::remove_all(prefs.parent_path() / "rasters");
    std::string out;
    ASSERT_EQ(render_test::runWithDisplay(xvfb.display(), command, &out), 0) << out;
    int ms = firstFrameMs(out);
    ASSERT_GT(ms, 0) << out;
    (run % 2 == 0 ? cold : warm).push_back(ms);
    EXPECT_FALSE(entries(prefs.parent_path() / "rasters").empty()) << "the first scene's art was not kept";
  }
  std::printf("[ start-up ] first frame in the window: cold %d and %d ms, warm %d and %d ms\n", cold[0],
              cold[1], warm[0], warm[1]);
}

}  // namespace
