// Driver lines an attacker or a broken tool might send: any bytes, any
// numbers. Each gets one reply that is valid JSON, and nothing runs away.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/utf8.h"
#include "platform/driver/driver.h"
#include "platform/services/services.h"
#include "tests/support/scene_folder.h"

namespace {

using nlohmann::json;
using testing_support::SceneFolder;

// Feeds a driver malformed bytes and out-of-range numbers, and checks that each refusal is
// well-formed JSON and leaves the engine where it was. Every test gets its own engine and driver
// from SetUp. Byte-level tests go through run, which uses the driver's stream loop and so covers
// line splitting and the written reply text, while the number tests call handle directly and read
// its result. The engine's frame count, prefs and trace carry over from one command to the next
// within a test, so the order of the commands matters there.
class HostileLines : public ::testing::Test {
 protected:
  void SetUp() override {
    // The object is named Probe so that the "call" line in the range test has a target by that
    // name.
    engine_ = testing_support::openObjects(folder_, "H", {json{{"name", "Probe"}}});
    driver_ = std::make_unique<engine::Driver>(*engine_);
  }

  // Each line through the driver's own loop: the replies as parsed JSON.
  std::vector<json> run(const std::vector<std::string>& lines) {
    std::string input;
    for (auto& l : lines) input += l + "\n";
    std::istringstream in(input);
    std::ostringstream out;
    driver_->run(in, out);
    std::vector<json> replies;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) {
      // Checked on the raw text, before parsing, since the bytes written are what a client
      // receives.
      EXPECT_TRUE(engine::isValidUtf8(line)) << line;
      // With exceptions off, a malformed reply becomes a discarded value, which later fails the
      // is_object check instead of throwing out of the helper.
      replies.push_back(json::parse(line, nullptr, false));
    }
    return replies;
  }

  // Members are destroyed in reverse order: the driver goes before the engine it was built on, and
  // the folder last.
  SceneFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Driver> driver_;
};

TEST_F(HostileLines, InvalidUtf8GetsOneRefusalThatIsItselfValid) {
  // The 79 letters put \xc3 at byte 80 and \xa9 at byte 81, so a cut after 80 bytes would split
  // the character. This line is valid UTF-8 and is refused for not being a command.
  const std::string cut79 = std::string(79, 'a') + "\xc3\xa9 tail";  // a character across the quote's end
  const std::vector<std::string> lines = {
      "\xff",
      "{\"cmd\": \"st\xc3\"}",
      "{\"cmd\": \"step\", \"frames\": 1}\xfe",
      cut79,
      "\xed\xa0\x80",      // a surrogate
      "\xc0\xaf",          // an overlong slash
      "\xf4\x90\x80\x80",  // past U+10FFFF
  };
  std::vector<json> replies = run(lines);
  ASSERT_EQ(replies.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(replies[i].is_object());
    EXPECT_EQ(replies[i]["ok"], false);
    // Still frame 0 after the third line too, whose step command is complete before the stray
    // byte.
    EXPECT_EQ(replies[i]["frame"], 0);
  }
  EXPECT_NE(replies[0]["error"].get<std::string>().find("not valid UTF-8"), std::string::npos);
  EXPECT_NE(replies[0]["error"].get<std::string>().find("\\xff"), std::string::npos);  // quoted, escaped
  // The valid line is quoted up to a whole character.
  EXPECT_NE(replies[3]["error"].get<std::string>().find(std::string(79, 'a')), std::string::npos);
  // The split character is dropped whole, so not even its lead byte may appear.
  EXPECT_EQ(replies[3]["error"].get<std::string>().find("\xc3"), std::string::npos);
}

TEST_F(HostileLines, NumbersOutOfRangeAreRefusedNamingTheField) {
  struct Case {
    std::string line;
    const char* field;
  };
  // The numbers arrive in different JSON forms: 1e20 parses as a double, 18446744073709551615 as
  // an unsigned 64-bit integer, and -2147483649 is one below the 32-bit minimum. A drag's bad
  // point is reported under "x", not "from".
  const std::vector<Case> cases = {
      {R"({"cmd": "step", "frames": 1000000000})", "\"frames\""},
      {R"({"cmd": "step", "frames": 1e20})", "\"frames\""},
      {R"({"cmd": "step", "frames": 18446744073709551615})", "\"frames\""},
      {R"({"cmd": "step", "frames": 1.7e308})", "\"frames\""},
      {R"({"cmd": "run", "seconds": 1e9})", "\"seconds\""},
      {R"({"cmd": "run", "seconds": -1.7e308})", "\"seconds\""},
      {R"({"cmd": "until", "scene": "X", "timeout": 1e12})", "\"timeout\""},
      {R"({"cmd": "drag", "from": [0, 0], "to": [1, 1], "frames": 100000000})", "\"frames\""},
      {R"({"cmd": "drag", "from": [0, 0], "to": [1, 1], "frames": 3e9})", "\"frames\""},
      {R"({"cmd": "drag", "from": [1e7, 0], "to": [1, 1]})", "\"x\""},
      {R"({"cmd": "tap", "x": 1e300, "y": 0})", "\"x\""},
      {R"({"cmd": "tap", "x": 100001, "y": 0})", "\"x\""},  // past the physics bounds
      {R"({"cmd": "tap", "x": 0, "y": -1e39})", "\"y\""},
      {R"({"cmd": "pointer", "action": "down", "x": 3000000, "y": 0, "space": "screen"})", "\"x\""},
      {R"({"cmd": "touch", "id": 1e10, "phase": "began", "x": 0, "y": 0})", "\"id\""},
      {R"({"cmd": "call", "name": "Probe", "op": "X", "arg": 3000000000})", "\"arg\""},
      {R"({"cmd": "setpref", "key": "a", "value": 18446744073709551615})", "\"value\""},
      {R"({"cmd": "setpref", "key": "a", "value": -2147483649})", "\"value\""},
      {R"({"cmd": "trace", "since": 1.5})", "\"since\""},
      {R"({"cmd": "trace", "since": 1e300})", "\"since\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    json r = driver_->handle(c.line);
    EXPECT_EQ(r["ok"], false);
    ASSERT_TRUE(r["error"].is_string());
    EXPECT_NE(r["error"].get<std::string>().find(c.field), std::string::npos) << r["error"];
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(r["error"].get<std::string>().rfind("field", 0), 0u) << r["error"];  // not a parse error
    // One engine serves all the cases, so a single refused line that stepped frames would show
    // here and in every later case.
    EXPECT_EQ(r["frame"], 0);
    EXPECT_TRUE(r["time"].is_number());
  }
  // Has to come before the accepted setpref below, which stores a value under the same key.
  EXPECT_TRUE(engine_->prefs().values().empty());

  // The edges of the ranges are accepted.
  EXPECT_EQ(driver_->handle(R"({"cmd": "step", "frames": 2.0})")["frame"], 2);
  EXPECT_EQ(driver_->handle(R"({"cmd": "setpref", "key": "a", "value": -2147483648})")["ok"], true);
  EXPECT_EQ(engine_->prefs().get("a"), INT32_MIN);
  EXPECT_EQ(driver_->handle(R"({"cmd": "tap", "x": 100000, "y": -100000})")["ok"], true);
  json drag = driver_->handle(R"({"cmd": "drag", "from": [0, 0], "to": [1, 1], "frames": 3})");
  // The sum follows the accepted commands: 2 frames stepped, 2 for the tap, then 3 for the drag
  // plus 2 more. The setpref adds none.
  EXPECT_EQ(drag["frame"], 2 + 2 + 3 + 2);
}

TEST_F(HostileLines, ARefusedAddressCutInsideACharacterKeepsTheTraceValid) {
  // The warning quotes the first 200 bytes: here they end inside "é".
  std::string address = "https://example.com/" + std::string(179, 'a') + "\xc3\xa9\xc3\xa9 b";
  ASSERT_EQ(address.substr(0, 200).back(), '\xc3');
  EXPECT_FALSE(engine_->system<engine::Services>()->openUrl(address));
  std::vector<json> replies = run({R"({"cmd": "trace"})"});
  ASSERT_EQ(replies.size(), 1u);
  ASSERT_EQ(replies[0]["ok"], true) << replies[0];
  // Without this flag the loop would pass when no warning was logged at all.
  bool warned = false;
  for (auto& l : replies[0]["lines"])
    if (l["event"] == "warning") {
      warned = true;
      EXPECT_TRUE(engine::isValidUtf8(l["text"].get<std::string>()));
      EXPECT_NE(l["text"].get<std::string>().find(std::string(179, 'a')), std::string::npos);
    }
  EXPECT_TRUE(warned);
}

TEST_F(HostileLines, TraceTextOfAnyBytesIsMadeValid) {
  engine_->log().info("half \xe2\x82");  // a log line from a behaviour, cut short
  engine_->log().record("probe", {{"name", "\xff\xfe"}, {"list", {"ok", "\x80"}}});
  std::vector<json> replies = run({R"({"cmd": "trace"})"});
  ASSERT_EQ(replies.size(), 1u);
  const json& lines = replies[0]["lines"];
  // Guards the size() - 2 index below, which would wrap round on a shorter list.
  ASSERT_GE(lines.size(), 2u);
  // The info line and the record were logged last, in that order, so they are the final two
  // entries. Each stray byte becomes four visible characters, such as \xe2.
  EXPECT_EQ(lines[lines.size() - 2]["text"], "half \\xe2\\x82");
  EXPECT_EQ(lines.back()["name"], "\\xff\\xfe");
  // Strings nested in a list are escaped as well, and the valid "ok" beside the bad one is
  // unchanged.
  EXPECT_EQ(lines.back()["list"], json({"ok", "\\x80"}));
}

}  // namespace
