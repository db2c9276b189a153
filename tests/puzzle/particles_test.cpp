// Drops and taps in a real level: states with their gravity, layer and
// lifetime, the vapour's push, evaporation on a hot plate, water meeting
// lava, and taps that spawn gas, lava or nothing.
#include <gtest/gtest.h>

#include "platform/physics/collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/sprites/sprite_renderer.h"
#include "puzzle/dynamic_particle.h"
#include "puzzle/particle_generator.h"
#include "tests/puzzle/puzzle_support.h"

using game::DynamicParticle;

namespace {

// A drop from the template at a world point, as a tap makes one.
DynamicParticle& drop(engine::Engine& e, engine::Vec3 at) {
  engine::Object* o = e.copyTemplate("DynamicParticle");
  o->setPosition(at);
  return *o->get<DynamicParticle>();
}

engine::RigidBody2D& body(DynamicParticle& p) { return *p.object().get<engine::RigidBody2D>(); }

}  // namespace

TEST(Particles, ANewDropIsWaterAndEachStateSetsGravityLayerAndLifetime) {
  auto g = puzzle_test::openLevel("1");
  g.step();
  DynamicParticle& p = drop(*g.engine, {6, 2, 0});
  EXPECT_EQ(p.currentState, DynamicParticle::WATER);
  EXPECT_EQ(p.object().tag(), "DynamicParticle");
  EXPECT_FLOAT_EQ(body(p).gravityScale(), 1);
  EXPECT_FLOAT_EQ(p.particleLifeTime, 3);

  body(p).setVelocity({1, 2});
  p.SetState(DynamicParticle::LAVA);
  EXPECT_FLOAT_EQ(body(p).gravityScale(), 0.3f);
  EXPECT_FLOAT_EQ(body(p).velocity().x, 0);

  body(p).setVelocity({1, 2});
  p.SetState(DynamicParticle::GAS);
  EXPECT_FLOAT_EQ(p.particleLifeTime, 1.5f);
  EXPECT_FLOAT_EQ(body(p).gravityScale(), 0);
  EXPECT_EQ(p.object().layer(), g.engine->layerIndex("Gas"));
  EXPECT_FLOAT_EQ(body(p).velocity().y, 0);

  // The same state again changes nothing: no second halving, no stop.
  body(p).setVelocity({1, 2});
  p.SetState(DynamicParticle::GAS);
  EXPECT_FLOAT_EQ(p.particleLifeTime, 1.5f);
  EXPECT_FLOAT_EQ(body(p).velocity().y, 2);

  // NONE destroys the drop at the end of the frame and keeps the state it had.
  engine::Ref<engine::Object> gone = &p.object();
  g.engine->dispatch([&] {
    p.SetState(DynamicParticle::NONE);
    EXPECT_TRUE(gone->alive());
    EXPECT_EQ(p.currentState, DynamicParticle::GAS);
  });
  EXPECT_FALSE(gone);
}

TEST(Particles, VapourIsPushedUpOnlyWhileSlowerThanFifty) {
  auto g = puzzle_test::openLevel("1");
  g.step();
  DynamicParticle& slow = drop(*g.engine, {6, 0, 0});
  DynamicParticle& fast = drop(*g.engine, {7, -3, 0});
  slow.SetState(DynamicParticle::GAS);
  fast.SetState(DynamicParticle::GAS);
  g.step(6);  // five physics steps of 0.02 s
  float mass = body(slow).mass();
  EXPECT_GT(body(slow).velocity().y, 0.8f * 7 / mass * 0.1f);
  body(fast).setVelocity({0, 60});
  g.step(6);
  EXPECT_LE(body(fast).velocity().y, 60);
  EXPECT_FALSE(slow.gas);  // rising vapour is not evaporating: it never shrinks
  EXPECT_FLOAT_EQ(slow.object().localScale().x, 1);
}

TEST(Particles, ADropOnAHotPlateEvaporatesAndShrinksAwayOverItsLifetime) {
  auto g = puzzle_test::openLevel("3");  // Hot1 lies on the ground below the tap
  g.step();
  engine::Vec3 plate = g.engine->find("Hot1")->position();
  DynamicParticle& p = drop(*g.engine, {plate.x, plate.y + 0.25f, 0});
  engine::Ref<engine::Object> o = &p.object();
  double touched = -1;
  for (int i = 0; i < 60 && touched < 0; ++i) {
    g.step();
    if (p.gas) touched = g.engine->clock().time();
  }
  ASSERT_GT(touched, 0);
  EXPECT_FLOAT_EQ(p.startTime, static_cast<float>(touched));
  EXPECT_EQ(p.object().get<engine::SpriteRenderer>()->color, p.GasCol);
  EXPECT_EQ(p.object().get<engine::SpriteRenderer>()->order, 3);
  EXPECT_FLOAT_EQ(body(p).gravityScale(), -0.5f);
  EXPECT_FALSE(p.object().get<engine::Collider2D>()->enabled());
  EXPECT_EQ(p.currentState, DynamicParticle::WATER);  // evaporating is not a state

  g.run(1.5);
  double t = g.engine->clock().time() - touched;
  EXPECT_NEAR(p.scaleValue, 1 - t / 3, 1e-4);
  EXPECT_NEAR(p.object().localScale().y, p.scaleValue, 1e-6);
  EXPECT_FLOAT_EQ(p.object().localScale().z, 0);
  while (o && g.engine->clock().time() < touched + 3.1) g.step();
  EXPECT_FALSE(o);
  EXPECT_NEAR(g.engine->clock().time() - touched, 3.0, 1.0 / 60 + 1e-6);
}

TEST(Particles, WaterTouchingLavaTurnsToVapourLavaStaysLava) {
  auto g = puzzle_test::openLevel("1");
  g.step();
  DynamicParticle& lava = drop(*g.engine, {6, -3.9f, 0});
  lava.SetState(DynamicParticle::LAVA);
  DynamicParticle& water = drop(*g.engine, {6, -3.2f, 0});
  g.run(1.0);
  EXPECT_EQ(water.currentState, DynamicParticle::GAS);
  EXPECT_FLOAT_EQ(water.particleLifeTime, 1.5f);
  EXPECT_EQ(lava.currentState, DynamicParticle::LAVA);
}

TEST(Particles, ATapGivesEachDropItsStateLifetimeAndPlaceNoneDestroysThem) {
  struct Case {
    const char* state;
    DynamicParticle::STATES expected;
    float lifetime;
  } cases[] = {{"WATER", DynamicParticle::WATER, 3},
               {"GAS", DynamicParticle::GAS, 1.5f},
               {"LAVA", DynamicParticle::LAVA, 3},
               {"NONE", DynamicParticle::NONE, 0}};
  for (const Case& c : cases) {
    auto g = puzzle_test::openLevel("1");
    g.step();
    auto* tap = g.engine->find("Tap1")->get<game::ParticleGenerator>();
    tap->particlesState = static_cast<DynamicParticle::STATES>(
        std::find(DynamicParticle::kStateNames.begin(), DynamicParticle::kStateNames.end(), c.state) -
        DynamicParticle::kStateNames.begin());
    g.send({{"cmd", "tap"}, {"x", 6.0}, {"y", 2.0}});  // starts the level
    g.step(10);
    auto drops = g.engine->findWithTag("DynamicParticle");
    if (c.expected == DynamicParticle::NONE) {
      EXPECT_TRUE(drops.empty());
      continue;
    }
    ASSERT_EQ(drops.size(), 10u) << c.state;
    DynamicParticle* last = drops.back()->get<DynamicParticle>();
    EXPECT_EQ(last->currentState, c.expected) << c.state;
    EXPECT_FLOAT_EQ(last->particleLifeTime, c.lifetime) << c.state;
    EXPECT_EQ(drops.back()->parent(), g.engine->find("Particles"));
    // Born within 0.001 of the spout; the tap pours straight down.
    EXPECT_NEAR(drops.back()->position().x, g.engine->find("Tap1")->position().x, 0.0011) << c.state;
  }
}
