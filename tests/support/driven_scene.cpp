/*
 * Plays a scene by handing JSON commands to an engine::Driver bound to the engine that DrivenScene
 * owns. drive must come first, since the other calls use engine_ or driver_ unchecked. Commands
 * pass through send, which checks the reply's "ok", and describe and component build on it;
 * events, timeOf and warnings read the engine's trace directly.
 */
#include "tests/support/driven_scene.h"

#include <stdexcept>

#include "game/game.h"
#include "platform/platform.h"
#include "tests/support/scene_folder.h"

namespace testing_support {

void DrivenScene::drive(std::unique_ptr<engine::Engine> engine, Commands commands) {
  // Goes first so that the old driver is gone before its engine; assigning engine_ straight away
  // would destroy the old engine while the old driver still holds it.
  end();
  engine_ = std::move(engine);
  driver_ = std::make_unique<engine::Driver>(*engine_);
  if (commands.platform) engine::installPlatformCommands(*driver_);
  if (commands.game) game::registerGameCommands(*driver_);
}

void DrivenScene::end() {
  driver_.reset();  // it holds the engine
  engine_.reset();
}

// A mismatch marks the test failed but the reply is still returned, so the caller goes on with it.
nlohmann::json DrivenScene::send(const nlohmann::json& command, bool refused) {
  nlohmann::json reply = sendRaw(command);
  EXPECT_EQ(reply["ok"].get<bool>(), !refused) << command.dump() << " -> " << reply.dump();
  return reply;
}

engine::Object& DrivenScene::object(const std::string& name) const {
  engine::Object* o = engine_->find(name);
  // Thrown, so the test stops there with the message rather than reading nothing.
  if (!o) throw std::runtime_error("no object \"" + name + "\" in " + engine_->sceneName());
  return *o;
}

nlohmann::json DrivenScene::describe(const std::string& name) {
  nlohmann::json reply = send({{"cmd", "object"}, {"name", name}});
  EXPECT_TRUE(reply.value("found", false)) << "no object \"" << name << "\"";
  return reply;
}

nlohmann::json DrivenScene::component(const std::string& object, const std::string& type) {
  nlohmann::json reply = describe(object);
  // A behaviour is listed with type "Behaviour" and its class in "name", hence the second
  // comparison. The first match wins.
  for (const nlohmann::json& c : reply.value("components", nlohmann::json::array()))
    if (c["type"] == type || (c["type"] == "Behaviour" && c["name"] == type)) return c;
  ADD_FAILURE() << "no " << type << " on \"" << object << "\"";
  return nlohmann::json::object();
}

std::vector<engine::TraceEvent> DrivenScene::events(const std::string& kind, const std::string& key,
                                                    const nlohmann::json& value) const {
  // An empty key must not reach eventsWith, which would look for a field named "".
  return key.empty() ? eventsOf(*engine_, kind) : eventsWith(*engine_, kind, key, value);
}

double DrivenScene::timeOf(const std::string& kind, const std::string& key, const nlohmann::json& value) const {
  // The qualifier is needed: a bare timeOf would find this member and not the free function.
  return testing_support::timeOf(*engine_, kind, key, value);
}

std::vector<std::string> DrivenScene::warnings() const {
  std::vector<std::string> out;
  for (const engine::TraceEvent& e : events("warning")) out.push_back(e.fields.value("text", ""));
  return out;
}

}  // namespace testing_support
