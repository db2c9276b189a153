// The whole cooking flow, each variant in a fresh game process with a fresh
// preference file, from the start-up screen to the end of "Eating" and home,
// by real input only; what a player sees is checked on the way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/flow/flow_player.h"
#include "tests/support/child_process.h"

using nlohmann::json;

namespace {

class CookingFlow : public ::testing::TestWithParam<const char*> {};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The scenes in the order they started, and what happened in each visit.
struct Visit {
  std::string scene;
  std::vector<json> lines;
};
std::vector<Visit> visits(const std::vector<json>& trace) {
  std::vector<Visit> out;
  for (const json& line : trace) {
    if (line["event"] == "scene-start") out.push_back({line["scene"], {}});
    if (!out.empty()) out.back().lines.push_back(line);
  }
  return out;
}

int countIn(const Visit& v, const std::string& event, const std::string& key, const std::string& value) {
  int n = 0;
  for (const json& line : v.lines)
    if (line["event"] == event && line.value(key, "") == value) ++n;
  return n;
}

}  // namespace

TEST_P(CookingFlow, FromTheStartUpScreenToHomeByRealInput) {
  const std::string variant = GetParam();
  const bool aloo = variant == "Aloo";
  std::string prefs = (std::filesystem::temp_directory_path() /
                       ("biryani-flow-" + variant + "-" + std::to_string(getpid()) + ".json"))
                          .string();
  std::remove(prefs.c_str());
  testing_support::Child game({BIRYANI_BINARY, "--headless", "--driver", "--prefs", prefs}, {});
  ASSERT_TRUE(game.running());
  // A game that hangs or dies answers this, and the player stops with it.
  const json gone = {{"ok", false}, {"error", "the game did not answer within 60 s or is gone"}};
  flow_test::FlowPlayer player([&](const json& c) { return game.send(c, 60000).value_or(gone); });
  flow_test::FlowReport report;
  try {
    report = player.play(variant);
  } catch (const flow_test::FlowError& e) {
    FAIL() << variant << ": " << e.what();
  }

  // The flow's scenes, with the loading scene between the steps.
  std::vector<Visit> seen = visits(player.trace());
  std::vector<std::string> order;
  for (const Visit& v : seen) order.push_back(v.scene);
  EXPECT_EQ(order,
            (std::vector<std::string>{"Startup", "MainMenu", "Loading_br", "Selection_br", "Loading_br",
                                      "cutting_br", "Loading_br", "Mixing", "Loading_br", "Boiling",
                                      "Loading_br", "Toping_br", "Eating", "Loading_br", "Selection_br"}));
  // Interstitials where the routing puts them: not on the way to the selection from the menu.
  std::vector<int> interstitials;
  for (const Visit& v : seen)
    if (v.scene == "Loading_br") interstitials.push_back(countIn(v, "ad", "kind", "interstitial"));
  EXPECT_EQ(interstitials, (std::vector<int>{0, 1, 1, 1, 1, 1}));
  // Asked for at every step, they show at a pace a player accepts: none in
  // the first minute of the run, then at most one in any two minutes.
  std::vector<double> shownAt;
  for (const json& line : player.trace())
    if (line["event"] == "ad" && line["kind"] == "interstitial" && line.value("shown", true))
      shownAt.push_back(line["t"].get<double>());
  std::printf("%s: a dish of %.1f game seconds showed %zu interstitials\n", variant.c_str(),
              report.gameSeconds, shownAt.size());
  EXPECT_LE(shownAt.size(), static_cast<std::size_t>(1 + std::max(0.0, report.gameSeconds - 60) / 120));
  for (std::size_t i = 0; i < shownAt.size(); ++i) {
    EXPECT_GE(shownAt[i], 60 - 1e-6);
    if (i > 0) {
      EXPECT_GE(shownAt[i] - shownAt[i - 1], 120 - 1e-6);
    }
  }

  // The variant's own steps: the potato is cut and fried for "Aloo" only, the chicken for the others.
  for (const Visit& v : seen) {
    if (v.scene == "cutting_br") {
      int strokes = 0;
      for (const json& line : v.lines)
        if (line["event"] == "log" && (line["text"] == "in pan" || line["text"] == "in tomato")) ++strokes;
      EXPECT_EQ(strokes, aloo ? 22 : 18);
    }
    if (v.scene == "Mixing") {
      EXPECT_EQ(countIn(v, "emitter", "object", "po_par"), aloo ? 1 : 0);
      EXPECT_EQ(countIn(v, "emitter", "object", "ch_par"), aloo ? 0 : 1);
    }
  }

  // The dish of the variant, the served choices carried into "Eating", and the meal.
  std::string dish = "art/serve_dish_" + lower(variant) + ".svg";
  EXPECT_EQ(report.dishAtServing, dish);
  EXPECT_EQ(report.dishAtEating, dish);
  const std::map<std::string, std::string> served = {
      {"plate", "art/plate_4.svg"}, {"sauce", "art/sauce_2.svg"}, {"juice", "art/juice_3.svg"}};
  EXPECT_EQ(report.servedAtServing, served);
  EXPECT_EQ(report.servedAtEating, served);
  EXPECT_TRUE(report.unlockedByVideo);
  EXPECT_GE(report.bites, 12);
  EXPECT_GE(report.bitesByTouch, 1);
  EXPECT_TRUE(report.juiceEmptied);
  EXPECT_FALSE(report.callOutShown) << "a first visit asks once and shows nothing";

  // Felt in the hand: every cut, every finished pour, every bite.
  for (const Visit& v : seen) {
    int strokes = countIn(v, "log", "text", "in pan") + countIn(v, "log", "text", "in tomato");
    EXPECT_EQ(countIn(v, "vibrate", "moment", "cut"), v.scene == "cutting_br" ? strokes : 0) << v.scene;
    EXPECT_EQ(countIn(v, "vibrate", "moment", "pour"), countIn(v, "emitter", "object", "pik")) << v.scene;
    EXPECT_EQ(countIn(v, "vibrate", "moment", "bite"), countIn(v, "log", "text", "eating ")) << v.scene;
  }
  int pours = 0;
  for (const Visit& v : seen) pours += countIn(v, "vibrate", "moment", "pour");
  EXPECT_GT(pours, 0);

  for (const json& line : player.trace()) EXPECT_NE(line["event"], "warning") << line.dump();
  EXPECT_TRUE(game.send({{"cmd", "quit"}}).value_or(gone).value("ok", false));
  EXPECT_EQ(game.wait(), 0);
  std::remove(prefs.c_str());
}

// A player who takes their time: a four-minute dish from a fresh store sees
// at most two full-screen adverts, and the game goes on past every capped one.
TEST(CookingFlowPace, AFourMinuteDishShowsAtMostTwoInterstitials) {
  std::string prefs =
      (std::filesystem::temp_directory_path() / ("biryani-flow-pace-" + std::to_string(getpid()) + ".json"))
          .string();
  std::remove(prefs.c_str());
  testing_support::Child game({BIRYANI_BINARY, "--headless", "--driver", "--prefs", prefs}, {});
  ASSERT_TRUE(game.running());
  const json gone = {{"ok", false}, {"error", "the game did not answer within 60 s or is gone"}};
  flow_test::FlowPlayer player([&](const json& c) { return game.send(c, 60000).value_or(gone); });
  player.setLinger(8);
  flow_test::FlowReport report;
  try {
    report = player.play("Lahore");
  } catch (const flow_test::FlowError& e) {
    FAIL() << e.what();
  }
  EXPECT_GE(report.gameSeconds, 240);
  int asked = 0, shown = 0;
  for (const json& line : player.trace())
    if (line["event"] == "ad" && line["kind"] == "interstitial") {
      ++asked;
      shown += line.value("shown", true);
    }
  std::printf("a dish of %.1f game seconds asked for %d interstitials and showed %d\n", report.gameSeconds,
              asked, shown);
  EXPECT_EQ(asked, 5);
  EXPECT_LE(shown, 2);
  EXPECT_GE(shown, 1);
  EXPECT_TRUE(game.send({{"cmd", "quit"}}).value_or(gone).value("ok", false));
  EXPECT_EQ(game.wait(), 0);
  std::remove(prefs.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, CookingFlow,
                         ::testing::Values("Mumbai", "Hyderabad", "Lucknow", "Lahore", "Karachi", "Aloo"));
