// The driver's ui, selected and slider commands, and what the object reply shows of widgets.
#include "platform/driver/driver.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"
#include "tests/ui/ui_fixture.h"

namespace ui_test {
namespace {

// Sends commands to a driver over the fixture's scene. The driver holds on to the engine, and as a
// member of the derived class it is destroyed before the engine in the base.
class UiDriverTest : public UiTest {
 protected:
  std::unique_ptr<engine::Driver> driver;

  void SetUp() override {
    // The engine must exist before the driver is made from it. Opening also runs one step, which
    // is why later checks expect frame 1.
    open();
    driver = std::make_unique<engine::Driver>(*engine);
    engine::installPlatformCommands(*driver);
  }
  // Goes through text both ways in, so a command is parsed as one from outside would be.
  json send(const json& command) { return driver->handle(command.dump()); }
  // Gives the first component of the type. Without one it records a failure and returns null, so a
  // lookup on the result gives null and the test goes on to its next check.
  static json component(const json& object, const std::string& type) {
    for (auto& c : object["components"])
      if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type << " in " << object.dump();
    return {};
  }
};

TEST_F(UiDriverTest, UiClicksAButtonAtOnceAndSelectedNamesIt) {
  EXPECT_EQ(send({{"cmd", "selected"}})["selected"], nullptr);
  // The reply to a command that runs no frame serves as the mark for the frame number.
  json before = send({{"cmd", "selected"}});
  json reply = send({{"cmd", "ui"}, {"name", "Play"}});
  EXPECT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["clicked"], true);
  EXPECT_EQ(reply["frame"], before["frame"]);  // no frame runs
  EXPECT_EQ(probe().hits, std::vector<int>{7});
  EXPECT_EQ(send({{"cmd", "selected"}})["selected"], "Play");

  reply = send({{"cmd", "ui"}, {"name", "Volume"}});  // a slider is only selected
  EXPECT_EQ(reply["clicked"], false);
  EXPECT_EQ(send({{"cmd", "selected"}})["selected"], "Volume");
  EXPECT_EQ(probe().hits, std::vector<int>{7});
}

TEST_F(UiDriverTest, UiRefusesWhatAPressCouldNotDo) {
  // Item sits under Panel through Content, so this makes it inactive while its own flag stays on.
  object("Panel").setActive(false);
  struct Case {
    json command;
    std::string error;
  } cases[] = {
      {{{"cmd", "ui"}, {"name", "Nope"}}, "no object named \"Nope\""},
      {{{"cmd", "ui"}}, "field \"name\" must be a text"},
      {{{"cmd", "ui"}, {"name", "Receiver"}}, "object \"Receiver\" has no UI button or slider"},
      {{{"cmd", "ui"}, {"name", "Label"}}, "object \"Label\" has no UI button or slider"},
      {{{"cmd", "ui"}, {"name", "Locked"}}, "the Button of \"Locked\" is not interactable"},
      {{{"cmd", "ui"}, {"name", "Item"}}, "object \"Item\" is not active"},
  };
  for (const Case& c : cases) {
    json reply = send(c.command);
    EXPECT_EQ(reply["ok"], false) << c.command.dump();
    EXPECT_EQ(reply["error"], c.error) << c.command.dump();
  }
  // Done after the table, since Play is the button that would otherwise accept the press.
  get<engine::Button>("Play").setEnabled(false);
  EXPECT_EQ(send({{"cmd", "ui"}, {"name", "Play"}})["error"], "the Button of \"Play\" is disabled");
  // A refusal must leave no trace: no operation invoked and nothing selected.
  EXPECT_TRUE(probe().hits.empty());
  EXPECT_EQ(send({{"cmd", "selected"}})["selected"], nullptr);
}

TEST_F(UiDriverTest, TheObjectReplyShowsEachWidgetsState) {
  get<engine::ScrollView>("Panel").setNormalizedPosition({0.5f, 0.25f});
  send({{"cmd", "ui"}, {"name", "Play"}});

  json play = send({{"cmd", "object"}, {"name", "Play"}});
  // Play is 200 x 100 round the canvas centre 960, 540, so its corner is at 960 - 100 and 540 -
  // 50.
  EXPECT_EQ(component(play, "UiRect")["screenRect"], json({860, 490, 200, 100}));
  json b = component(play, "Button");
  EXPECT_EQ(b["interactable"], true);
  EXPECT_EQ(b["selected"], true);
  EXPECT_EQ(b["target"], "Receiver");
  EXPECT_EQ(component(play, "Image")["enabled"], true);
  // The fixture gives the Image no sprite, and the reply shows that as null.
  EXPECT_EQ(component(play, "Image")["sprite"], nullptr);
  EXPECT_EQ(component(send({{"cmd", "object"}, {"name", "Locked"}}), "Button")["interactable"], false);

  json text = component(send({{"cmd", "object"}, {"name", "Label"}}), "Text");
  EXPECT_EQ(text["text"], "Play");
  EXPECT_EQ(text["fontSize"], 75);
  EXPECT_EQ(text["alignment"], "center");
  // The label's colour ends in 80 hex, which is 128 of 255, about 0.502.
  EXPECT_NEAR(text["color"][3].get<double>(), 128 / 255.0, 1e-6);

  json scroll = component(send({{"cmd", "object"}, {"name", "Panel"}}), "ScrollView");
  // 0.5 and 0.25 are exact in binary, so they survive the way from float to JSON and can be
  // compared without a tolerance.
  EXPECT_EQ(scroll["horizontalNormalizedPosition"], 0.5);
  EXPECT_EQ(scroll["verticalNormalizedPosition"], 0.25);
  EXPECT_EQ(component(send({{"cmd", "object"}, {"name", "Volume"}}), "Slider")["value"], 5);
}

TEST_F(UiDriverTest, TheDriversClickLandsOnTheButtonsRect) {
  // The click command aims at an object's world position, the point under its pivot.
  json reply = send({{"cmd", "click"}, {"name", "Play"}});
  EXPECT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(probe().hits, std::vector<int>{7});
}

TEST_F(UiDriverTest, SliderSetsTheValueAsCodeWouldAndRefusesWhatItCannotRead) {
  auto& slider = get<engine::Slider>("Volume");  // 0 to 10, 400 pixels wide
  slider.interactable = false;                   // code may set it all the same
  struct Set {
    json value;
    float shown;
  } sets[] = {{7.5, 7.5f}, {12, 10}, {-3, 0}, {1e30, 10}, {-1e30, 0}, {2, 2}};
  // 1e30 fits a float, so it is accepted and clamped to 10. The last entry leaves the slider at 2,
  // which the check after the refusals relies on.
  for (const Set& s : sets) {
    json reply = send({{"cmd", "slider"}, {"name", "Volume"}, {"value", s.value}});
    EXPECT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_FLOAT_EQ(reply["value"].get<float>(), s.shown) << s.value;
    // Still the one frame that opening the scene ran.
    EXPECT_EQ(reply["frame"], 1) << "runs no frame";
    // 400 pixels over a range of 10 make 40 pixels a unit, so 7.5 gives a fill 300 wide. It must
    // be right with no frame in between.
    EXPECT_NEAR(get<engine::UiRect>("Fill").screenRect().w, 40 * s.shown, 1e-3) << "the fill follows";
  }

  struct Bad {
    json command;
    std::string error;
  } bad[] = {
      {{{"cmd", "slider"}, {"value", 1}}, "missing field \"name\""},
      {{{"cmd", "slider"}, {"name", "Volume"}}, "missing field \"value\""},
      {{{"cmd", "slider"}, {"name", 3}, {"value", 1}}, "field \"name\" must be a text"},
      {{{"cmd", "slider"}, {"name", "Volume"}, {"value", "full"}}, "field \"value\" must be a number"},
      {{{"cmd", "slider"}, {"name", "Volume"}, {"value", nullptr}}, "field \"value\" must be a number"},
      {{{"cmd", "slider"}, {"name", "Volume"}, {"value", 1e39}},
       "field \"value\" must be a number from -3.4028234663852886e+38 to 3.4028234663852886e+38"},
      {{{"cmd", "slider"}, {"name", "Volume"}, {"value", -1e39}},
       "field \"value\" must be a number from -3.4028234663852886e+38 to 3.4028234663852886e+38"},
      {{{"cmd", "slider"}, {"name", "Nobody"}, {"value", 1}}, "no object named \"Nobody\""},
      {{{"cmd", "slider"}, {"name", "Play"}, {"value", 1}}, "object \"Play\" has no Slider"},
  };
  // A null value counts as present but not a number, so its error differs from that of a missing
  // field. 1e39 is beyond the largest float and is refused, where 1e30 above was clamped.
  for (const Bad& b : bad) {
    json reply = send(b.command);
    EXPECT_EQ(reply["ok"], false) << b.command.dump();
    EXPECT_EQ(reply["error"], b.error) << b.command.dump();
    EXPECT_EQ(reply["frame"], 1) << b.command.dump();
  }
  EXPECT_FLOAT_EQ(slider.value(), 2) << "a refusal changes nothing";

  // The game goes on: frames run and a press still sets the slider.
  slider.interactable = true;
  // The slider starts at x 100 and is 400 wide, so x 400 is (400 - 100) / 400 = 0.75 of the way,
  // or 7.5. The press and the release take a frame each, from 1 to 3.
  json reply = send({{"cmd", "tap"}, {"x", 400}, {"y", 120}, {"space", "screen"}});
  EXPECT_EQ(reply["frame"], 3);
  EXPECT_FLOAT_EQ(slider.value(), 7.5f);
}

}  // namespace
}  // namespace ui_test
