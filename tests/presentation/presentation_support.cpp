/*
 * Writes the frame pictures at construction, then wraps a test's objects in a scene, opens an
 * engine on it and hands that to the base class to drive; sprites are read back through the
 * driver's component reports.
 */
#include "tests/presentation/presentation_support.h"

namespace presentation_test {

Fixture::Fixture() {
  for (const char* frame : {"art/f0.svg", "art/f1.svg", "art/f2.svg", "art/start.svg"})
    folder_.writeSvg(frame, 64, 64);
}

void Fixture::open(const std::vector<json>& objects, const json& camera) {
  json scene = {{"objects", objects}};
  // Null and {} both count as empty and leave the camera out.
  if (!camera.empty()) scene["camera"] = camera;
  folder_.addScene("Fixture", scene);
  end();  // the store it may share is written before the next engine reads it
  auto engine = testing_support::makeEngine(folder_);
  if (!prefsPath_.empty()) engine->prefs().open(prefsPath_, &engine->log());
  ASSERT_EQ(engine->openScene("Fixture"), "");
  drive(std::move(engine));
}

std::string Fixture::sprite(const std::string& object) {
  json c = component(object, "SpriteRenderer");
  return c.value("sprite", json()).is_string() ? c["sprite"].get<std::string>() : "";
}

}  // namespace presentation_test
