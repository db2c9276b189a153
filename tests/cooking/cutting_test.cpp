// The cutting board played through the driver: the knife dragged by mouse and
// finger onto the vegetables' slices, each stroke's timeline, the closing
// steps of every vegetable, and the way on to the mixing station.
#include <gtest/gtest.h>

#include "tests/cooking/cooking_support.h"

namespace {

using nlohmann::json;

constexpr double kDt = 1.0 / 60.0;
const engine::Vec3 kKnifeRest{0.727f, -1.758f, 0};

// What each stroke leaves behind: the slice hidden, the piece shown, the
// slice armed (-1: none) and the change of the knife's sorting order.
struct Stroke {
  int n;
  const char* vegetable;
  const char* slicePrefix;
  int hide, piece, arm, order;
};
const Stroke kStrokes[] = {
    {1, "potato", "potato", 4, 4, 3, 1}, {2, "potato", "potato", 3, 3, 2, 1},
    {3, "potato", "potato", 2, 2, 1, 1}, {4, "potato", "potato", 1, 1, 0, 1},
    {5, "onion", "on", 6, 0, 5, -1},     {6, "onion", "on", 5, 1, 4, -1},
    {7, "onion", "on", 4, 2, 3, -1},     {8, "onion", "on", 3, 3, 2, -1},
    {9, "onion", "on", 2, 2, 1, -1},     {10, "onion", "on", 1, 1, -1, 0},
    {11, "kira", "kr", 6, 0, 5, -1},     {12, "kira", "kr", 5, 1, 4, -1},
    {13, "kira", "kr", 4, 2, 3, -1},     {14, "kira", "kr", 3, 3, 2, -1},
    {15, "kira", "kr", 2, 4, 1, -1},     {16, "kira", "kr", 1, 5, -1, 0},
    {17, "tomato", "tm", 6, 0, 5, -1},   {18, "tomato", "tm", 5, 1, 4, -1},
    {19, "tomato", "tm", 4, 2, 3, -1},   {20, "tomato", "tm", 3, 3, 2, -1},
    {21, "tomato", "tm", 2, 2, 1, -1},   {22, "tomato", "tm", 1, 1, -1, 0},
};

std::string sliceName(const Stroke& s, int child) { return s.slicePrefix + std::to_string(child + 1); }
std::string pieceName(const Stroke& s, int child) {
  return std::string(s.vegetable) + "_piece" + std::to_string(child + 1);
}

engine::Vec3 vec(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

class Board : public cooking_test::Played {
 protected:
  // A fresh board for a variant (null: unset), its first vegetable on the board.
  void openBoard(const json& pato) {
    open("cutting_br");
    setState("pato", pato);
    run(1.6);
  }
  bool on(const std::string& name, const std::string& type) {
    return component(name, type)["enabled"].get<bool>();
  }
  int knifeOrder() { return component("knif", "SpriteRenderer")["order"].get<int>(); }
  int drags() {
    json reply = object("knif");
    int n = 0;
    for (const json& c : reply["components"]) n += c.value("name", "") == "Drag" ? 1 : 0;
    return n;
  }
  engine::Vec3 centreOf(const json& bounds) { return (vec(bounds["min"]) + vec(bounds["max"])) * 0.5f; }
  // Where a finger takes the knife: the middle of its collider.
  engine::Vec3 grip() { return centreOf(component("knif", "BoxCollider")["bounds"]); }
  // The finger's point that brings the knife's blade onto a point of the board.
  engine::Vec3 fingerFor(engine::Vec3 blade) { return blade + (grip() - position("knif")); }
  engine::Vec3 sliceCentre(const std::string& slice) { return position(slice); }

  // Drags the knife by mouse onto a slice; the frame of the cut, or -1.
  std::int64_t cut(const std::string& slice) {
    std::size_t before = events("log", "text", "in pan").size() + events("log", "text", "in tomato").size();
    engine::Vec3 from = grip(), to = fingerFor(sliceCentre(slice));
    send({{"cmd", "drag"}, {"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"frames", 8}});
    auto cuts = events("log", "text", "in pan");
    auto tomato = events("log", "text", "in tomato");
    cuts.insert(cuts.end(), tomato.begin(), tomato.end());
    if (cuts.size() == before) return -1;
    std::int64_t last = 0;
    for (auto& c : cuts) last = std::max(last, c.frame);
    return last;
  }
  std::int64_t frame() const { return engine_->clock().frame(); }
  void stepTo(std::int64_t f) { step(static_cast<int>(f - frame())); }
  // Steps until the knife can be dragged again; the frame it became so.
  std::int64_t untilDraggable(double timeout = 3) {
    for (double end = now() + timeout; now() < end; step())
      if (drags() > 0) return frame();
    ADD_FAILURE() << "the knife never came back";
    return -1;
  }
  void untilOnBoard(const std::string& vegetable) {
    for (double end = now() + 5; now() < end; run(0.1))
      if (std::abs(position(vegetable).x) < 1e-4f && drags() > 0) return;
    ADD_FAILURE() << vegetable << " never reached the board";
  }
};

TEST_F(Board, OneStrokeFromTheCutToTheKnifeBackAtRest) {
  openBoard("Aloo");
  engine::Vec3 slice = position("potato5");
  engine::Vec3 inTheBowl = position("potato_piece5");
  std::int64_t f = cut("potato5");
  ASSERT_GT(f, 0);
  auto at = [&](int frames) { stepTo(f + frames); };
  // The cut's own frame: the knife's log and the row's, the stroke number, the burst placed, the Drag gone.
  auto knifeLines = events("log", "text", "knife");
  ASSERT_FALSE(knifeLines.empty());
  EXPECT_EQ(events("log", "text", "in pan")[0].frame, f);
  EXPECT_EQ(state()["cut"], 1);
  EXPECT_TRUE(cooking_test::near(position("03"), slice));
  EXPECT_EQ(drags(), 0);
  int order = knifeOrder();

  at(11);
  EXPECT_EQ(object("knif")["rotation"], json({0.0, 0.0, 0.0}));
  at(12);  // 0.2 s: turned at once
  EXPECT_NEAR(object("knif")["rotation"][1].get<double>(), 360 - 61.93, 1e-3);
  EXPECT_NEAR(timeOf("sound", "object", "cut") - timeOf("log", "text", "in pan"), 0.1, 1e-9);
  at(24);  // 0.4 s: on the stroke point; the landing sound and the burst
  EXPECT_TRUE(cooking_test::near(vec(object("knif")["localPosition"]), {0.132f, -1.892f, 0}));
  EXPECT_EQ(events("sound", "object", "mc").size(), 1u);
  EXPECT_EQ(events("sound", "object", "mc")[0].frame, f + 24);
  EXPECT_EQ(events("emitter", "object", "03")[0].frame, f + 24);
  at(29);
  EXPECT_TRUE(on("potato5", "SpriteRenderer"));
  at(30);  // 0.5 s: the slice is gone
  EXPECT_FALSE(on("potato5", "SpriteRenderer"));
  EXPECT_FALSE(on("potato5", "BoxCollider"));
  at(47);
  EXPECT_FALSE(on("potato_piece5", "SpriteRenderer"));
  EXPECT_FALSE(on("potato4", "BoxCollider"));
  at(48);  // 0.8 s: the piece falls from the slice, the next slice armed, the knife on its way back
  EXPECT_TRUE(on("potato_piece5", "SpriteRenderer"));
  EXPECT_TRUE(on("potato4", "BoxCollider"));
  EXPECT_NEAR(position("potato_piece5").x, slice.x, 0.05f);
  EXPECT_NEAR(position("potato_piece5").y, slice.y, 0.05f);
  at(48 + 14);
  EXPECT_LT(position("potato_piece5").y, slice.y - 0.2f) << "on its way down";
  EXPECT_GT(position("potato_piece5").y, inTheBowl.y + 0.2f);

  at(65);
  EXPECT_EQ(drags(), 0);
  at(66);  // 1.1 s: draggable again, one step higher
  EXPECT_EQ(drags(), 1);
  EXPECT_EQ(knifeOrder(), order + 1);
  at(72);  // 1.2 s: at rest
  EXPECT_TRUE(cooking_test::near(vec(object("knif")["localPosition"]), kKnifeRest));
  at(48 + 27);  // the piece 0.45 s after it began to fall: in the bowl
  EXPECT_TRUE(cooking_test::near(position("potato_piece5"), inTheBowl));
  EXPECT_EQ(object("knif")["rotation"], json({0.0, 0.0, 0.0}));
  EXPECT_TRUE(events("warning").empty());
}

TEST_F(Board, TheKnifeFollowsAFingerWithItsGripAndGoesBackOnRelease) {
  openBoard("Mumbai");
  engine::Vec3 rest = position("knif"), g = grip();
  auto finger = [&](const char* phase, float x, float y) {
    send({{"cmd", "touch"}, {"id", 3}, {"phase", phase}, {"x", x}, {"y", y}});
  };
  finger("began", g.x, g.y);
  step();
  finger("moved", g.x + 2, g.y + 0.5f);  // up and to the right: over no slice
  step();
  EXPECT_TRUE(cooking_test::near(position("knif"), rest + engine::Vec3{2, 0.5f, 0}));
  EXPECT_EQ(position("knif").z, rest.z);
  finger("ended", g.x + 2, g.y + 0.5f);
  step();
  EXPECT_TRUE(cooking_test::near(position("knif"), rest));
  EXPECT_EQ(state()["cut"], 0);
  EXPECT_TRUE(events("log", "text", "in pan").empty());
  // The same by mouse, released far away.
  send({{"cmd", "drag"}, {"from", {g.x, g.y}}, {"to", {-7, 4}}, {"frames", 5}});
  EXPECT_TRUE(cooking_test::near(position("knif"), rest));
}

TEST_F(Board, AFingerHeldThroughTheReArmLeavesTheKnifeAtRest) {
  openBoard("Mumbai");
  engine::Vec3 from = grip(), to = fingerFor(position("on7"));
  send({{"cmd", "pointer"}, {"action", "down"}, {"x", from.x}, {"y", from.y}});
  step();
  send({{"cmd", "pointer"}, {"action", "move"}, {"x", to.x}, {"y", to.y}});
  step();
  ASSERT_EQ(state()["cut"], 5);
  // Still held and moving well past the moment the knife is draggable again.
  for (int i = 0; i < 90; ++i) {
    send({{"cmd", "pointer"}, {"action", "move"}, {"x", to.x - 0.02f * i}, {"y", to.y}});
    step();
  }
  EXPECT_EQ(drags(), 1);
  EXPECT_TRUE(cooking_test::near(vec(object("knif")["localPosition"]), kKnifeRest));
  send({{"cmd", "pointer"}, {"action", "up"}, {"x", to.x}, {"y", to.y}});
  step();
  EXPECT_TRUE(cooking_test::near(vec(object("knif")["localPosition"]), kKnifeRest));
  EXPECT_EQ(state()["cut"], 5);
  // A fresh press takes it again.
  EXPECT_GT(cut("on6"), 0);
  EXPECT_EQ(state()["cut"], 6);
}

TEST_F(Board, PressesOnTheBoardABowlOrADisarmedSliceDoNothing) {
  openBoard("Mumbai");
  std::size_t lines = events("log").size();
  engine::Vec3 rest = position("knif");
  for (const char* name : {"board", "bowl_onion", "on3"}) {
    SCOPED_TRACE(name);
    engine::Vec3 at = position(name);
    send({{"cmd", "tap"}, {"x", at.x}, {"y", at.y + 0.1f}});
    send({{"cmd", "drag"}, {"from", {at.x, at.y + 0.1f}}, {"to", {at.x - 1, at.y}}, {"frames", 4}});
  }
  EXPECT_EQ(events("log").size(), lines);
  EXPECT_TRUE(cooking_test::near(position("knif"), rest));
  EXPECT_EQ(state()["cut"], 0);
  for (auto& sound : events("sound"))
    EXPECT_EQ(sound.fields["object"], "Click_1") << "only the tap effect clicks";
}

TEST_F(Board, TheOpeningGroupFollowsTheVariant) {
  const std::pair<json, const char*> cases[] = {{"Aloo", "2"},   {nullptr, "3"},  {"aloo", "3"}, {"", "3"},
                                                {"Mumbai", "3"}, {"Lahore", "3"}, {"Aloo ", "3"}};
  for (const auto& [pato, group] : cases) {
    SCOPED_TRACE(pato.dump());
    openBoard(pato);
    auto groups = events("group");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].fields["id"], group);
    EXPECT_EQ(groups[0].frame, 1);
    EXPECT_TRUE(events("warning").empty());
  }
}

TEST_F(Board, KnifeWithNoStrokeChangesNothingAndWithOneLeavesASingleDrag) {
  openBoard("Aloo");
  json before = object("potato");
  send({{"cmd", "call"}, {"name", "Scene"}, {"op", "knife"}});
  run(1.5);
  EXPECT_EQ(drags(), 1);
  EXPECT_EQ(knifeOrder(), 8);
  for (const char* name : {"potato5", "potato4", "potato_piece5"}) {
    EXPECT_EQ(on(name, "SpriteRenderer"), std::string(name) != "potato_piece5") << name;
  }
  EXPECT_TRUE(on("potato5", "BoxCollider"));

  // With a stroke number the step runs, but the knife keeps one Drag.
  setState("cut", 1);
  send({{"cmd", "call"}, {"name", "Scene"}, {"op", "knife"}});
  run(0.8);
  EXPECT_EQ(drags(), 1);
  EXPECT_EQ(knifeOrder(), 9);
  EXPECT_FALSE(on("potato5", "SpriteRenderer"));
  // So the next stroke runs once.
  EXPECT_GT(cut("potato4"), 0);
  untilDraggable();
  EXPECT_EQ(knifeOrder(), 10);
  EXPECT_EQ(events("log", "text", "in pan").size(), 1u);
}

TEST_F(Board, TheBackKeyDuringAStrokeLeavesForTheSelectionScreen) {
  openBoard("Mumbai");
  ASSERT_GT(cut("on7"), 0);
  run(0.3);
  key("down");
  step();
  key("up");
  step();
  EXPECT_EQ(engine_->sceneName(), "Selection_br");
  run(1.5);
  EXPECT_TRUE(events("sound", "object", "mc").empty());
  EXPECT_TRUE(events("warning").empty());
}

TEST_F(Board, PausingDuringAStrokeHoldsItUntilResumed) {
  openBoard("Mumbai");
  ASSERT_GT(cut("on7"), 0);
  bool cutPiece = on("on7", "SpriteRenderer"), piece = on("onion_piece1", "SpriteRenderer");
  click("Paused_Menu");
  run(3);
  EXPECT_EQ(drags(), 0) << "the knife stays away while paused";
  EXPECT_EQ(on("on7", "SpriteRenderer"), cutPiece);
  EXPECT_EQ(on("onion_piece1", "SpriteRenderer"), piece);
  EXPECT_GT(object("P_Bg")["scale"][0].get<double>(), 0.9) << "the panel is open meanwhile";
  click("P_Resume_X");
  untilDraggable();
  EXPECT_FALSE(on("on7", "SpriteRenderer"));
  EXPECT_TRUE(on("onion_piece1", "SpriteRenderer"));
  EXPECT_TRUE(on("on6", "BoxCollider"));
}

TEST_F(Board, HomeLeavesThroughTheLoadingScreenWithOrWithoutMusic) {
  for (bool withMusic : {true, false}) {
    SCOPED_TRACE(withMusic ? "music carried in" : "started directly");
    if (withMusic) {
      open("Loading_br");
      setState("Scene_name", "cutting_br");
      send({{"cmd", "until"}, {"scene", "cutting_br"}, {"timeout", 6}});
      ASSERT_NE(engine_->find("bg"), nullptr);
      run(1.6);
    } else {
      openBoard("Mumbai");
    }
    std::size_t before = events("scene-request").size();
    click("home");
    run(0.5);
    auto requests = events("scene-request");
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().fields["scene"], "Loading_br");
    EXPECT_EQ(state()["Scene_name"], "Home");
    EXPECT_EQ(engine_->sceneName(), "Loading_br");
    // The board's music went; the loading screen brings its own.
    EXPECT_EQ(engine_->findAll("bg").size(), 1u);
    EXPECT_TRUE(events("warning").empty());
  }
}

// ---- whole boards, one a variant ----------------------------------------------

class Variant : public Board, public ::testing::WithParamInterface<const char*> {};

TEST_P(Variant, CutsEveryVegetableLinesUpTheBowlsAndGoesOnToMixing) {
  const std::string variant = GetParam();
  const bool aloo = variant == "Aloo";
  openBoard(variant);
  int order = knifeOrder();
  double lastReArm = 0;
  for (const Stroke& s : kStrokes) {
    if (s.n <= 4 && !aloo) continue;
    SCOPED_TRACE("stroke " + std::to_string(s.n));
    if (s.n == 1 || s.n == 5 || s.n == 11 || s.n == 17) untilOnBoard(s.vegetable);
    std::string slice = sliceName(s, s.hide);
    ASSERT_GT(cut(slice), 0);
    EXPECT_EQ(state()["cut"], s.n);
    EXPECT_EQ(events("log", "text", "in tomato").size(), s.n >= 17 ? 1u : 0u);
    untilDraggable();
    double reArmedAt = lastReArm = now();
    EXPECT_FALSE(on(slice, "SpriteRenderer"));
    EXPECT_FALSE(on(slice, "BoxCollider"));
    EXPECT_TRUE(on(pieceName(s, s.piece), "SpriteRenderer"));
    if (s.arm >= 0) {
      EXPECT_TRUE(on(sliceName(s, s.arm), "BoxCollider"));
    }
    order += s.order;
    // The onion's closing steps set the order at once; the others after 0.5 s.
    EXPECT_EQ(knifeOrder(), s.n == 10 ? 8 : order);
    EXPECT_EQ(drags(), 1);

    if (s.n == 4) {
      run(0.5);
      EXPECT_EQ(knifeOrder(), 8);
      EXPECT_TRUE(on("potato_piece1", "SpriteRenderer"));
      EXPECT_TRUE(on("potato1", "SpriteRenderer")) << "slice 0 leaves with the potato";
      run(1.1);
      EXPECT_FLOAT_EQ(position("potato").x, -13);
      EXPECT_FLOAT_EQ(object("bowl_potato")["localPosition"][0].get<float>(), 10);
      EXPECT_NEAR(timeOf("group", "id", "3") - reArmedAt, 1.0, 1e-6);
      order = 8;
    } else if (s.n == 10 || s.n == 16 || s.n == 22) {
      // The last slice's neighbour is not armed again: no second cut while it is still on the board.
      EXPECT_FALSE(on(sliceName(s, 1), "BoxCollider"));
      std::string vegetable = s.vegetable;
      if (s.n != 10) {
        EXPECT_EQ(cut(sliceName(s, 1)), -1);
        EXPECT_EQ(state()["cut"], s.n);
      }
      EXPECT_FALSE(on(sliceName(s, 0), "SpriteRenderer"));
      EXPECT_FALSE(on(sliceName(s, 0), "BoxCollider"));
      double moves = s.n == 10 ? 0 : 0.5;
      double shown = moves;
      const char* piecesAt = s.n == 16 ? "kira_piece7" : (s.n == 10 ? "onion_piece1" : "tomato_piece1");
      send({{"cmd", "run"}, {"seconds", reArmedAt + shown + kDt / 2 - now()}});
      EXPECT_TRUE(on(piecesAt, "SpriteRenderer"));
      EXPECT_EQ(knifeOrder(), 8);
      send({{"cmd", "run"}, {"seconds", reArmedAt + moves + 1.05 - now()}});
      EXPECT_FLOAT_EQ(position(vegetable).x, -13);
      if (s.n == 10) {
        EXPECT_FLOAT_EQ(position("bowl_onion").x, 13);
        EXPECT_NEAR(timeOf("group", "id", "4") - reArmedAt, 0.5, 1e-6);
      } else if (s.n == 16) {
        send({{"cmd", "run"}, {"seconds", reArmedAt + 2.05 - now()}});
        EXPECT_FLOAT_EQ(position("bowl_kira").x, 13);
        EXPECT_NEAR(timeOf("group", "id", "5") - reArmedAt, 1.5, 1e-6);
      }
      order = 8;
    }
  }

  // The end of the board: 5 s after the knife came back for the last time.
  send({{"cmd", "until"}, {"trace", "\"final\""}, {"timeout", 6}});
  for (const char* sound : {"well_done", "line"})
    EXPECT_NEAR(timeOf("sound", "object", sound) - lastReArm, 5.0, 1e-6) << sound;
  EXPECT_NEAR(timeOf("emitter", "object", "final") - lastReArm, 5.0, 1e-6);
  EXPECT_NEAR(timeOf("group", "id", "30") - lastReArm, 5.0, 1e-6);
  EXPECT_FLOAT_EQ(position("bowl_tomato").x, -3.37f);
  EXPECT_FLOAT_EQ(position("bowl_onion").x, -1.63f);
  EXPECT_FLOAT_EQ(position("bowl_kira").x, 0.15f);
  EXPECT_FLOAT_EQ(position("bowl_potato").x, aloo ? 2.11f : 14.f);
  EXPECT_FLOAT_EQ(position("knif").x, 10);
  EXPECT_FLOAT_EQ(position("board").x, 14);
  // Both have left the screen whole (its right edge is at x = 8.9).
  EXPECT_GT(component("board", "SpriteRenderer")["boundsMin"][0].get<float>(), 8.9f);
  EXPECT_GT(component("knif", "SpriteRenderer")["boundsMin"][0].get<float>(), 8.9f);
  // Every piece cut lies in its bowl.
  for (const Stroke& st : kStrokes) {
    if (st.n <= 4 && !aloo) continue;
    engine::Vec3 piece = position(pieceName(st, st.piece));
    engine::Vec3 bowl = position(std::string("bowl_") + st.vegetable);
    EXPECT_LT(std::abs(piece.x - bowl.x), 0.8f) << pieceName(st, st.piece);
    EXPECT_LT(std::abs(piece.y - bowl.y), 0.6f) << pieceName(st, st.piece);
  }
  std::set<std::string> groups;
  for (auto& g : events("group")) groups.insert(g.fields["id"]);
  EXPECT_EQ(groups, (std::set<std::string>{aloo ? "2" : "3", "3", "4", "5", "30"}));

  // On to mixing: "next" comes in, clear of the chef, and is pressed.
  run(1.5);
  json chef = component("Chef", "SpriteRenderer"), next = component("next", "ToolkitSprite");
  const bool apart = chef["boundsMax"][0].get<float>() < next["boundsMin"][0].get<float>() ||
                     next["boundsMax"][0].get<float>() < chef["boundsMin"][0].get<float>() ||
                     chef["boundsMax"][1].get<float>() < next["boundsMin"][1].get<float>() ||
                     next["boundsMax"][1].get<float>() < chef["boundsMin"][1].get<float>();
  EXPECT_TRUE(apart) << "the chef covers next: " << chef.dump() << " " << next.dump();
  click("next");
  send({{"cmd", "until"}, {"scene", "Loading_br"}, {"timeout", 1}});
  EXPECT_EQ(state()["Scene_name"], "Mixing");
  send({{"cmd", "until"}, {"scene", "Mixing"}, {"timeout", 5}});
  EXPECT_EQ(events("ad", "kind", "interstitial").size(), 1u);
  EXPECT_TRUE(events("warning").empty()) << events("warning")[0].fields.dump();
}

INSTANTIATE_TEST_SUITE_P(EveryDish, Variant,
                         ::testing::Values("Mumbai", "Hyderabad", "Lucknow", "Lahore", "Karachi", "Aloo"));

}  // namespace
