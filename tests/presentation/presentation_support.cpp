/*
 * Builds a one-scene engine from JSON objects and reads its state back, mostly through driver
 * replies. The constructor writes the pictures that scenes refer to; open then makes the engine
 * and the driver, so it has to come before any command or read. A sprite is read through
 * component, and that through send, so an unexpected refusal fails the test in one place. Warnings
 * come straight from the engine's events.
 */
#include "tests/presentation/presentation_support.h"

#include "platform/platform.h"

namespace presentation_test {

Fixture::Fixture() {
  for (const char* frame : {"art/f0.svg", "art/f1.svg", "art/f2.svg", "art/start.svg"})
    folder_.writeSvg(frame, 64, 64);
}

void Fixture::open(const std::vector<json>& objects, const json& camera) {
  json scene = {{"objects", objects}};
  if (!camera.empty()) scene["camera"] = camera;
  folder_.addScene("Fixture", scene);
  engine_ = testing_support::makeEngine(folder_);
  // The store is opened before the scene, so objects that read it while loading already find this
  // one.
  if (!prefsPath_.empty()) engine_->prefs().open(prefsPath_, &engine_->log());
  ASSERT_EQ(engine_->openScene("Fixture"), "");
  driver_ = std::make_unique<engine::Driver>(*engine_);
  engine::installPlatformCommands(*driver_);
}

json Fixture::send(const json& command, bool refused) {
  json reply = driver_->handle(command.dump());
  EXPECT_EQ(reply["ok"].get<bool>(), !refused) << command.dump() << " -> " << reply.dump();
  return reply;
}

json Fixture::component(const std::string& object, const std::string& type) {
  json reply = send({{"cmd", "object"}, {"name", object}});
  for (const json& c : reply.value("components", json::array()))
    if (c["type"] == type || (c["type"] == "Behaviour" && c["name"] == type)) return c;
  ADD_FAILURE() << "no " << type << " on \"" << object << "\"";
  return json::object();
}

std::string Fixture::sprite(const std::string& object) {
  json c = component(object, "SpriteRenderer");
  return c.value("sprite", json()).is_string() ? c["sprite"].get<std::string>() : "";
}

std::vector<std::string> Fixture::warnings() const {
  std::vector<std::string> out;
  for (auto& e : testing_support::eventsOf(*engine_, "warning")) out.push_back(e.fields.value("text", ""));
  return out;
}

}  // namespace presentation_test
