// Sprite buttons driven with real input through the driver: presses that
// leave and come back, blockers in front, item numbers, disabling,
// multi-touch, and the frames, sounds and events along the way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "navigation/sprite_button.h"
#include "platform/core/behaviour.h"
#include "platform/media/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/sprites/toolkit_sprite.h"
#include "platform/ui/touch_size.h"
#include "tests/navigation/nav_support.h"
#include "tests/support/scene_folder.h"

using game::SpriteButton;
using nlohmann::json;
using testing_support::SceneFolder;

namespace {

// The target of the buttons: writes every operation it receives, and
// whether an argument came with it, to the log.
class Probe : public engine::Behaviour {};

// Reads the file as raw bytes, so the sound's data is copied unchanged; a file that cannot be
// opened gives an empty string.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds a sprite button with full feedback; the keys in button replace the defaults of the same
// name and leave the rest. So "plain" loses its sounds but still sends "press" to Target. The up
// and down frames are not named here and come from the component's own defaults.
json buttonObject(const std::string& name, json position, json button) {
  json sb = {{"type", "SpriteButton"},
             {"targetObject", "Target"},
             {"ActionDown", "down"},
             {"ActionUp", "press"},
             {"buttonPressedSprite", "button_pressed"},
             {"buttonDownSound", "sounds/down.wav"},
             {"buttonUpSound", "sounds/up.wav"},
             {"buttonPressedSound", "sounds/pressed.wav"}};
  sb.update(button);
  return {{"name", name},
          {"position", position},
          {"components", json::array({{{"type", "ToolkitSprite"}, {"collection", "btn.json"}}, sb})}};
}

// Builds a scene folder, an engine and a scene afresh for each test. button_ points into the scene
// and owns nothing; events_ is filled by listeners on that one button.
class SpriteButtonTest : public testing_support::DrivenSceneTest {
 protected:
  void SetUp() override {
    nav_test::resetState();
    folder_.writeSvg("art/up.svg", 216, 108);  // 2 x 1 world units
    folder_.writeSvg("art/down.svg", 216, 108);
    folder_.writeSvg("art/pressed.svg", 216, 108);
    folder_.writeFile(
        "btn.json",
        json{{"frames", json::array({
                            {{"id", 0}, {"name", "button_up"}, {"sprite", "art/up.svg"}},
                            {{"id", 1}, {"name", "button_down"}, {"sprite", "art/down.svg"}},
                            {{"id", 2}, {"name", "button_pressed"}, {"sprite", "art/pressed.svg"}},
                        })}}
            .dump());
    // One real sound is stored under three names, so the clip in a sound event tells which of the
    // button's sounds played.
    std::string wav = fileText(BIRYANI_SOURCE_DIR "/scenes/sounds/click.wav");
    for (const char* n : {"sounds/down.wav", "sounds/up.wav", "sounds/pressed.wav"})
      folder_.writeFile(n, wav);

    // At 108 pixels a unit each picture is 2 wide and 1 high, so "blocked" spans x 3 to 5 and
    // "behind" x -5 to -3. The lower z is nearer the viewer: Blocker at -1 stands in front of its
    // button, Backdrop at 1 behind.
    json objects = json::array({
        buttonObject("button", {0, 0, 0}, json::object()),
        // A collider in front of this one takes its presses; one behind does not.
        buttonObject("blocked", {4, 0, 0}, json::object()),
        {{"name", "Blocker"},
         {"position", {4, 0, -1}},
         {"components", json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 0.1}}}})}},
        buttonObject("behind", {-4, 0, 0}, json::object()),
        {{"name", "Backdrop"},
         {"position", {-4, 0, 1}},
         {"components", json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 0.1}}}})}},
        // No down or pressed frame, no sounds.
        buttonObject("plain", {0, 3, 0},
                     {{"buttonDownSprite", ""},
                      {"buttonPressedSprite", ""},
                      {"buttonDownSound", ""},
                      {"buttonUpSound", ""},
                      {"buttonPressedSound", ""}}),
        {{"name", "Target"}, {"components", json::array({{{"type", "Probe"}}})}},
    });
    folder_.addScene("Buttons", {{"objects", objects}});
    auto engine = testing_support::makeEngine(folder_);
    // Probe must be registered before the scene opens, since the scene names it as a component
    // type.
    engine::TypeInfo& probe = engine->registry().add<Probe>("Probe");
    // The same function body serves both operations. Each keeps its own copy of the name and logs
    // lines such as "down none" or "press 3", which the tests compare word for word.
    for (const char* op : {"down", "press"})
      probe.operations[op] = [op = std::string(op)](engine::Component& c, std::optional<int> arg) {
        c.engine().log().info(op + " " + (arg ? std::to_string(*arg) : "none"));
      };
    ASSERT_EQ(engine->openScene("Buttons"), "");
    drive(std::move(engine), {.platform = false});
    // Behaviours start in the first frame, so the fitted colliders, sound sources and frame ids
    // are there once this step is done.
    step();
    button_ = engine_->find("button")->get<SpriteButton>();
    for (auto* list : {&button_->ButtonDownEvent, &button_->ButtonUpEvent, &button_->ButtonAutoFireEvent,
                       &button_->ButtonPressedEvent}) {
      const char* name = list == &button_->ButtonDownEvent      ? "Down"
                         : list == &button_->ButtonUpEvent      ? "Up"
                         : list == &button_->ButtonPressedEvent ? "Pressed"
                                                                : "AutoFire";
      list->push_back([this, name](SpriteButton&) {
        // Repeats of AutoFire in a row are kept as one, since their number depends on how many
        // frames the press lasts; the other events are recorded each time. Down, AutoFire,
        // AutoFire, Up becomes Down, AutoFire, Up.
        if (events_.empty() || events_.back() != name || std::string(name) != "AutoFire")
          events_.push_back(name);
      });
    }
  }

  std::vector<std::string> logLines() const {
    std::vector<std::string> out;
    for (auto& e : events("log")) out.push_back(e.fields["text"]);
    return out;
  }
  std::vector<std::string> soundsOf(const std::string& object) const {
    std::vector<std::string> out;
    for (auto& e : events("sound", "object", object)) out.push_back(e.fields["clip"]);
    return out;
  }
  std::string frameOf(const std::string& object) const {
    return engine_->find(object)->get<engine::ToolkitSprite>()->frameName();
  }
  float scaleOf(const std::string& object) const { return engine_->find(object)->localScale().x; }

  SceneFolder folder_;
  SpriteButton* button_ = nullptr;
  std::vector<std::string> events_;
};

}  // namespace

TEST_F(SpriteButtonTest, SetUpFitsACollider_AddsASource_ResolvesFrames) {
  auto* box = engine_->find("button")->get<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  auto bounds = box->bounds();
  ASSERT_TRUE(bounds.has_value());
  // The 216-pixel width is already above the minimum and stays 2 units; the 108-pixel height is
  // below it and is raised to kMinTouchPixels, about 1.23 units.
  EXPECT_NEAR(bounds->size().x, 2, 1e-4);
  EXPECT_NEAR(bounds->size().y, engine::kMinTouchPixels / 108,
              1e-4);  // a 108-pixel picture, a fingertip's reach
  EXPECT_NEAR(bounds->size().z, 0.2, 1e-4);
  EXPECT_NE(engine_->find("button")->get<engine::AudioSource>(), nullptr);
  EXPECT_EQ(engine_->find("plain")->get<engine::AudioSource>(), nullptr);  // no sounds, no source
  EXPECT_EQ(button_->buttonUpSpriteId, 0);
  EXPECT_EQ(button_->buttonDownSpriteId, 1);
  EXPECT_EQ(button_->buttonPressedSpriteId, 2);
  auto* plain = engine_->find("plain")->get<SpriteButton>();
  // An empty frame name gives the id -1, which stands for no frame.
  EXPECT_EQ(plain->buttonDownSpriteId, -1);
  EXPECT_EQ(plain->buttonPressedSpriteId, -1);
}

TEST_F(SpriteButtonTest, APictureSmallerThanAFingertipTakesPressesOverOne) {
  SpriteButton* plain = engine_->find("plain")->get<SpriteButton>();
  ASSERT_TRUE(plain->touchRect());
  EXPECT_NEAR(plain->touchRect()->w, 216, 0.01);
  EXPECT_NEAR(plain->touchRect()->h, engine::kMinTouchPixels, 0.01);
  // The picture ends 0.5 above its centre; presses land up to 0.616 (66.5 pixels).
  struct Case {
    float y;
    bool lands;
  };
  // The button's centre is at y 3. The taps at 3.58 and 2.42 lie 0.58 from it, outside the picture
  // but within 0.616; those at 3.65 and 2.35 lie 0.65 away and miss.
  for (Case c : {Case{3.58f, true}, Case{2.42f, true}, Case{3.65f, false}, Case{2.35f, false}}) {
    std::size_t before = logLines().size();
    send({{"cmd", "tap"}, {"x", 0}, {"y", c.y}});
    step(30);
    EXPECT_EQ(logLines().size() > before, c.lands) << c.y;
  }
  // Scaled down on the screen, it keeps a fingertip's size on both sides.
  engine_->find("plain")->setLocalScale({0.25f, 0.25f, 1});
  // A quarter of 216 by 108 is 54 by 27 pixels, so both sides are raised to the minimum. At scale
  // 2 both are above it and the rectangle is the picture's own size.
  step(1);
  EXPECT_NEAR(plain->touchRect()->w, engine::kMinTouchPixels, 0.01);
  EXPECT_NEAR(plain->touchRect()->h, engine::kMinTouchPixels, 0.01);
  engine_->find("plain")->setLocalScale({2, 2, 1});
  step(1);
  EXPECT_NEAR(plain->touchRect()->w, 432, 0.01);
  EXPECT_NEAR(plain->touchRect()->h, 216, 0.01);
}

TEST_F(SpriteButtonTest, PressThatLeavesAndComesBackCompletesOnReleaseOverIt) {
  pointer("down", 0, 0);
  step(1);
  EXPECT_TRUE(button_->buttonDown);
  EXPECT_TRUE(logLines().empty());  // grows first, over 0.05 s of real time
  step(1);
  EXPECT_GT(scaleOf("button"), 1.f);
  EXPECT_LT(scaleOf("button"), 1.1f);
  // This makes five frames in all; at 60 frames a second the growth takes three, so it has ended
  // and ActionDown has run.
  step(3);
  EXPECT_FLOAT_EQ(scaleOf("button"), 1.1f);
  EXPECT_EQ(frameOf("button"), "button_down");
  EXPECT_EQ(logLines(), std::vector<std::string>{"down none"});
  EXPECT_EQ(soundsOf("button"), std::vector<std::string>{"sounds/down.wav"});

  pointer("move", 0, -3);  // off the button
  step(5);
  // Leaving undoes the look and plays the up sound, but the press is not over: nothing goes to the
  // target, and coming back takes it up again.
  EXPECT_FLOAT_EQ(scaleOf("button"), 1.f);
  EXPECT_EQ(frameOf("button"), "button_up");
  EXPECT_EQ(soundsOf("button"), (std::vector<std::string>{"sounds/down.wav", "sounds/up.wav"}));

  pointer("move", 0.5f, 0.2f);  // back over it: the down sound again
  step(5);
  EXPECT_FLOAT_EQ(scaleOf("button"), 1.1f);
  EXPECT_EQ(frameOf("button"), "button_down");
  EXPECT_EQ(soundsOf("button").back(), "sounds/down.wav");

  pointer("up", 0.5f, 0.2f);
  step(5);
  EXPECT_FLOAT_EQ(scaleOf("button"), 1.f);
  EXPECT_EQ(frameOf("button"), "button_pressed");
  EXPECT_EQ(logLines(), (std::vector<std::string>{"down none", "press none"}));
  EXPECT_EQ(soundsOf("button").back(), "sounds/pressed.wav");
  EXPECT_TRUE(button_->buttonDown);  // the pressed frame stays 0.3 s
  send({{"cmd", "run"}, {"seconds", 0.3}});
  EXPECT_EQ(frameOf("button"), "button_up");
  EXPECT_FALSE(button_->buttonDown);
  // ActionDown runs once, at the start of the press only.
  EXPECT_EQ(events_,
            (std::vector<std::string>{"Down", "AutoFire", "Up", "Down", "AutoFire", "Up", "Pressed"}));
}

TEST_F(SpriteButtonTest, ReleaseAwayFromTheButtonCompletesNothing) {
  pointer("down", 0, 0);
  step(5);
  pointer("move", 5, 3);
  step(5);
  pointer("up", 5, 3);
  step(5);
  EXPECT_EQ(logLines(), std::vector<std::string>{"down none"});
  EXPECT_FALSE(button_->buttonDown);
  EXPECT_EQ(soundsOf("button").size(), 2u);  // down, then up on leaving; no pressed sound
  EXPECT_EQ(frameOf("button"), "button_up");
}

TEST_F(SpriteButtonTest, AColliderInFrontBlocksThePress_OneBehindDoesNot) {
  // Blocker is 1 wide and covers x 3.5 to 4.5, so the tap at 4 meets it first, while 4.8 lies past
  // it but still on the button, which reaches to 5.
  send({{"cmd", "tap"}, {"x", 4}, {"y", 0}});
  step(30);
  EXPECT_FALSE(engine_->find("blocked")->get<SpriteButton>()->buttonDown);
  EXPECT_TRUE(soundsOf("blocked").empty());
  EXPECT_TRUE(logLines().empty());
  // Past the blocker's edge the same button takes the press.
  send({{"cmd", "tap"}, {"x", 4.8f}, {"y", 0}});
  step(30);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"down none", "press none"}));

  send({{"cmd", "tap"}, {"x", -4}, {"y", 0}});
  step(30);
  EXPECT_EQ(soundsOf("behind").size(), 2u);
}

TEST_F(SpriteButtonTest, ItemNumberIsTheArgumentUnlessItIsZero) {
  for (auto [item, expected] :
       {std::pair{0, "press none"}, std::pair{3, "press 3"}, std::pair{-2, "press -2"}}) {
    button_->itemNumber = item;
    std::size_t before = logLines().size();
    send({{"cmd", "tap"}, {"x", 0}, {"y", 0}});
    // buttonDown stays true for the 0.3 s of the pressed frame, so 0.5 s brings the button to rest
    // before the next tap.
    send({{"cmd", "run"}, {"seconds", 0.5}});
    // Each tap logs two lines, one from ActionDown and one from ActionUp; only the second is
    // compared.
    ASSERT_EQ(logLines().size(), before + 2) << item;
    EXPECT_EQ(logLines().back(), expected);
  }
}

TEST_F(SpriteButtonTest, ADisabledButtonIgnoresPresses_APressUnderWayRunsToItsEnd) {
  button_->setEnabled(false);
  send({{"cmd", "tap"}, {"x", 0}, {"y", 0}});
  step(30);
  EXPECT_TRUE(logLines().empty());
  EXPECT_TRUE(soundsOf("button").empty());

  button_->setEnabled(true);
  pointer("down", 0, 0);
  step(5);
  // Disabling in mid-press stops new presses from starting, but the release is still followed and
  // sends "press".
  button_->setEnabled(false);
  pointer("up", 0, 0);
  step(10);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"down none", "press none"}));
}

TEST_F(SpriteButtonTest, MultiTouchTakesTheFirstBeganTouchThatHitsAndFollowsThatFinger) {
  // The last argument is the finger's id. All three touches begin before the next frame, so the
  // button meets them together and their order decides.
  touch("began", 0, -3, 7);    // misses
  touch("began", 0, 0.2f, 8);  // hits: this finger presses
  touch("began", 0.5f, 0, 9);  // hits too, but comes later
  step(5);
  EXPECT_TRUE(button_->buttonDown);
  EXPECT_EQ(logLines(), std::vector<std::string>{"down none"});

  // Finger 9 was over the button too, yet lifting it ends nothing, because the press belongs to
  // finger 8 alone.
  touch("ended", 0.5f, 0, 9);
  touch("ended", 0, -3, 7);
  step(5);
  EXPECT_EQ(logLines().size(), 1u);  // finger 8 still holds it
  touch("moved", 0.2f, 0.1f, 8);
  step(2);
  touch("ended", 0.2f, 0.1f, 8);
  step(5);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"down none", "press none"}));
}

TEST_F(SpriteButtonTest, OneTouchAloneGoesThroughThePointer) {
  // A single touch is the pointer on a device; the touch list alone starts nothing.
  touch("began", 0, 0, 3);
  step(5);
  EXPECT_FALSE(button_->buttonDown);
}

TEST_F(SpriteButtonTest, EmptyActionStillGivesFeedback_EmptyFramesLeaveTheSprite) {
  // Only the message to the target goes away; the sound, the pressed frame and the Pressed event
  // do not depend on it.
  button_->ActionUp.clear();
  send({{"cmd", "tap"}, {"x", 0}, {"y", 0}});
  step(5);
  EXPECT_EQ(logLines(), std::vector<std::string>{"down none"});
  EXPECT_EQ(soundsOf("button").back(), "sounds/pressed.wav");
  EXPECT_EQ(frameOf("button"), "button_pressed");
  EXPECT_EQ(events_.back(), "Pressed");

  pointer("down", 0, 3);  // the plain button: no down frame, no pressed frame
  step(5);
  // With no down frame the sprite keeps the one it shows, although the press is under way.
  EXPECT_EQ(frameOf("plain"), "button_up");
  EXPECT_TRUE(engine_->find("plain")->get<SpriteButton>()->buttonDown);
  pointer("up", 0, 3);
  step(5);
  EXPECT_EQ(frameOf("plain"), "button_up");
  // "plain" has its own ActionUp, so clearing the one on button_ left it alone.
  EXPECT_EQ(logLines().back(), "press none");
}
