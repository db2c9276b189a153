#include "tests/navigation/nav_support.h"

#include "game/game.h"
#include "platform/platform.h"

namespace nav_test {

std::vector<engine::TraceEvent> eventsWith(const engine::Engine& e, const std::string& kind,
                                           const std::string& key, const nlohmann::json& value) {
  std::vector<engine::TraceEvent> out;
  for (auto& ev : testing_support::eventsOf(e, kind))
    if (ev.fields.contains(key) && ev.fields[key] == value) out.push_back(ev);
  return out;
}

double timeOf(const engine::Engine& e, const std::string& kind, const std::string& key,
              const nlohmann::json& value) {
  auto found = eventsWith(e, kind, key, value);
  return found.empty() ? -1 : found.front().time;
}

bool runUntilScene(engine::Engine& e, const std::string& scene, double timeout) {
  double end = e.clock().realTime() + timeout;
  while (e.sceneName() != scene && e.clock().realTime() < end) e.step();
  return e.sceneName() == scene;
}

double sceneStartTime(const engine::Engine& e) {
  auto starts = testing_support::eventsOf(e, "scene-start");
  return starts.empty() ? -1 : starts.back().time;
}

void DrivenScene::drive(std::unique_ptr<engine::Engine> engine) {
  engine_ = std::move(engine);
  driver_ = std::make_unique<engine::Driver>(*engine_);
  engine::installPlatformCommands(*driver_);
  run(0.2);
}

nlohmann::json DrivenScene::send(const nlohmann::json& command) {
  nlohmann::json reply = driver_->handle(command.dump());
  EXPECT_TRUE(reply["ok"].get<bool>()) << command.dump() << " -> " << reply.dump();
  return reply;
}

}  // namespace nav_test
