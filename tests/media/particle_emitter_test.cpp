/*
 * Plays particle emitters inside a small engine and checks their particles frame by frame, at 60
 * frames a second. Each test writes a scene made of one or two emitters into the fixture's folder,
 * opens it, starts the effect with play() or playAtStart, then steps the engine and reads the
 * particle list. Particles are born in a step, not in play() itself, so the tests step once before
 * they count or measure ages. The expected numbers follow from that first frame, in which a new
 * particle has age zero.
 */
#include "platform/media/particle_emitter.h"

#include <gtest/gtest.h>

#include "platform/driver/driver.h"
#include "platform/media/particles.h"
#include "platform/platform.h"
#include "tests/support/scene_folder.h"

using nlohmann::json;
using testing_support::eventsOf;
using testing_support::makeEngine;
using testing_support::runFor;
using testing_support::SceneFolder;

namespace {

// Takes the fields by value, so adding the type leaves the caller's JSON alone. json::array keeps
// the single component a list, the shape a scene's components need.
json emitter(const std::string& name, json fields, json position = {0, 0}) {
  fields["type"] = "ParticleEmitter";
  return {{"name", name}, {"position", position}, {"components", json::array({fields})}};
}

class EmitterTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Engine> open(std::vector<json> objects) {
    return testing_support::openObjects(folder, "Fx", objects);
  }
  // The object must exist and carry an emitter: both lookups are dereferenced unchecked, so a
  // misspelt name crashes the test instead of failing it.
  static engine::ParticleEmitter& emitterOf(engine::Engine& e, const std::string& name) {
    return *e.find(name)->get<engine::ParticleEmitter>();
  }
  SceneFolder folder;
};

}  // namespace

TEST_F(EmitterTest, ABurstPlaysUntilItsParticlesDie) {
  auto e = open({emitter("pik", {{"count", 12}, {"lifetime", 0.5}, {"speed", 2}}, {3, 1})});
  e->step();
  auto& fx = emitterOf(*e, "pik");
  EXPECT_FALSE(fx.isPlaying());
  fx.play();
  EXPECT_TRUE(fx.isPlaying());
  auto plays = eventsOf(*e, "emitter");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].fields, json({{"object", "pik"}}));

  e->step();  // born this frame, at the emitter
  ASSERT_EQ(fx.particles().size(), 12u);
  for (auto& p : fx.particles()) EXPECT_EQ(p.position, (engine::Vec3{3, 1, 0}));
  // Half a second on they are gone: 29 frames more still shows them, fading.
  for (int i = 0; i < 29; ++i) e->step();
  // The birth frame adds no age, so after 29 more frames each particle is 29/60 = 0.483 s old,
  // just under its 0.5 s. The next step brings it to 30/60 and ends it.
  ASSERT_EQ(fx.particles().size(), 12u);
  for (auto& p : fx.particles()) {
    EXPECT_LT(p.color.a, 0.1f);
    EXPECT_GT(length(p.position - engine::Vec3{3, 1, 0}), 0.4f);
  }
  EXPECT_TRUE(fx.isPlaying());
  e->step();
  EXPECT_TRUE(fx.particles().empty());
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(EmitterTest, AStreamEmitsAtItsRateForItsDuration) {
  auto e =
      open({emitter("bul", {{"preset", "stream"}, {"rate", 60}, {"duration", 0.5}, {"lifetime", 0.25}})});
  e->step();
  auto& fx = emitterOf(*e, "bul");
  fx.play();
  std::size_t most = 0;
  int births = 0;
  std::size_t before = 0;
  for (int frame = 0; frame < 30; ++frame) {
    e->step();
    most = std::max(most, fx.particles().size());
    // Births are the change in the live count plus the deaths. With one birth a frame and a life
    // of 15 frames, one particle also dies in each frame from 15 on. So frames 0 to 14 add 1 each
    // by growth, and frames 15 to 29 add 0 + 1 each: 30 in all.
    births += static_cast<int>(fx.particles().size()) - static_cast<int>(before) + (frame >= 15 ? 1 : 0);
    before = fx.particles().size();
  }
  EXPECT_EQ(births, 30);  // 60 a second for 0.5 s
  EXPECT_EQ(most, 15u);   // 0.25 s of them at a time
  EXPECT_FALSE(fx.isEmitting());
  // Emission has ended, but the last 15 particles are still alive, and an emitter counts as
  // playing until they are gone.
  EXPECT_TRUE(fx.isPlaying());
  runFor(*e, 0.25);
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(EmitterTest, GravityBendsTheFlightAndStopClearsEverything) {
  auto e = open({emitter("oil_par", {{"count", 5}, {"speed", 0}, {"gravity", 10}, {"lifetime", 2}})});
  e->step();
  auto& fx = emitterOf(*e, "oil_par");
  fx.play();
  runFor(*e, 0.5);
  for (auto& p : fx.particles()) {
    // Thirty frames pass, but the birth frame applies no gravity, so 29 frames count: -10 * 29/60
    // = -4.83. With speed 0, gravity is the only source of movement.
    EXPECT_NEAR(p.velocity.y, -10 * (0.5 - 1.0 / 60), 1e-3);
    EXPECT_LT(p.position.y, -1.0f);
  }
  fx.stop();
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_TRUE(fx.particles().empty());
}

TEST_F(EmitterTest, PlayAtStartAndHidingTheObject) {
  auto e = open({emitter("fir", {{"playAtStart", true}, {"count", 4}}), emitter("idle", {{"count", 4}})});
  // Read before any step: opening the scene already records the start of "fir", while "idle"
  // records nothing.
  auto plays = eventsOf(*e, "emitter");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].fields["object"], "fir");
  e->step();
  EXPECT_EQ(emitterOf(*e, "fir").particles().size(), 4u);
  e->find("fir")->setActive(false);  // a hidden effect is over
  EXPECT_FALSE(emitterOf(*e, "fir").isPlaying());
  e->find("fir")->setActive(true);  // and it does not start again by itself
  e->step();
  EXPECT_FALSE(emitterOf(*e, "fir").isPlaying());
  EXPECT_FALSE(emitterOf(*e, "idle").isPlaying());
}

// Two engines play the same emitter from scenes of different names, and the positions must match
// bit for bit. The random spread may therefore depend neither on the scene's name nor on what ran
// earlier in the process. Six particles with x and y each give the 12 floats.
TEST_F(EmitterTest, RunsRepeatExactly) {
  auto positions = [this](int run) {
    folder.addScene("Fx" + std::to_string(run),
                    {{"objects", json::array({emitter("03", {{"count", 6}, {"spread", 90}})})}});
    auto e = makeEngine(folder);
    EXPECT_EQ(e->openScene("Fx" + std::to_string(run)), "");
    e->step();
    emitterOf(*e, "03").play();
    runFor(*e, 0.3);
    std::vector<float> out;
    for (auto& p : emitterOf(*e, "03").particles()) out.insert(out.end(), {p.position.x, p.position.y});
    return out;
  };
  auto first = positions(1);
  EXPECT_EQ(first.size(), 12u);
  EXPECT_EQ(first, positions(2));
}

// Each case gets a scene and an engine of its own, so one refusal cannot hide another. The text
// has to name the component and field at fault; for the preset it must list the accepted values
// too.
TEST_F(EmitterTest, BadFieldsFailTheScene) {
  struct Case {
    json fields;
    const char* field;
  };
  Case cases[] = {{{{"preset", "fountain"}}, "ParticleEmitter.preset\": expected one of: burst, stream"},
                  {{{"lifetime", 0}}, "ParticleEmitter.lifetime"},
                  {{{"count", -1}}, "ParticleEmitter.count"},
                  {{{"speedRandom", 2}}, "ParticleEmitter.speedRandom"},
                  {{{"sprite", "art/none.svg"}}, "ParticleEmitter.sprite"}};
  int n = 0;
  for (auto& c : cases) {
    std::string name = "Bad" + std::to_string(n++);
    folder.addScene(name, {{"objects", json::array({emitter("fx", c.fields)})}});
    auto e = makeEngine(folder);
    std::string err = e->openScene(name);
    EXPECT_NE(err.find(c.field), std::string::npos) << err;
  }
}

TEST_F(EmitterTest, TheDriverReportsPlayingAndParticleCount) {
  auto e = open({emitter("final", {{"count", 7}, {"playAtStart", true}})});
  e->step();
  engine::Driver driver(*e);
  engine::installPlatformCommands(driver);
  json c = driver.handle(R"({"cmd":"object","name":"final"})")["components"][0];
  EXPECT_EQ(c["type"], "ParticleEmitter");
  EXPECT_EQ(c["playing"], true);
  EXPECT_EQ(c["particleCount"], 7);
  EXPECT_EQ(c["preset"], "burst");
}

TEST_F(EmitterTest, APausedGameHoldsItsEffectsButThoseOnRealTimeGoOn) {
  auto e = open({emitter("oil_par", {{"count", 8}, {"lifetime", 1}, {"speed", 2}}),
                 emitter("tap", {{"count", 8}, {"lifetime", 1}, {"speed", 2}, {"realTime", true}})});
  e->step();
  emitterOf(*e, "oil_par").play();
  emitterOf(*e, "tap").play();
  e->step();
  e->clock().setTimeScale(0);
  e->step();
  // auto makes copies here, so these snapshots stay as they are while the emitters run on.
  auto held = emitterOf(*e, "oil_par").particles();
  auto moving = emitterOf(*e, "tap").particles();
  runFor(*e, 0.5);
  ASSERT_EQ(emitterOf(*e, "oil_par").particles().size(), held.size());
  for (std::size_t i = 0; i < held.size(); ++i) {
    EXPECT_EQ(emitterOf(*e, "oil_par").particles()[i].position, held[i].position);
    EXPECT_EQ(emitterOf(*e, "oil_par").particles()[i].age, held[i].age);
  }
  ASSERT_EQ(emitterOf(*e, "tap").particles().size(), moving.size());
  EXPECT_NEAR(emitterOf(*e, "tap").particles()[0].age - moving[0].age, 0.5, 1e-4);
  // The real-time particles are now more than 0.5 + 0.6 = 1.1 s old, past their lifetime of 1. The
  // held ones have not aged, so all 8 remain.
  runFor(*e, 0.6);
  EXPECT_TRUE(emitterOf(*e, "tap").particles().empty()) << "its second of life passed in real time";
  EXPECT_EQ(emitterOf(*e, "oil_par").particles().size(), held.size());
}
