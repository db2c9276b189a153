// The driver's "display": a displayed frame of any length runs 0 to 5 ticks,
// so a display that stalls (a pause, a window dragged, a clock stepping
// back) never makes the game run a burst of ticks to catch up.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/driver/display_command.h"
#include "platform/driver/driver.h"

namespace {

using nlohmann::json;

class Display : public ::testing::Test {
 protected:
  Display() { engine::addDisplayCommand(driver_, engine::headlessDisplay(driver_)); }

  // The ticks the reply reports, checked against the frames the game ran.
  int show(const json& seconds) {
    std::int64_t before = engine_.clock().frame();
    json reply = driver_.handle(json{{"cmd", "display"}, {"seconds", seconds}}.dump());
    EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    int ticks = reply.value("ticks", -1);
    EXPECT_EQ(engine_.clock().frame() - before, ticks);
    return ticks;
  }

  engine::Engine engine_;
  engine::Driver driver_{engine_};
};

TEST_F(Display, AStalledDisplayRunsAtMostFiveTicksAndThenOneAFrameAgain) {
  int before = 0;
  for (int i = 0; i < 30; ++i) before += show(1.0 / 60);
  EXPECT_EQ(before, 30);
  double time = engine_.clock().time();
  EXPECT_EQ(show(2.0), 5);  // paused for 2 s, then resumed
  EXPECT_NEAR(engine_.clock().time() - time, 5.0 / 60, 1e-9);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(show(1.0 / 60), 1);
}

TEST_F(Display, AnyFrameLengthRunsZeroToFiveTicks) {
  struct Case {
    double seconds;
    int ticks;
  } cases[] = {{0, 0}, {-0.5, 0}, {-1e6, 0}, {1.0 / 120, 0}, {1.0 / 30, 2}, {5.0, 5}, {1e6, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    engine::Engine e;
    engine::Driver d(e);
    engine::addDisplayCommand(d, engine::headlessDisplay(d));
    json reply = d.handle(json{{"cmd", "display"}, {"seconds", c.seconds}}.dump());
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    EXPECT_EQ(reply["ticks"], c.ticks);
    EXPECT_EQ(e.clock().frame(), c.ticks);
  }
}

TEST_F(Display, ALengthThatIsNoNumberIsRefusedAndRunsNothing) {
  for (const char* line : {R"({"cmd":"display"})", R"({"cmd":"display","seconds":"2"})",
                           R"({"cmd":"display","seconds":1e300})", R"({"cmd":"display","seconds":null})"}) {
    json reply = driver_.handle(line);
    EXPECT_FALSE(reply["ok"].get<bool>()) << line;
    EXPECT_NE(reply.value("error", "").find("seconds"), std::string::npos) << reply.dump();
  }
  EXPECT_EQ(engine_.clock().frame(), 0);
}

}  // namespace
