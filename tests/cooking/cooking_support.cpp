#include "tests/cooking/cooking_support.h"

#include <cmath>
#include <cstdint>

#include "game/game.h"
#include "navigation/game_manager1.h"
#include "platform/platform.h"

namespace cooking_test {

void resetState() {
  game::GameManager1& gm = game::GameManager1::Instance();
  gm.check = false;
  gm.b_isRateCall = false;
  gm.cut = 0;
  gm.pato.reset();
  gm.Scene_name.reset();
}

std::unique_ptr<engine::Engine> openGame(const std::string& scene) {
  resetState();
  engine::EngineSettings settings;
  settings.scenesDir = BIRYANI_SOURCE_DIR "/scenes";
  auto e = std::make_unique<engine::Engine>(settings);
  e->log().setEcho(nullptr);
  engine::installPlatform(*e);
  game::registerGame(*e);
  EXPECT_EQ(e->readProject(), "");
  EXPECT_EQ(e->openScene(scene), "");
  return e;
}

bool near(engine::Vec3 a, engine::Vec3 b, float tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
         std::fabs(a.z - b.z) < tolerance;
}

int logCount(const engine::Engine& e, const std::string& text) {
  int n = 0;
  for (auto& ev : testing_support::eventsOf(e, "log"))
    if (ev.fields["text"] == text) ++n;
  return n;
}

std::vector<std::string> warnings(const engine::Engine& e, const std::string& containing) {
  std::vector<std::string> out;
  for (auto& ev : testing_support::eventsOf(e, "warning")) {
    std::string text = ev.fields["text"];
    if (text.find(containing) != std::string::npos) out.push_back(text);
  }
  return out;
}

std::string silentWav(double seconds) {
  const std::uint32_t rate = 8000, samples = static_cast<std::uint32_t>(std::lround(seconds * rate));
  std::string out;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto put16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  put32(36 + samples * 2);
  out += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  out += "data";
  put32(samples * 2);
  out.append(samples * 2, '\0');
  return out;
}

}  // namespace cooking_test
