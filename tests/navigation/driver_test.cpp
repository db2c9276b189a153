// The game run as a program: the biryani binary, headless, driven over its
// standard input, with the game's state commands and the menu walk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/scene_folder.h"

using nlohmann::json;

namespace {

// Runs the binary on the game's scenes with the given commands; one reply a line.
std::vector<json> drive(const std::vector<json>& commands, const std::string& flags = "") {
  // All commands go in as one block, one JSON object a line, so a later command cannot depend on
  // an earlier reply.
  std::string input;
  for (const json& c : commands) input += c.dump() + "\n";
  // One file a test process: runs in parallel share the temporary folder.
  std::string prefs = ::testing::TempDir() + "/nav-driver-prefs-" + std::to_string(::getpid()) + ".json";
  // A file left under the same name would carry an earlier choice about the notice, and the run
  // would no longer be a first start. It also gives a second call in one process a fresh start.
  std::remove(prefs.c_str());
  std::string out;
  int code = testing_support::runBiryani("--headless --driver --prefs " + prefs + " " + flags, input, out);
  EXPECT_EQ(code, 0);
  std::vector<json> replies;
  std::istringstream lines(out);
  // With exceptions off, a line that is not JSON becomes a discarded value. It still counts as a
  // reply, so the positions of the later ones hold.
  for (std::string line; std::getline(lines, line);) replies.push_back(json::parse(line, nullptr, false));
  // A function that returns a value cannot use ASSERT, so a wrong count is only recorded here.
  // Callers assert the size themselves before they index.
  EXPECT_EQ(replies.size(), commands.size()) << out;
  return replies;
}

// Copies the matching lines in trace order, so an index into the result is the order in which
// those events happened.
std::vector<json> traceOf(const json& traceReply, const std::string& event) {
  std::vector<json> out;
  for (const json& line : traceReply["lines"])
    if (line["event"] == event) out.push_back(line);
  return out;
}

}  // namespace

TEST(GameDriver, FreshStartPlayAndTheExitDialog) {
  auto r = drive({
      {{"cmd", "state"}},
      {{"cmd", "until"}, {"scene", "MainMenu"}},
      {{"cmd", "step"}, {"frames", 2}},
      {{"cmd", "click"}, {"name", "accept"}},
      {{"cmd", "run"}, {"seconds", 0.5}},
      {{"cmd", "key"}, {"key", "back"}, {"action", "down"}},
      {{"cmd", "step"}},
      {{"cmd", "key"}, {"key", "back"}, {"action", "up"}},
      {{"cmd", "run"}, {"seconds", 0.6}},
      {{"cmd", "object"}, {"name", "ExitDialog"}},
      {{"cmd", "click"}, {"name", "close"}},
      {{"cmd", "run"}, {"seconds", 0.6}},
      {{"cmd", "object"}, {"name", "ExitDialog"}},
      {{"cmd", "click"}, {"name", "play"}},
      {{"cmd", "run"}, {"seconds", 0.2}},
      {{"cmd", "state"}},
      {{"cmd", "until"}, {"scene", "Selection_br"}},
      {{"cmd", "trace"}},
      {{"cmd", "quit"}},
  });
  // The indexes below are positions in the command list: 9 and 12 are the two looks at the dialog,
  // 15 the state after play, 17 the trace.
  ASSERT_EQ(r.size(), 19u);
  for (const json& reply : r) EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
  // Null means unset, which the state command keeps apart from an empty text.
  EXPECT_EQ(r[0]["Scene_name"], nullptr);
  EXPECT_EQ(r[0]["scene"], "Startup");
  // 3.2 s is 192 frames and one more is added. The tolerance is half a frame, so only frame 193
  // passes.
  EXPECT_NEAR(r[1]["time"].get<double>(), 3.2 + 1.0 / 60, 1.0 / 120);  // the bar fills from the first frame
  EXPECT_EQ(r[9]["position"][0], 0.0);
  // The dialog rests at x = 0 when shown and at x = -10 when put away, so this shows that close
  // slid it out again.
  EXPECT_EQ(r[12]["position"][0], -10.0);
  EXPECT_EQ(r[15]["Scene_name"], "Selection_br");

  const json& trace = r[17];
  auto requests = traceOf(trace, "scene-request");
  // The first request belongs to the way from Startup to the menu, so the checks on play begin at
  // index 1.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1]["scene"], "Loading_br");
  EXPECT_EQ(requests[2]["scene"], "Selection_br");
  // Loading_br is asked for 0.8 s after the press, so taking that off gives the moment of the
  // press. The next line then holds when the two requests lie 3.8 s and one frame apart, to within
  // half a frame.
  double played = requests[1]["t"].get<double>() - 0.8;
  EXPECT_NEAR(requests[2]["t"].get<double>() - played, 0.8 + 3.8 + 1.0 / 60, 1.0 / 120);
  int interstitials = 0;
  for (const json& ad : traceOf(trace, "ad")) interstitials += ad["kind"] == "interstitial";
  EXPECT_EQ(interstitials, 0);
}

TEST(GameDriver, StateCommandsSetAndUnsetTheSharedState) {
  auto r = drive(
      {
          {{"cmd", "setstate"}, {"field", "Scene_name"}, {"value", "Home"}},
          {{"cmd", "setstate"}, {"field", "pato"}, {"value", "Aloo"}},
          {{"cmd", "setstate"}, {"field", "cut"}, {"value", 22}},
          {{"cmd", "setstate"}, {"field", "check"}, {"value", true}},
          {{"cmd", "setstate"}, {"field", "b_isRateCall"}, {"value", true}},
          {{"cmd", "until"}, {"scene", "Selection_br"}},
          {{"cmd", "state"}},
          {{"cmd", "setstate"}, {"field", "pato"}, {"value", nullptr}},
          {{"cmd", "setstate"}, {"field", "Scene_name"}, {"value", ""}},
          // Refused, with the state left as it was.
          {{"cmd", "setstate"}, {"field", "cut"}, {"value", 1.5}},
          {{"cmd", "setstate"}, {"field", "cut"}, {"value", 4294967296LL}},
          {{"cmd", "setstate"}, {"field", "check"}, {"value", 1}},
          {{"cmd", "setstate"}, {"field", "cut"}, {"value", nullptr}},
          {{"cmd", "setstate"}, {"field", "Scene_name"}, {"value", 3}},
          {{"cmd", "setstate"}, {"field", "speed"}, {"value", 3}},
          {{"cmd", "setstate"}, {"value", 3}},
          {{"cmd", "setstate"}, {"field", "pato"}},
          {{"cmd", "state"}},
          {{"cmd", "quit"}},
      },
      "--scene Loading_br");
  // Replies 0 to 8 answer accepted commands, 9 to 16 refused ones, 17 is the state afterwards and
  // 18 the quit.
  ASSERT_EQ(r.size(), 19u);
  EXPECT_EQ(r[5]["scene"], "Selection_br");  // "Home" routes to the selection screen
  EXPECT_EQ(r[6]["Scene_name"], "Home");
  EXPECT_EQ(r[6]["pato"], "Aloo");
  EXPECT_EQ(r[6]["cut"], 22);
  EXPECT_EQ(r[6]["check"], true);
  EXPECT_EQ(r[6]["b_isRateCall"], true);
  EXPECT_EQ(r[7]["pato"], nullptr);
  EXPECT_EQ(r[8]["Scene_name"], "");  // the empty text is not unset
  // In order: a fraction, 2^32 (too big for 32 bits), a number for a flag, null for a number, a
  // number for a text, an unknown field, no field, and no value. A missing value is thus refused,
  // while an explicit null unsets pato.
  for (std::size_t i = 9; i <= 16; ++i) {
    EXPECT_FALSE(r[i]["ok"].get<bool>()) << i;
    EXPECT_FALSE(r[i]["error"].get<std::string>().empty()) << i;
  }
  // 22 and true date from before the refused commands, and the empty text from reply 8, the last
  // accepted change.
  EXPECT_EQ(r[17]["cut"], 22);
  EXPECT_EQ(r[17]["check"], true);
  EXPECT_EQ(r[17]["Scene_name"], "");
}

// The privacy notice across runs of the game on one preference file: it asks
// on the first start only, once accepted.
TEST(GameRestart, TheNoticeAsksUntilAcceptedAndNotAgainAfterARestart) {
  // Unlike in drive, the file must outlive each run, because it is what carries the choice over.
  // It is removed only before the first run and after the last.
  std::string prefs = ::testing::TempDir() + "/nav-notice-prefs-" + std::to_string(::getpid()) + ".json";
  std::remove(prefs.c_str());
  // One whole run of the program. It returns whether the notice was showing before any click on
  // accept, so a run that accepts still reports true.
  auto run = [&](bool accept) {
    std::string input = json{{"cmd", "until"}, {"scene", "MainMenu"}}.dump() + "\n" +
                        json{{"cmd", "step"}, {"frames", 2}}.dump() + "\n" +
                        json{{"cmd", "object"}, {"name", "PrivacyPanel"}}.dump() + "\n";
    if (accept)
      input += json{{"cmd", "click"}, {"name", "accept"}}.dump() + "\n" +
               json{{"cmd", "run"}, {"seconds", 0.5}}.dump() + "\n";
    input += json{{"cmd", "quit"}}.dump() + "\n";
    std::string out;
    EXPECT_EQ(testing_support::runBiryani("--headless --driver --prefs " + prefs, input, out), 0);
    std::istringstream lines(out);
    std::vector<json> replies;
    for (std::string line; std::getline(lines, line);) replies.push_back(json::parse(line, nullptr, false));
    // Reply 2 is the look at PrivacyPanel. Too few replies give false, the same as a hidden
    // notice, so it is the exit code check above that tells a failed run apart.
    return replies.size() > 2 ? replies[2].value("activeInHierarchy", false) : false;
  };
  EXPECT_TRUE(run(false));  // a first start asks
  EXPECT_TRUE(run(true));   // not answered: it asks again, and now it is accepted
  // Asked twice, to show that reading the stored choice at one start does not use it up for the
  // next.
  EXPECT_FALSE(run(false));
  EXPECT_FALSE(run(false));
  std::remove(prefs.c_str());
}
