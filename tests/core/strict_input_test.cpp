// Input from outside held to what it claims: number flags in plain decimal,
// driver lines of at most 1 MB in bounded memory, and a quit that tells
// when the store could not be saved.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scene_folder.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::SceneFolder;
using testing_support::slurp;

const std::string kFixtures = BIRYANI_SOURCE_DIR "/tests/fixtures/engine";

int run(const std::string& flags, const std::string& input, std::string& out, std::string& err) {
  return testing_support::runGame(flags, input, out, err, 120);
}

std::vector<json> replies(const std::string& out) { return testing_support::replyLines(out); }

TEST(StrictInput, EveryLaxFormOfANumberFlagExitsTwoNamingFlagAndValue) {
  SceneFolder tmp;
  const std::string base =
      "--headless --driver --scenes " + kFixtures + " --scene Probe --prefs " + tmp.path() + "/p.json";
  const std::vector<std::pair<std::string, std::string>> lax = {
      {"--seed", "0x10"},   {"--seed", "1e3"},   {"--seed", " 1"},     {"--seed", "+1"},
      {"--seed", "1 "},     {"--seed", "-1"},    {"--seed", "1.0"},    {"--seed", "4294967296"},
      {"--seed", "０"},     {"--seed", ""},      {"--dt", " 0.5"},     {"--dt", "0x1p-4"},
      {"--dt", "1e-2"},     {"--dt", "+0.5"},    {"--dt", "0.5s"},     {"--dt", "nan"},
      {"--dt", "inf"},      {"--dt", "0.5.1"},   {"--seconds", "1e3"}, {"--seconds", " 2"},
      {"--monkey", "0x10"}, {"--monkey", "1E2"},
  };
  for (auto& [flag, value] : lax) {
    SCOPED_TRACE(flag + " '" + value + "'");
    std::string out, err;
    EXPECT_EQ(run(base + " " + flag + " '" + value + "'", "{\"cmd\":\"quit\"}\n", out, err), 2);
    EXPECT_NE(err.find(flag), std::string::npos) << err;
    if (!value.empty()) {
      EXPECT_NE(err.find("\"" + value + "\""), std::string::npos) << err;
    }
    EXPECT_TRUE(out.empty()) << out;
  }
  // The plain forms still pass.
  for (const char* good :
       {"--seed 16", "--seed 0", "--seed 4294967295", "--dt 0.5", "--dt .5", "--dt 1", "--dt 0.0001"}) {
    SCOPED_TRACE(good);
    std::string out, err;
    EXPECT_EQ(run(base + " " + std::string(good), "{\"cmd\":\"quit\"}\n", out, err), 0) << err;
  }
}

std::int64_t peak(const json& stats) { return stats["peakResidentBytes"].get<std::int64_t>(); }

// Lines of 2 MB and 32 MB: each refused at the cap with one reply, the rest
// skipped, in memory that does not grow with the line; the next line is read.
TEST(StrictInput, ALineOverOneMegabyteIsRefusedInBoundedMemory) {
  SceneFolder tmp;
  std::string input = "{\"cmd\":\"stats\"}\n";
  for (std::size_t megabytes : {2, 32}) {
    input += "{\"cmd\":\"step\",\"pad\":\"" + std::string(megabytes << 20, 'x') + "\"}\n";
    input += "{\"cmd\":\"step\"}\n{\"cmd\":\"stats\"}\n";
  }
  input += "{\"cmd\":\"step\",\"pad\":\"" + std::string((1 << 20) - 30, 'y') + "\"}\n";  // just under: read
  std::string out, err;
  ASSERT_EQ(
      run("--headless --driver --scenes " + kFixtures + " --scene Probe --prefs " + tmp.path() + "/p.json",
          input, out, err),
      0)
      << err;
  auto r = replies(out);
  ASSERT_EQ(r.size(), 8u) << out.substr(0, 2000);
  for (int i : {1, 4}) {
    EXPECT_EQ(r[i]["ok"], false) << r[i];
    EXPECT_EQ(r[i]["error"], "a line longer than 1048576 bytes is refused; the rest of it is skipped");
    EXPECT_EQ(r[i + 1]["ok"], true) << "the next line is read";
  }
  EXPECT_EQ(r[7]["ok"], true) << "a line within the cap is a command like any";
  EXPECT_EQ(r[7]["frame"], 3);
  // A 1 MB line fits once in memory (with its copy while it grows); the
  // lines themselves are 2 and 32 times that.
  // Under AddressSanitizer each block carries red zones and freed ones wait
  // in quarantine, so the same reading holds about three times the bytes:
  // still far below the 32 MB line.
  constexpr std::int64_t kAllowed = kSanitized ? 10 << 20 : 3 << 20;
  std::int64_t start = peak(r[0]);
  EXPECT_LT(peak(r[3]) - start, kAllowed) << "after 2 MB: " << r[3];
  EXPECT_LT(peak(r[6]) - start, kAllowed) << "after 32 MB: " << r[6];
}

TEST(StrictInput, AfterAFailedSavePrefsShowsTheDiskAndQuitExitsThree) {
  SceneFolder tmp;
  std::ofstream(tmp.path() + "/blocker") << "a file where the folder should be";
  std::string path = tmp.path() + "/blocker/prefs.json";
  std::string out, err;
  int code =
      run("--headless --driver --scenes " + kFixtures + " --scene Probe --prefs " + path,
          "{\"cmd\":\"setpref\",\"key\":\"level\",\"value\":3}\n{\"cmd\":\"prefs\"}\n{\"cmd\":\"quit\"}\n",
          out, err);
  auto r = replies(out);
  ASSERT_EQ(r.size(), 3u) << out;
  EXPECT_EQ(r[0]["ok"], false);
  EXPECT_EQ(r[1]["values"], json::object()) << r[1];
  EXPECT_EQ(r[1]["pending"], json({"level"})) << r[1];
  EXPECT_NE(r[1]["saveError"].get<std::string>().find("Not a directory"), std::string::npos) << r[1];
  EXPECT_EQ(r[2]["ok"], false) << r[2];
  EXPECT_NE(
      r[2]["error"].get<std::string>().find("quit, but the preferences could not be saved: Not a directory"),
      std::string::npos)
      << r[2];
  EXPECT_EQ(code, 3);

  // The end of the input is a quit too.
  EXPECT_EQ(run("--headless --driver --scenes " + kFixtures + " --scene Probe --prefs " + path,
                "{\"cmd\":\"setpref\",\"key\":\"level\",\"value\":3}\n", out, err),
            3);
  // A good store quits with 0 and its reply lists nothing pending.
  EXPECT_EQ(
      run("--headless --driver --scenes " + kFixtures + " --scene Probe --prefs " + tmp.path() + "/p.json",
          "{\"cmd\":\"setpref\",\"key\":\"level\",\"value\":3}\n{\"cmd\":\"prefs\"}\n{\"cmd\":\"quit\"}\n",
          out, err),
      0);
  r = replies(out);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1]["values"], json({{"level", 3}}));
  EXPECT_EQ(r[1]["pending"], json::array());
  EXPECT_EQ(r[2]["ok"], true);
}

}  // namespace
