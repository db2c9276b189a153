// Drawing lines in a real level: ink, percent text and HUD stars along a
// stroke, segments, the blocked finish, the heavy line body, and the
// physics start that opens every tap once.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/media/audio_source.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "presentation/oscillators.h"
#include "puzzle/game_manager.h"
#include "puzzle/particle_generator.h"
#include "tests/puzzle/puzzle_support.h"
#include "tests/support/scene_folder.h"

using engine::Vec2;
using nlohmann::json;
using testing_support::eventsOf;

namespace {

// Counts the drops alive now, not all that were ever poured. The template carries the same tag but
// is not counted, as the checks for 0 before the first spawn show.
int particles(const engine::Engine& e) { return static_cast<int>(e.findWithTag("DynamicParticle").size()); }

// An event without an object field reads as an empty name, so it is not counted for a named
// object.
int eventsFor(const engine::Engine& e, const std::string& kind, const std::string& object) {
  int n = 0;
  for (auto& ev : eventsOf(e, kind)) n += ev.fields.value("object", "") == object;
  return n;
}

engine::BodyType glassBody(const engine::Engine& e) {
  return e.find("Glass")->get<engine::RigidBody2D>()->bodyType();
}

}  // namespace

// Level 4 has two taps, so each expected drop count is twice what one tap pours. The glass is
// static until the first line is finished and dynamic from then on.
TEST(Drawing, TheFirstLineOpensEveryTapOnceForTwoSecondsALaterLineNothing) {
  auto g = puzzle_test::openLevel("4");
  g.step(2);
  EXPECT_EQ(glassBody(*g.engine), engine::BodyType::Static);
  g.stroke({{-4.4f, 0.5f}, {-3.0f, 0.1f}, {-1.0f, -0.5f}});
  // The moment the stroke ended is kept, because the two seconds of pouring are measured from here
  // against the time stamped on each stop event.
  double opened = g.engine->clock().time();
  EXPECT_EQ(g.component("GameManager", "GameManager")["clickCont"], 1);
  EXPECT_EQ(glassBody(*g.engine), engine::BodyType::Dynamic);
  for (const char* tap : {"Tap1", "Tap2"}) {
    EXPECT_TRUE(g.engine->find(tap)->get<game::ParticleGenerator>()->enabled()) << tap;
    EXPECT_EQ(eventsFor(*g.engine, "sound", tap), 1) << tap;
  }
  EXPECT_EQ(particles(*g.engine), 0);  // the taps spawn from the next frame on
  g.run(1.0);
  // One second is 60 frames, so two taps that spawn one drop a frame have made 120.
  EXPECT_EQ(particles(*g.engine), 2 * 60);  // one a frame a tap

  // A second line while the taps run opens nothing more.
  g.stroke({{2.0f, 2.5f}, {3.0f, 2.5f}});
  g.run(2.0);
  for (const char* tap : {"Tap1", "Tap2"}) {
    auto stops = testing_support::eventsOf(*g.engine, "sound-stop");
    // The last matching stop wins. If a tap never stopped, the value stays at -1 and the
    // difference cannot come near 2.
    double stoppedAt = -1;
    for (auto& s : stops)
      if (s.fields["object"] == tap) stoppedAt = s.time;
    EXPECT_NEAR(stoppedAt - opened, 2.0, 1e-6) << tap;
    EXPECT_FALSE(g.engine->find(tap)->get<game::ParticleGenerator>()->enabled()) << tap;
    EXPECT_EQ(eventsFor(*g.engine, "sound", tap), 1) << tap;
  }
  // Two seconds of 60 frames for two taps make 240. Had the second stroke opened the taps again or
  // prolonged them, there would be more.
  EXPECT_EQ(particles(*g.engine), 2 * 120);
  EXPECT_EQ(g.component("GameManager", "GameManager")["clickCont"], 1);
  EXPECT_EQ(g.component("GameManager", "GameManager")["listLine"].size(), 2u);
}

// A line needs movement to stay, but the release counts as the first click either way: the line is
// gone and the list empty, while clickCont is 1 and the tap is open.
TEST(Drawing, ATapWithoutMovementDestroysItsLineYetStartsTheLevel) {
  auto g = puzzle_test::openLevel("1");
  g.step(2);
  g.send({{"cmd", "tap"}, {"x", 5.0}, {"y", 1.0}});
  g.step();
  EXPECT_EQ(g.engine->find("Line"), nullptr);
  json gm = g.component("GameManager", "GameManager");
  EXPECT_EQ(gm["clickCont"], 1);
  EXPECT_TRUE(gm["listLine"].empty());
  EXPECT_TRUE(g.engine->find("Tap1")->get<game::ParticleGenerator>()->enabled());
}

TEST(Drawing, AFingerHeldWhileTheLevelRestartsStartsNothingWhenLifted) {
  auto g = puzzle_test::openLevel("1");
  g.step(2);
  g.send({{"cmd", "pointer"}, {"action", "down"}, {"x", 3.0}, {"y", 2.0}});
  g.step(2);
  // The glass restarts the level while the finger is still down.
  g.send({{"cmd", "call"}, {"name", "GlassTrigger"}, {"op", "Restart"}});
  g.step(2);
  // The second scene-start event proves that the level really was opened again; without it the
  // checks below would say nothing about a restart. Objects are looked up anew by name afterwards,
  // since those of the old scene are gone.
  ASSERT_EQ(eventsOf(*g.engine, "scene-start").size(), 2u);
  g.send({{"cmd", "pointer"}, {"action", "move"}, {"x", 5.0}, {"y", 2.0}});
  g.step();
  g.send({{"cmd", "pointer"}, {"action", "up"}, {"x", 5.0}, {"y", 2.0}});
  g.step(3);
  // The press belongs to the level before the restart, so neither the move nor the release may
  // count in the new one: no click, a closed tap, a static glass and no drops.
  json gm = g.component("GameManager", "GameManager");
  EXPECT_EQ(gm["clickCont"], 0) << "the restarted level stays frozen";
  EXPECT_FALSE(g.engine->find("Tap1")->get<game::ParticleGenerator>()->enabled());
  EXPECT_EQ(glassBody(*g.engine), engine::BodyType::Static);
  EXPECT_EQ(particles(*g.engine), 0);

  // The next stroke of the restarted level draws and starts it as usual.
  g.stroke({{3, 2}, {5, 2}});
  EXPECT_EQ(g.component("GameManager", "GameManager")["clickCont"], 1);
  EXPECT_EQ(g.component("GameManager", "GameManager")["listLine"].size(), 1u);
}

TEST(Drawing, APressOnAHudControlOrTheFinishedPanelDrawsNothing) {
  auto g = puzzle_test::openLevel("1");
  g.step(2);
  // The place is taken from the scene, so the press lands on the button wherever the level puts
  // it.
  engine::Vec3 hint = g.engine->find("HintButton")->position();
  // Pressed on the hint button and dragged away into the level: no click, no line.
  g.send({{"cmd", "drag"}, {"from", {hint.x, hint.y}}, {"to", {0.0, 0.0}}, {"frames", 10}});
  g.step();
  json gm = g.component("GameManager", "GameManager");
  // Where the press begins decides for the whole drag: it starts on a control, so leaving the
  // control does not turn it into a stroke, and the pen stays full.
  EXPECT_EQ(gm["allowDrawing"], false);
  EXPECT_EQ(gm["clickCont"], 0);
  EXPECT_EQ(g.engine->find("Line"), nullptr);
  EXPECT_FLOAT_EQ(g.engine->find("PenBar")->get<engine::Slider>()->value(), 1);

  // The panel is shown by hand instead of playing the level to its end. This drag starts in the
  // open level, so only the panel lying over it can keep the line from being drawn.
  g.engine->find("LevComp")->setActive(true);
  g.send({{"cmd", "drag"}, {"from", {0.0, 0.5}}, {"to", {1.5, 0.5}}, {"frames", 10}});
  g.step();
  EXPECT_EQ(g.component("GameManager", "GameManager")["clickCont"], 0);
  EXPECT_EQ(g.engine->find("Line"), nullptr);
}

TEST(Drawing, InkPercentAndHudStarsAlongAStrokeUntilThePenIsEmpty) {
  auto g = puzzle_test::openLevel("1");
  g.step(2);
  // Each helper looks its object up again on every call, so it reads the state after the latest
  // frame.
  auto pen = [&] { return g.engine->find("PenBar")->get<engine::Slider>()->value(); };
  auto percent = [&] { return g.engine->find("PenPercent")->get<engine::Text>()->text; };
  auto shown = [&](const char* star) { return g.engine->find(star)->activeSelf(); };
  auto points = [&] { return g.component("GameManager", "GameManager")["listPoint"].size(); };

  g.send({{"cmd", "pointer"}, {"action", "down"}, {"x", -8.0}, {"y", 3.0}});
  g.step();
  g.step();  // a held frame without movement adds the first point and spends nothing
  EXPECT_EQ(points(), 1u);
  EXPECT_FLOAT_EQ(pen(), 1);
  EXPECT_FALSE(g.engine->find("Pencil")->get<game::TrignometricRotation>()->enabled());

  float travelled = 0;
  // The marks lie in pairs half a unit apart, one on either side of the point where a star goes
  // out. A full pen lasts 25 units, so 6 units leave 1 - 6/25, or 76 %, and 6.5 leave 74 %, where
  // the third star is gone. At exactly 50 % the second star still shows.
  struct Mark {
    float after;  // units travelled
    const char* text;
    bool star3, star2, star1;
  };
  // Out along y = 3 and back over the very same points: those add nothing but still cost ink.
  const Mark marks[] = {{6.0f, "76 %", true, true, true},    {6.5f, "74 %", false, true, true},
                        {12.5f, "50 %", false, true, true},  {13.0f, "48 %", false, false, true},
                        {18.5f, "26 %", false, false, true}, {19.0f, "24 %", false, false, false}};
  std::size_t next = 0;
  float x = -8;
  int direction = 1;
  // The loop ends only when every mark has been met in turn, so the marks must be rising multiples
  // of the half unit step.
  while (next < std::size(marks)) {
    x += 0.5f * static_cast<float>(direction);
    // The turn comes at x = 8, after 16 units; the last mark at 19 units is therefore reached on
    // the way back, at x = 5.
    if (x >= 7.9f) direction = -1;
    travelled += 0.5f;
    g.send({{"cmd", "pointer"}, {"action", "move"}, {"x", x}, {"y", 3.0}});
    g.step();
    EXPECT_NEAR(pen(), 1 - travelled / 25, 1e-4) << travelled;
    EXPECT_TRUE(g.engine->find("Pencil")->activeSelf());
    if (std::fabs(travelled - marks[next].after) < 1e-3) {
      EXPECT_EQ(percent(), marks[next].text) << travelled;
      EXPECT_EQ(shown("HudStar3"), marks[next].star3) << travelled;
      EXPECT_EQ(shown("HudStar2"), marks[next].star2) << travelled;
      EXPECT_EQ(shown("HudStar1"), marks[next].star1) << travelled;
      ++next;
    }
  }
  EXPECT_EQ(points(), 33u);  // -8 to 8 in half units; the way back added none

  // The pen runs dry: the value clamps at 0 and the stroke adds no more points.
  for (int i = 0; i < 14; ++i) {
    // After 19 units there is ink for 6 more. The first of these moves is diagonal and costs about
    // 0.7, the other 13 cost 0.5 each, so about 7.2 units are asked for and the pen is sure to run
    // dry.
    x -= 0.5f;
    g.send({{"cmd", "pointer"}, {"action", "move"}, {"x", x}, {"y", 2.5}});
    g.step();
  }
  EXPECT_FLOAT_EQ(pen(), 0);
  EXPECT_EQ(percent(), "0 %");
  // The count is taken once the pen is empty; one more long move must leave it unchanged and the
  // pencil hidden.
  std::size_t dry = points();
  g.send({{"cmd", "pointer"}, {"action", "move"}, {"x", 0.0}, {"y", 0.0}});
  g.step();
  EXPECT_EQ(points(), dry);
  EXPECT_FALSE(g.engine->find("Pencil")->activeSelf());
}

TEST(Drawing, SegmentsAreThinBoxesThatBecomeOneHeavyBodyOnRelease) {
  auto g = puzzle_test::openLevel("1");
  g.step(2);
  g.send({{"cmd", "pointer"}, {"action", "down"}, {"x", 3.0}, {"y", 1.0}});
  g.step();
  // The first move stays at the place of the press and only sets the first point; the next two add
  // one segment each.
  for (Vec2 p : {Vec2{3, 1}, Vec2{5, 1}, Vec2{6, 2}}) {
    g.send({{"cmd", "pointer"}, {"action", "move"}, {"x", p.x}, {"y", p.y}});
    g.step();
  }
  engine::Object* line = g.engine->find("Line");
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->childCount(), 2u);
  // Each box sits at the middle of its two points, as wide as they are apart and turned along
  // them. From (5, 1) to (6, 2) that is the middle (5.5, 1.5), a width of the square root of 2 and
  // 45 degrees.
  struct Expect {
    Vec2 mid;
    float width, angle;
  } expected[] = {{{4, 1}, 2, 0}, {{5.5f, 1.5f}, std::sqrt(2.0f), 45}};
  for (std::size_t i = 0; i < 2; ++i) {
    engine::Object* s = line->child(i);
    EXPECT_EQ(s->name(), "Collider");
    EXPECT_NEAR(s->position().x, expected[i].mid.x, 1e-5);
    EXPECT_NEAR(s->position().y, expected[i].mid.y, 1e-5);
    EXPECT_NEAR(s->euler().z, expected[i].angle, 1e-3);
    auto* box = s->get<engine::BoxCollider2D>();
    EXPECT_NEAR(box->size().x, expected[i].width, 1e-5);
    EXPECT_FLOAT_EQ(box->size().y, 0.1f);
    // The boxes stay disabled while the finger is down, so an unfinished line touches nothing in
    // the level.
    EXPECT_FALSE(box->enabled());
  }
  auto* renderer = line->get<engine::LineRenderer>();
  EXPECT_EQ(renderer->positionCount(), 3);
  EXPECT_FALSE(renderer->useWorldSpace);
  EXPECT_FLOAT_EQ(renderer->startWidth, 0.05f);
  // The pointers are compared, so the line has to share the level's material object; an equal copy
  // would fail.
  EXPECT_EQ(renderer->material.get(), g.engine->find("LineMaterial")->get<engine::LineMaterial>());

  g.send({{"cmd", "pointer"}, {"action", "up"}, {"x", 6.0}, {"y", 2.0}});
  g.step();
  auto* body = line->get<engine::RigidBody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->bodyType(), engine::BodyType::Dynamic);
  EXPECT_FALSE(body->useAutoMass());
  EXPECT_TRUE(body->continuous());
  // The mass is 500 times the area: 500 * 3.414 * 0.1 is about 170.7. The boxes are thinned to
  // 0.05 on release, and a mass taken after that would be half as large, so the order matters.
  // With automatic mass off, the value stays as set.
  EXPECT_NEAR(body->mass(), 500 * (2 + std::sqrt(2.0f)) * 0.1f, 1e-2);  // read while 0.1 high
  for (std::size_t i = 0; i < 2; ++i) {
    auto* box = line->child(i)->get<engine::BoxCollider2D>();
    EXPECT_FLOAT_EQ(box->size().y, 0.05f);
    EXPECT_TRUE(box->enabled());
  }
}

TEST(Drawing, AStrokeIntoAWallStopsBeforeItAndTheRestIsIgnored) {
  auto g = puzzle_test::openLevel("1");  // Wall1: x -3.85 to -2.95, y -0.725 to -0.475
  g.step(2);
  g.send({{"cmd", "pointer"}, {"action", "down"}, {"x", -6.0}, {"y", -0.6}});
  g.step();
  // The moves go on past the far side of the wall, so those after the block show that a finished
  // stroke ignores the finger while it is still down.
  for (float x = -6.0f; x <= -2.0f; x += 0.5f) {
    g.send({{"cmd", "pointer"}, {"action", "move"}, {"x", x}, {"y", -0.6}});
    g.step();
  }
  json gm = g.component("GameManager", "GameManager");
  EXPECT_EQ(gm["stopHolding"], true);
  EXPECT_EQ(gm["clickCont"], 1);
  ASSERT_EQ(gm["listLine"].size(), 1u);
  float lastX = gm["listPoint"].back()[0].get<float>();
  // The points are half a unit apart, so together the two bounds leave only -4.5 and -4 as the
  // last one.
  EXPECT_LT(lastX, -3.85f);
  EXPECT_GT(lastX, -4.9f);  // the ray looks a whole segment ahead of the new point
  engine::Object* line = g.engine->find("Line");
  ASSERT_NE(line->get<engine::RigidBody2D>(), nullptr);
  // A line of n points has n drawn positions and n - 1 boxes, and the refused point may appear in
  // neither.
  EXPECT_EQ(line->get<engine::LineRenderer>()->positionCount(), static_cast<int>(gm["listPoint"].size()));
  EXPECT_EQ(line->childCount(), gm["listPoint"].size() - 1);
  for (auto& s : line->children()) {
    EXPECT_TRUE(s->get<engine::BoxCollider2D>()->enabled());
    EXPECT_FLOAT_EQ(s->get<engine::BoxCollider2D>()->size().y, 0.05f);
  }
  g.send({{"cmd", "pointer"}, {"action", "up"}, {"x", -2.0}, {"y", -0.6}});
  g.step();
  // The line was finished at the wall, so lifting the finger must not finish it a second time.
  EXPECT_EQ(g.component("GameManager", "GameManager")["listLine"].size(), 1u);
}

TEST(Drawing, AStrokeBlockedOnItsSecondPointStillBecomesABody) {
  auto g = puzzle_test::openLevel("1");
  g.step(2);
  g.send({{"cmd", "pointer"}, {"action", "down"}, {"x", -4.2}, {"y", -0.6}});
  g.step();
  // The first move sets the only point. The second would cross the wall's left side at -3.85 and
  // is refused, so the line has no segment. Unlike the line of a mere tap it is kept and gets a
  // body.
  for (float x : {-4.2f, -3.6f}) {
    g.send({{"cmd", "pointer"}, {"action", "move"}, {"x", x}, {"y", -0.6}});
    g.step();
  }
  json gm = g.component("GameManager", "GameManager");
  EXPECT_EQ(gm["listPoint"].size(), 1u);
  EXPECT_EQ(gm["clickCont"], 1);
  engine::Object* line = g.engine->find("Line");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->childCount(), 0u);
  EXPECT_NE(line->get<engine::RigidBody2D>(), nullptr);
}

TEST(Drawing, StopAllPhysicsFreezesEveryFinishedLine) {
  auto g = puzzle_test::openLevel("1");
  g.step(2);
  g.stroke({{3, 2}, {5, 2}});
  g.stroke({{3, 1}, {5, 1}});
  g.send({{"cmd", "call"}, {"name", "GameManager"}, {"op", "StopAllPhysics"}});
  // The first line's height is noted once the freeze has been asked for. Half a second later it
  // must be the same, whereas a simulated line would have fallen on.
  float frozenAt = g.engine->find("Line")->position().y;
  g.run(0.5);
  for (engine::Object* line : g.engine->findAll("Line")) {
    auto* body = line->get<engine::RigidBody2D>();
    EXPECT_EQ(body->bodyType(), engine::BodyType::Kinematic);
    EXPECT_FALSE(body->simulated());
  }
  EXPECT_EQ(g.engine->findAll("Line").size(), 2u);
  EXPECT_FLOAT_EQ(g.engine->find("Line")->position().y, frozenAt);
}

TEST(Drawing, AMissingPieceOfTheLevelWarnsAndTheLevelGoesOn) {
  testing_support::SceneFolder folder;
  auto e = testing_support::openObjects(
      folder, "Bare", {{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}}});
  // This scene has no driver, so the pointer is set directly in screen pixels: down, 100 pixels to
  // the right, then up, with a frame for each. That is a whole stroke with movement.
  e->input().setPointer(true, {500, 500});
  e->step();
  e->input().setPointer(true, {600, 500});
  e->step();
  e->input().setPointer(false, {600, 500});
  e->step();
  std::string warnings;
  for (auto& w : eventsOf(*e, "warning")) warnings += w.fields["text"].get<std::string>() + "\n";
  for (const char* missing : {"PenCapacity", "Interactive", "GlassParent"})
    EXPECT_NE(warnings.find(missing), std::string::npos) << missing << " in:\n" << warnings;
  // The count shows that the stroke ran through to its end although the pen bar, the taps and the
  // glass were all missing.
  EXPECT_EQ(e->find("GameManager")->get<game::GameManager>()->clickCont, 1);
}
