// The PNG writer shared by screenshots: the picture read back exactly, a
// file that only ever appears complete, and the paths it refuses.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/render/png_file.h"
#include "tests/render/display.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;

// A picture with flat areas, gradients and noise, so every kind of row is met.
struct Pattern {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Pattern(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The fixed seed and unsigned wrap-around at 2^32 give the same noise on every run. The
        // value advances at each pixel, drawn or not.
        noise = noise * 1664525u + 1013904223u;
        // Integer division cuts each row into thirds. At width 7, columns 0 and 1 are flat, 2 and
        // 3 a gradient, 4 to 6 noise; at width 1 both borders are 0, so the one pixel is noise.
        std::uint32_t rgb = x < w / 3       ? 0x336699u
                            : x < 2 * w / 3 ? (static_cast<std::uint32_t>(x * 255 / w) << 16) |
                                                  (static_cast<std::uint32_t>(y * 255 / h) << 8)
                                            : noise >> 8;
        pixels[static_cast<std::size_t>(y) * w + x] = 0xff000000u | rgb;
      }
  }
  // The rows point into pixels, so the Pattern has to outlive their use. The last value is the row
  // length in bytes.
  engine::PixelRows rows() const { return {pixels.data(), width, height, width * 4}; }
  render_test::Picture::Rgb at(int x, int y) const {
    std::uint32_t v = pixels[static_cast<std::size_t>(y) * width + x];
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
  }
};

// Sorted because directory_iterator promises no order and the tests compare with literal lists.
// Folders are listed too.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string textOf(const fs::path& path) {
  std::ifstream in(path);
  std::string s;
  std::getline(in, s);
  return s;
}

class PngFile : public ::testing::Test {
 protected:
  PngFile() { fs::create_directory(dir()); }
  fs::path dir() const { return fs::path(folder_.path()) / "out"; }
  testing_support::SceneFolder folder_;
};

TEST_F(PngFile, ReadsBackPixelForPixelAtEveryShape) {
  // The four sizes share one file name, so from the second on the write also has to replace an
  // earlier picture in the default mode.
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {333, 517}, {1920, 1080}}) {
    Pattern p(w, h);
    fs::path out = dir() / "p.png";
    ASSERT_EQ(engine::writePng(out.string(), p.rows()), "");
    render_test::Picture back(out.string());
    ASSERT_TRUE(back.ok()) << w << "x" << h;
    ASSERT_EQ(back.width(), w);
    ASSERT_EQ(back.height(), h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) wrong += render_test::distance(back.at(x, y), p.at(x, y)) != 0;
    EXPECT_EQ(wrong, 0) << w << "x" << h;
  }
  EXPECT_EQ(filesIn(dir()), std::vector<std::string>{"p.png"}) << "no temporary file is left";
}

TEST_F(PngFile, NeverModeKeepsWhatIsThereAndReplaceModeReplacesIt) {
  Pattern p(16, 16);
  fs::path out = dir() / "shot.png";
  std::ofstream(out) << "earlier";
  std::string err = engine::writePng(out.string(), p.rows(), engine::Overwrite::Never);
  EXPECT_NE(err.find("already exists"), std::string::npos) << err;
  EXPECT_EQ(textOf(out), "earlier");
  // A folder holding the name counts as taken too, and must still be there in the last listing.
  fs::create_directory(dir() / "taken.png");
  EXPECT_NE(engine::writePng((dir() / "taken.png").string(), p.rows(), engine::Overwrite::Never), "");

  EXPECT_EQ(engine::writePng(out.string(), p.rows(), engine::Overwrite::Replace), "");
  EXPECT_TRUE(render_test::Picture(out.string()).ok());
  EXPECT_EQ(engine::writePng((dir() / "new.png").string(), p.rows(), engine::Overwrite::Never), "");
  EXPECT_EQ(filesIn(dir()), (std::vector<std::string>{"new.png", "shot.png", "taken.png"}));
}

TEST_F(PngFile, RefusesPathsThatCannotHoldAPicture) {
  Pattern p(8, 8);
  fs::create_directory(dir() / "folder");
  // The NUL is added as a std::string because a literal would end at it. Cut there, the path would
  // name a file "a" in an existing folder, and the listing at the end would show it.
  struct Case {
    std::string path, says;
  } cases[] = {
      {"", "no file is named"},
      {(dir() / "a").string() + std::string(1, '\0') + "b.png", "NUL"},
      {(dir() / "folder").string(), "is a folder"},
      {"/dev/null", "device"},
      {"/dev/full", "device"},
      {(dir() / "missing" / "x.png").string(), "no folder"},
  };
  for (const Case& c : cases) {
    std::string err = engine::writePng(c.path, p.rows());
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(engine::checkPicturePath(c.path).empty(), false);
  }
  EXPECT_EQ(filesIn(dir()), std::vector<std::string>{"folder"});
}

// Past a file-size limit the write fails and says why; no file appears and
// one already at the target stays whole.
TEST_F(PngFile, AFailedWriteLeavesNoFileAndTheOldOneWhole) {
  fs::path fresh = dir() / "fresh.png", old = dir() / "old.png";
  std::ofstream(old) << "the earlier picture";
  // The limit applies to a whole process, so a child takes it on and the test's own process can
  // still write. Failed expectations in the child would not reach this process, hence the exit
  // code.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process at the limit. Ignored, it lets the write fail with
    // EFBIG, whose text is "File too large".
    std::signal(SIGXFSZ, SIG_IGN);
    // 4096 bytes is far too little: the noise third alone is 640 x 1080 pixels, about 2 MB of
    // colour that hardly compresses.
    rlimit limit{4096, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    Pattern p(1920, 1080);
    std::string a = engine::writePng(fresh.string(), p.rows(), engine::Overwrite::Never);
    std::string b = engine::writePng(old.string(), p.rows(), engine::Overwrite::Replace);
    bool said =
        a.find("File too large") != std::string::npos && b.find("File too large") != std::string::npos;
    // _exit ends the child here, without returning into gtest or flushing output buffers copied
    // from the parent.
    _exit(said ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the writer did not report the file-size limit";
  EXPECT_EQ(filesIn(dir()), std::vector<std::string>{"old.png"});
  EXPECT_EQ(textOf(old), "the earlier picture");
}

}  // namespace
