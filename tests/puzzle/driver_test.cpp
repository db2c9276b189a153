// The puzzle's driver additions: the fields the object reply lists for the
// puzzle and oscillation behaviours, and the click sound of UI buttons.
#include <gtest/gtest.h>

#include "tests/puzzle/puzzle_support.h"
#include "tests/support/scene_folder.h"

using nlohmann::json;

TEST(PuzzleDriver, TheObjectReplyListsThePuzzleFieldsByName) {
  auto g = puzzle_test::openLevel("23");  // a water tap and a lava tap
  g.step();
  // Tap2 is the lava tap. It is read before anything is drawn, so it is still disabled and shows
  // the values the level gave it.
  json tap = g.component("Tap2", "ParticleGenerator");
  EXPECT_EQ(tap["enabled"], false);
  EXPECT_EQ(tap["particlesState"], "LAVA");
  EXPECT_EQ(tap["particlesParent"], "Particles");
  EXPECT_EQ(tap["PARTICLE_LIFETIME"], 3.0);
  EXPECT_EQ(tap["particleForce"], json({0.0, 0.0, 0.0}));
  // No drop has been spawned yet, so the last spawn still lies immensely far before time 0.
  EXPECT_LT(tap["lastSpawnTime"].get<double>(), -1e38);

  // A tap on an empty place is enough to start the level, and the frames after it let the first
  // drops appear, so that there is one to read.
  g.send({{"cmd", "tap"}, {"x", 5.0}, {"y", 2.0}});
  g.step(3);
  json drop = g.component("DynamicParticle", "DynamicParticle");
  for (const char* f :
       {"currentState", "GAS_FLOATABILITY", "particleLifeTime", "startTime", "gas", "GasCol", "scaleValue"})
    EXPECT_TRUE(drop.contains(f)) << f;
  EXPECT_EQ(drop["currentState"], "WATER");
  EXPECT_EQ(drop["GasCol"].size(), 4u);

  json gm = g.component("GameManager", "GameManager");
  for (const char* f : {"clickCont",  "stopHolding", "allowDrawing", "listLine", "listPoint", "PenCapacity",
                        "Star1",      "Star2",       "Star3",        "LevComp",  "Pencil",    "SurpriseGlass",
                        "HappyGlass", "lineColor",   "lineMaterial", "Hint",     "Obs",       "waterTap",
                        "Glass",      "LastMosPos",  "currentLine"})
    EXPECT_TRUE(gm.contains(f)) << f;
  // References to objects are reported by name, and a list of them as an array of names even when
  // it holds one. An empty reference, such as currentLine below, is reported as null.
  EXPECT_EQ(gm["waterTap"], json({"Tap1", "Tap2"}));
  EXPECT_EQ(gm["Hint"], json({"Hint1"}));
  EXPECT_EQ(gm["SurpriseGlass"], "art/puzzle/glass_surprise.svg");
  EXPECT_EQ(gm["currentLine"], nullptr) << "the tap's one-point line is gone";

  json glass = g.component("GlassTrigger", "GlassFill");
  EXPECT_EQ(glass["trigCont"], 0);
  EXPECT_EQ(glass["Star"], 0);
  EXPECT_EQ(glass["gm"], "GameManager");

  json wobble = g.component("Pencil", "TrignometricRotation");
  for (const char* f : {"AngleLimit", "RotationFrequency", "FinalRotation", "StartRotation"})
    EXPECT_TRUE(wobble.contains(f)) << f;
}

// The scene is sound except for the clip, whose file was never written to the folder. Opening it
// must return an error that names both the field and the object, so that the faulty button can be
// found in a large scene.
TEST(PuzzleDriver, AButtonsClickSoundIsCheckedLikeEveryClip) {
  testing_support::SceneFolder folder;
  json canvas = {{"name", "UI"},
                 {"components", {{{"type", "Canvas"}}}},
                 {"children",
                  {{{"name", "Go"},
                    {"components",
                     {{{"type", "UiRect"}}, {{"type", "Button"}, {"clickSound", "sounds/missing.wav"}}}}}}}};
  folder.addScene("Bad", {{"objects", {canvas}}});
  auto e = testing_support::makeEngine(folder);
  std::string err = e->openScene("Bad");
  EXPECT_NE(err.find("Button.clickSound"), std::string::npos) << err;
  EXPECT_NE(err.find("\"Go\""), std::string::npos) << err;
}
