// Both pan stations played through from the loading scene by real input,
// as a player would: the potato biryani by mouse, another variant by
// finger, to the serving station, with no warning on the way.
#include <gtest/gtest.h>

#include "navigation/game_manager1.h"
#include "tests/cooking/cooking_support.h"
#include "tests/cooking/pan_support.h"

namespace {

using engine::Vec2;

// Plays a whole variant across both stations and afterwards reads from the trace which groups ran,
// so the order of the utensils is checked as well as the arrival.
class PanFlow : public pan_test::PanPlay {
 protected:
  // The timeout is in engine time. Returns false if the scene has not come by then, so callers
  // wrap it in an ASSERT.
  bool runUntilScene(const std::string& scene, double timeout) {
    double end = now() + timeout;
    while (engine_->sceneName() != scene && now() < end) step();
    return engine_->sceneName() == scene;
  }
  // Each utensil in turn: wait for it to come to rest, then pour it.
  void pourAll(const std::vector<std::string>& bowls) {
    for (const std::string& bowl : bowls) {
      SCOPED_TRACE(bowl);
      ASSERT_TRUE(waitForRest(bowl)) << "did not come within reach";
      // The log goes on growing over the whole run, so each pour is judged by its own increase of
      // 1.
      int before = count("log", "text", "in pan");
      pourInto(bowl, box("pan").centre());
      EXPECT_EQ(count("log", "text", "in pan"), before + 1);
    }
  }
  void stirToTheEnd(const std::string& spoon) {
    ASSERT_TRUE(waitForRest(spoon));
    Vec2 finger = grabAndMove(spoon, box("pan").centre(), 6);
    // The spoon stops being draggable when stirring is over. The cap of 600 frames, 10 s at 60
    // frames a second, keeps a stuck stir from looping for ever.
    for (int frames = 0; draggable(spoon) && frames < 600; ++frames) step();
    EXPECT_FALSE(draggable(spoon)) << "stirring did not end";
    release(finger);
  }
  void play(const char* variant, bool byFinger, const std::vector<std::string>& mixingBowls) {
    open("Loading_br");
    // The variant and the target are set while the loading scene is up, before "Mixing" starts
    // with them.
    send({{"cmd", "setstate"}, {"field", "pato"}, {"value", variant}});
    send({{"cmd", "setstate"}, {"field", "Scene_name"}, {"value", "Mixing"}});
    ASSERT_TRUE(runUntilScene("Mixing", 8));
    touch_ = byFinger;

    click("Menu book");
    click("b2");
    pourAll(mixingBowls);
    stirToTheEnd("Spoon");
    // Read before "next" is pressed, as the bowls are gone once the scene changes.
    potatoAtEnd_ = at("potato_bowl");
    chickenAtEnd_ = at("chicken_bowl");
    ASSERT_TRUE(waitForRest("next", 3));
    click("next");
    ASSERT_TRUE(runUntilScene("Loading_br", 3));
    ASSERT_TRUE(runUntilScene("Boiling", 8));

    click("b2");
    // The order is the same for both variants, which differ just in "Mixing".
    pourAll({"water", "rice_bowl", "leaf_bowl", "long_bowl", "sofe_bowl", "black_bowl", "mixer_bowl"});
    stirToTheEnd("Spoon2");
    ASSERT_TRUE(waitForRest("next", 3));
    click("next");
    ASSERT_TRUE(runUntilScene("Loading_br", 3));
    ASSERT_TRUE(runUntilScene("Toping_br", 8));
    // The message is built only on failure, so warnings()[0] is not read from an empty list.
    EXPECT_TRUE(warnings().empty()) << warnings()[0];
  }
  engine::Vec3 potatoAtEnd_, chickenAtEnd_;

  std::vector<std::string> pouredIn(const std::string& scene) {
    // The utensils whose groups ran, in order, from the trace of one scene.
    std::vector<std::string> out;
    bool inScene = false;
    for (const auto& e : engine_->log().events()) {
      // Each scene start switches the flag on or off, so groups of the scenes before and after are
      // left out.
      if (e.event == "scene-start") inScene = e.fields["scene"] == scene;
      if (inScene && e.event == "group") out.push_back(e.fields["id"]);
    }
    return out;
  }
};

TEST_F(PanFlow, ThePotatoBiryaniByMouse) {
  play("Aloo", false,
       {"oil", "oni_bowl", "mirch_bowl", "curry_bowl", "ginger_bowl", "clov_bowl", "potato_bowl", "salt",
        "tomato_bowl"});
  // Group 10, which brings the chicken, is missing here, while the potato's group 7 takes its
  // place after 6.
  EXPECT_EQ(pouredIn("Mixing"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "11", "30"}));
  // 7 is the x at which the bowl waits out of view, so an unchanged value means it was never
  // brought in.
  EXPECT_FLOAT_EQ(chickenAtEnd_.x, 7) << "the chicken never came";
  EXPECT_EQ(pouredIn("Boiling"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "9", "11", "12", "30"}));
  EXPECT_EQ(game::GameManager1::Instance().Scene_name, "Toping_br");
}

TEST_F(PanFlow, TheLahoreBiryaniByFinger) {
  play("Lahore", true,
       {"oil", "oni_bowl", "mirch_bowl", "curry_bowl", "ginger_bowl", "clov_bowl", "salt", "tomato_bowl",
        "chicken_bowl"});
  // The counterpart of the potato run: 7 is skipped and 10 comes in before the spoon's group 11.
  EXPECT_EQ(pouredIn("Mixing"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "8", "9", "10", "11", "30"}));
  EXPECT_FLOAT_EQ(potatoAtEnd_.x, 7) << "the potato never came";
}

}  // namespace
