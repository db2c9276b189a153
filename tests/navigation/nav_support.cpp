/*
 * Steps an engine until a named scene is active or a real-time limit passes, and reads the latest
 * scene start from its trace, -1 if none.
 */
#include "tests/navigation/nav_support.h"

namespace nav_test {

bool runUntilScene(engine::Engine& e, const std::string& scene, double timeout) {
  double end = e.clock().realTime() + timeout;
  while (e.sceneName() != scene && e.clock().realTime() < end) e.step();
  return e.sceneName() == scene;
}

double sceneStartTime(const engine::Engine& e) {
  auto starts = testing_support::eventsOf(e, "scene-start");
  return starts.empty() ? -1 : starts.back().time;
}

}  // namespace nav_test
