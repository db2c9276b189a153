/*
 * Helpers that compare positions, filter an engine's trace and build a silent sound in memory, and
 * the methods of a fixture that plays a game scene through driver commands. The fixture's readers
 * take their numbers from the driver's JSON replies, and its actions are sent as commands too.
 */
#include "tests/cooking/cooking_support.h"

#include <cmath>
#include <cstdint>

namespace cooking_test {

// Each axis is checked on its own, and a difference equal to the tolerance already fails.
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
    // Matches part of the text, unlike logCount, which wants the whole line; an empty string
    // matches every warning.
    if (text.find(containing) != std::string::npos) out.push_back(text);
  }
  return out;
}

std::string silentWav(double seconds) {
  const std::uint32_t rate = 8000, samples = static_cast<std::uint32_t>(std::lround(seconds * rate));
  std::string out;
  // WAV numbers are little-endian, so the lowest byte goes first whatever the machine's own order.
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto put16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 36 of the 44 header bytes. For 0.5 s
  // there are 4000 samples, 8000 data bytes and a size of 8036.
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

void Played::open(const std::string& scene) { drive(openGame(scene), {.game = true}); }

engine::Vec3 Played::position(const std::string& name) {
  nlohmann::json p = object(name)["position"];
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

engine::Vec2 Played::screen(const std::string& name) {
  nlohmann::json p = object(name)["screen"];
  return {p[0].get<float>(), p[1].get<float>()};
}

void Played::tapScreen(engine::Vec2 at) {
  send({{"cmd", "tap"}, {"x", at.x}, {"y", at.y}, {"space", "screen"}});
}

void Played::setState(const std::string& field, const nlohmann::json& value) {
  send({{"cmd", "setstate"}, {"field", field}, {"value", value}});
}

}  // namespace cooking_test
