// TakeScreenshot on fixture scenes with a fake capture that records what it
// was asked for: the counter and its store, the shot folder and names, the
// failures and what they leave, the fly keys, and unsafe settings.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/core/screen_capture.h"
#include "tests/presentation/presentation_support.h"

namespace {

namespace fs = std::filesystem;
using presentation_test::json;

// Writes a stand-in file for each picture asked for, or fails as told.
struct FakeCapture {
  // Holds each request in the order it came, failed ones included, so an empty list means the
  // component gave up before it asked for a picture.
  std::vector<engine::CaptureRequest> asked;
  std::string failWith;
  engine::ScreenSize screen{1920, 1080};

  // Both callbacks reach the fake through its address and read its fields when called. A test can
  // therefore change failWith or screen after this, and `fake_ = {}` resets the fake without
  // cutting it off; the fake must outlive the engine's use of it.
  void install(engine::Engine& e) {
    e.system<engine::ScreenCapture>()->install(
        [this](const engine::CaptureRequest& r) -> std::string {
          asked.push_back(r);
          if (!failWith.empty()) return failWith;
          std::ofstream(r.path) << "png";
          return {};
        },
        [this] { return screen; });
  }
};

class Shots : public presentation_test::Fixture {
 protected:
  Shots() {
    data_ = fs::path(folder_.path()) / "data";
    fs::create_directories(data_);
    prefsPath_ = (data_ / "prefs.json").string();
  }

  // Whatever the component should find at creation, such as a stored counter or a file in the way,
  // must be on disk before this call. The fake is installed at every call, because a test may open
  // the scene more than once.
  void openWith(const json& fields = json::object(), const json& rotation = json::array({0, 0, 0})) {
    json shooter = {{"type", "TakeScreenshot"}};
    shooter.update(fields);
    open({{{"name", "Rig"}, {"rotation", rotation}, {"components", {shooter}}}});
    fake_.install(*engine_);
    step();
  }
  void storeIndex(int value) { std::ofstream(prefsPath_) << json{{"ScreenshotIndex", value}}.dump(); }
  // Presses L for one frame and lets it go.
  void pressL() {
    send({{"cmd", "key"}, {"key", "l"}, {"action", "down"}});
    step();
    // A release is needed between presses: without it a second call would continue the same hold,
    // and a hold takes one shot.
    send({{"cmd", "key"}, {"key", "l"}, {"action", "up"}});
    step();
  }
  int index() { return component("Rig", "TakeScreenshot")["index"].get<int>(); }
  // A missing file reads as an empty object, so looking up the counter then gives null and a
  // comparison with a number fails instead of throwing. Broken JSON gives a discarded value, as
  // the parser's exceptions are off.
  json storedOnDisk() {
    std::ifstream in(prefsPath_);
    return in ? json::parse(in, nullptr, false) : json::object();
  }

  fs::path data_;
  FakeCapture fake_;
};

// The counter is the last number used, not the next one: 7 stored gives shot 8. With nothing
// stored it starts at 1, so the first picture is number 2.
TEST_F(Shots, TheCounterStartsFromTheStoreAndEachShotIsStoredAtOnce) {
  struct Case {
    const char* what;
    int stored;  // 0: nothing stored
    bool resetIndex;
    int firstShot;
    const char* warning;  // at creation, or ""
  } cases[] = {
      {"nothing stored", 0, false, 2, ""},
      {"7 stored", 7, false, 8, ""},
      {"7 stored and resetIndex", 7, true, 2, ""},
      {"a stored value below 0 reads as none", -5, false, 2,
       "ScreenshotIndex holds -5, below 0: the shots count from 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data_ / "Screenshots");
    fs::remove(prefsPath_);
    if (c.stored != 0) storeIndex(c.stored);
    fake_ = {};
    openWith({{"resetIndex", c.resetIndex}});
    if (c.resetIndex) {
      EXPECT_EQ(storedOnDisk()["ScreenshotIndex"], 0);
    }
    EXPECT_EQ(warnings(), *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    EXPECT_TRUE(fs::is_directory(data_ / "Screenshots")) << "made when the object is created";

    pressL();
    std::string name = "Screenshot_" + std::to_string(c.firstShot);
    ASSERT_EQ(fake_.asked.size(), 1u);
    EXPECT_EQ(fake_.asked[0].path, (data_ / "Screenshots" / (name + ".png")).string());
    EXPECT_EQ(fake_.asked[0].width, 5760);  // resolution 3 times the game screen
    EXPECT_EQ(fake_.asked[0].height, 3240);
    EXPECT_FALSE(fake_.asked[0].replace);
    // Successful shots are reported through the warning log as well, so the last warning tells the
    // outcome of a press either way.
    EXPECT_EQ(warnings().back(), "Screenshot saved: Screenshots/ --- " + name);
    EXPECT_EQ(index(), c.firstShot);
    EXPECT_EQ(storedOnDisk()["ScreenshotIndex"], c.firstShot) << "stored in the frame of the shot";
  }
}

// controlable governs the fly keys and not L. The counter goes from 1 to 3 here, and the thirty
// held frames account for one of those two steps.
TEST_F(Shots, LHeldForManyFramesTakesOneShotEvenWhenNotControlable) {
  openWith({{"controlable", false}});
  send({{"cmd", "key"}, {"key", "l"}, {"action", "down"}});
  step(30);
  send({{"cmd", "key"}, {"key", "l"}, {"action", "up"}});
  step();
  EXPECT_EQ(fake_.asked.size(), 1u);
  pressL();
  EXPECT_EQ(fake_.asked.size(), 2u);
  EXPECT_EQ(index(), 3);
}

TEST_F(Shots, AShotNeverReplacesAFileOrFolderAndSaysTheNumberUsed) {
  // A folder under a picture's name counts as taken too. From counter 1 the search passes 2, a
  // file, and 3, this folder, and settles on 4, which also becomes the counter.
  fs::create_directories(data_ / "Screenshots" / "Screenshot_3.png");
  std::ofstream(data_ / "Screenshots" / "Screenshot_2.png") << "an earlier shot";
  openWith();
  pressL();
  ASSERT_EQ(fake_.asked.size(), 1u);
  EXPECT_EQ(fs::path(fake_.asked[0].path).filename(), "Screenshot_4.png");
  EXPECT_EQ(warnings().back(), "Screenshot saved: Screenshots/ --- Screenshot_4");
  EXPECT_EQ(index(), 4);
  std::ifstream earlier(data_ / "Screenshots" / "Screenshot_2.png");
  std::string text;
  std::getline(earlier, text);
  EXPECT_EQ(text, "an earlier shot");
}

// The next number, 2147483648, does not fit an int, yet the message must show it unwrapped. The
// press is refused before the capture is asked, and the counter and the store stay as they were.
TEST_F(Shots, AtTheLargestCounterAPressWritesNothingAndSaysSo) {
  storeIndex(INT_MAX);
  openWith();
  pressL();
  EXPECT_TRUE(fake_.asked.empty());
  EXPECT_EQ(warnings().back(),
            "Screenshot not saved: Screenshots/ --- Screenshot_2147483648: the counter is at its limit");
  EXPECT_EQ(index(), INT_MAX);
  EXPECT_EQ(storedOnDisk()["ScreenshotIndex"], INT_MAX);
}

// The counter moves only after a successful write, so the failed number 5 is offered again at the
// next press and leaves no gap.
TEST_F(Shots, AFailedWriteKeepsTheCounterAndTheStoreAndTheNextPressTriesAgain) {
  storeIndex(4);
  openWith();
  fake_.failWith = "cannot write x: No space left on device";
  pressL();
  EXPECT_EQ(warnings().back(),
            "Screenshot not saved: Screenshots/ --- Screenshot_5: cannot write x: No space left on device");
  EXPECT_EQ(index(), 4);
  EXPECT_EQ(storedOnDisk()["ScreenshotIndex"], 4);
  for (auto& w : warnings()) EXPECT_EQ(w.find("Screenshot saved"), std::string::npos) << w;

  fake_.failWith.clear();
  pressL();
  EXPECT_EQ(warnings().back(), "Screenshot saved: Screenshots/ --- Screenshot_5");
  EXPECT_EQ(index(), 5);
}

TEST_F(Shots, AFolderBlockedByAFileIsReportedAndTheShotGoesOnceItIsFree) {
  std::ofstream(data_ / "Screenshots") << "in the way";
  openWith();
  std::string folder = (data_ / "Screenshots/").string();
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0].rfind("Screenshot folder not made: " + folder + ": ", 0), 0u) << warnings()[0];
  pressL();
  EXPECT_TRUE(fake_.asked.empty());
  EXPECT_EQ(warnings().back().rfind("Screenshot not saved: Screenshots/ --- Screenshot_2: the folder ", 0),
            0u)
      << warnings().back();
  // A press without a folder uses up no number: the counter stays at 1 and the store gets no
  // entry.
  EXPECT_EQ(index(), 1);
  EXPECT_FALSE(storedOnDisk().contains("ScreenshotIndex"));

  fs::remove(data_ / "Screenshots");
  pressL();
  EXPECT_EQ(fake_.asked.size(), 1u);
  EXPECT_TRUE(fs::is_directory(data_ / "Screenshots")) << "made again at the press";
  EXPECT_EQ(warnings().back(), "Screenshot saved: Screenshots/ --- Screenshot_2");
}

TEST_F(Shots, FoldersAreJoinedWithOneSeparatorAndAnEmptyPathIsTheDataFolder) {
  struct Case {
    const char* customPath;
    fs::path folder;
  } cases[] = {{"shots/today", data_ / "shots/today"}, {"shots/today/", data_ / "shots/today/"}, {"", data_}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.customPath);
    fs::remove(prefsPath_);
    fake_ = {};
    openWith({{"customPath", c.customPath}, {"imageName", "pic"}});
    pressL();
    ASSERT_EQ(fake_.asked.size(), 1u);
    EXPECT_EQ(fs::path(fake_.asked[0].path), fs::path(c.folder) / "pic2.png");
    EXPECT_EQ(warnings().back(), std::string("Screenshot saved: ") + c.customPath + " --- pic2");
    // The first two cases share a folder, so a picture left behind would push the second to pic3.
    // The last case writes straight into the data folder, where a leftover would spoil the count
    // below.
    fs::remove(fake_.asked[0].path);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(data_), fs::directory_iterator()), 2)
      << "only the store and the folder \"shots\"";
}

// The limit scales both sides alike. 2560 times 4 is 10240, which is cut to 8192, a factor of 0.8,
// so the height goes from 5760 to 4608.
TEST_F(Shots, ThePictureIsResolutionTimesTheScreenUpTo8192Wide) {
  struct Case {
    engine::ScreenSize screen;
    int resolution, width, height;
  } cases[] = {{{1920, 1080}, 1, 1920, 1080},
               {{1280, 720}, 3, 3840, 2160},
               {{2560, 1440}, 4, 8192, 4608},
               {{1920, 1080}, 4, 7680, 4320}};
  for (const Case& c : cases) {
    fake_ = {};
    fake_.screen = c.screen;
    openWith({{"resolution", c.resolution}});
    pressL();
    ASSERT_EQ(fake_.asked.size(), 1u);
    EXPECT_EQ(fake_.asked[0].width, c.width) << c.screen.width << " x " << c.resolution;
    EXPECT_EQ(fake_.asked[0].height, c.height) << c.screen.width << " x " << c.resolution;
  }
}

TEST_F(Shots, QuittingStoresTheCounterForTheNextRun) {
  storeIndex(7);
  openWith();
  pressL();
  pressL();
  engine_->quit();
  EXPECT_EQ(storedOnDisk()["ScreenshotIndex"], 9);
  openWith();
  EXPECT_EQ(index(), 9);
}

TEST_F(Shots, FlyKeysMoveAlongTheObjectsOwnAxes) {
  // The rig is turned a quarter about z: its own x axis points along world y.
  struct Case {
    // Opposite keys are not treated alike: w and s cancel out, while a wins over d. lshift
    // multiplies the forward and backward move by four and leaves the sideways one alone, as w, d
    // and lshift together show.
    std::vector<const char*> keys;
    bool controlable;
    engine::Vec3 moved;  // in world units, after one frame with d = 0.1
  } cases[] = {
      {{"w"}, true, {0, 0, 0.1f}},
      {{"w", "lshift"}, true, {0, 0, 0.4f}},
      {{"s"}, true, {0, 0, -0.1f}},
      {{"s", "lshift"}, true, {0, 0, -0.4f}},
      {{"w", "s"}, true, {0, 0, 0}},
      {{"a"}, true, {0, -0.1f, 0}},
      {{"d"}, true, {0, 0.1f, 0}},
      {{"a", "d"}, true, {0, -0.1f, 0}},
      {{"w", "d", "lshift"}, true, {0, 0.1f, 0.4f}},
      {{"w", "a", "lshift"}, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    openWith({{"controlable", c.controlable}, {"moveSpeed", 6}}, {0, 0, 90});
    // Read after the frame openWith runs, so the difference covers one frame: 6 units a second for
    // a sixtieth of a second is 0.1.
    engine::Vec3 before = engine_->find("Rig")->position();
    // The keys are never released, so each case relies on openWith starting with none held.
    for (const char* k : c.keys) send({{"cmd", "key"}, {"key", k}, {"action", "down"}});
    step();
    engine::Vec3 moved = engine_->find("Rig")->position() - before;
    std::string keys;
    for (const char* k : c.keys) keys += std::string(k) + " ";
    EXPECT_NEAR(moved.x, c.moved.x, 1e-5) << keys;
    EXPECT_NEAR(moved.y, c.moved.y, 1e-5) << keys;
    EXPECT_NEAR(moved.z, c.moved.z, 1e-5) << keys;
  }
}

TEST_F(Shots, DriverReportsTheSettingsAndTheCounter) {
  storeIndex(3);
  openWith({{"imageName", "menu_"}});
  json c = component("Rig", "TakeScreenshot");
  EXPECT_EQ(c["controlable"], false);
  EXPECT_EQ(c["moveSpeed"], 1.0);
  EXPECT_EQ(c["resolution"], 3);
  EXPECT_EQ(c["imageName"], "menu_");
  EXPECT_EQ(c["customPath"], "Screenshots/");
  EXPECT_EQ(c["resetIndex"], false);
  EXPECT_EQ(c["index"], 3);
}

TEST_F(Shots, WithTheStoreInMemoryNothingIsWritten) {
  // An empty path keeps the preferences in memory, and with no data folder there is nowhere to put
  // a picture. It has to be cleared before openWith.
  prefsPath_.clear();
  openWith();
  pressL();
  EXPECT_TRUE(fake_.asked.empty());
  EXPECT_EQ(
      warnings().back(),
      "Screenshot not saved: Screenshots/ --- Screenshot_2: this run keeps no files (its preferences are in "
      "memory)");
  EXPECT_FALSE(fs::exists("Screenshots"));
}

// customPath may hold several folders but must stay inside the data folder: a/../../b goes down
// one and up two, so it ends outside. imageName is a single name, so both kinds of slash are
// refused. The resolutions 0 and 5 lie just outside 1 to 4.
TEST(ShotSettings, UnsafeSettingsFailTheLoadAndMakeNothing) {
  struct Case {
    const char* field;
    json value;
  } cases[] = {
      {"customPath", "/tmp/shots"},
      {"customPath", "../shots"},
      {"customPath", "a/../../b"},
      {"customPath", "a\\b"},
      {"customPath", "a\nb"},
      {"imageName", "a/b"},
      {"imageName", "a\\b"},
      {"imageName", ".."},
      {"imageName", "a\tb"},
      {"imageName", std::string(65, 'x')},
      {"resolution", 0},
      {"resolution", 5},
  };
  for (const Case& c : cases) {
    testing_support::SceneFolder folder;
    fs::path data = fs::path(folder.path()) / "data";
    folder.addScene(
        "Bad", {{"objects",
                 {{{"name", "Rig"}, {"components", {{{"type", "TakeScreenshot"}, {c.field, c.value}}}}}}}});
    auto e = testing_support::makeEngine(folder);
    fs::create_directories(data);
    e->prefs().open((data / "prefs.json").string(), &e->log());
    std::string err = e->openScene("Bad");
    EXPECT_NE(err.find("object \"Rig\": field \"TakeScreenshot." + std::string(c.field) + "\""),
              std::string::npos)
        << c.value.dump() << ": " << err;
    EXPECT_TRUE(fs::is_empty(data)) << c.value.dump();
    EXPECT_FALSE(fs::exists("/tmp/shots")) << c.value.dump();
  }
}

}  // namespace
