// A player of the whole cooking flow, from the start-up screen to the end of
// "Eating", by real input only (tap, click, drag, pointer, touch, key),
// reading the game only with object, objects, pick, trace, state, prefs,
// step, run and until. It finds where to act from the objects' positions.
// It talks to the game through one function, so the same play drives a game
// in another process (the flow test) or in this one (the benchmark).
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace flow_test {

struct FlowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the player saw on the way, for the test to check.
struct FlowReport {
  std::string dishAtServing, dishAtEating;                             // the dish's sprite in each scene
  std::map<std::string, std::string> servedAtServing, servedAtEating;  // plate, sauce, juice sprites
  int bites = 0, bitesByTouch = 0;
  bool juiceEmptied = false, callOutShown = false, unlockedByVideo = false;
  double gameSeconds = 0;
};

class FlowPlayer {
 public:
  using Send = std::function<nlohmann::json(const nlohmann::json&)>;
  explicit FlowPlayer(Send send) : send_(std::move(send)) {}

  // Plays one variant through; throws FlowError naming the step that failed.
  FlowReport play(const std::string& variant);
  // A player who looks around for this many game seconds on arriving in each scene before acting.
  void setLinger(double seconds) { linger_ = seconds; }
  // Every trace line read so far, in order.
  const std::vector<nlohmann::json>& trace() const { return trace_; }

 private:
  struct Vec {
    float x = 0, y = 0, z = 0;
  };
  struct Box {
    Vec min, max;
    Vec centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2, 0}; }
  };

  FlowReport playThrough(const std::string& variant);
  nlohmann::json ask(const nlohmann::json& command);  // throws when the game refuses
  nlohmann::json object(const std::string& name);     // throws when there is none
  bool exists(const std::string& name);
  std::map<std::string, Vec> positions();  // of every object, in one look
  static Vec position(const nlohmann::json& reply);
  // A copy of the object's first component of the type (or behaviour of the name); null when none.
  static nlohmann::json component(const nlohmann::json& reply, const std::string& type);
  static bool draggable(const nlohmann::json& reply);
  Box spriteBox(const std::string& name);
  std::string spriteOf(const std::string& name);
  void run(double seconds) { ask({{"cmd", "run"}, {"seconds", seconds}}); }
  void step(int frames = 1) { ask({{"cmd", "step"}, {"frames", frames}}); }
  void untilScene(const std::string& scene, double timeout);
  // Trace lines holding the text, from line `from` on; where the trace stands now.
  int traceCount(const std::string& needle, std::size_t from = 0);
  std::size_t traceMark();
  void readTrace();
  void tapWorld(Vec p) { ask({{"cmd", "tap"}, {"x", p.x}, {"y", p.y}}); }
  void tapScreen(Vec p) { ask({{"cmd", "tap"}, {"x", p.x}, {"y", p.y}, {"space", "screen"}}); }
  void click(const std::string& name) { ask({{"cmd", "click"}, {"name", name}}); }
  // Waits until an object has come into view and stopped moving; false on time out.
  bool waitUntilStill(const std::string& name, double timeout, bool needDrag);
  Box uiRect(const std::string& name);  // screen pixels
  // Drags a list until the element is inside it, then taps it.
  void tapInList(const std::string& list, const std::string& element);

  void startUpAndMenu();
  void chooseVariant(const std::string& variant);
  void cutEverything();
  void pourAndStir(const std::vector<std::string>& utensils, const std::string& spoon, bool byTouch);
  void serve(FlowReport& report);
  void eat(FlowReport& report);

  Send send_;
  std::vector<nlohmann::json> trace_;
  std::vector<std::string> traceText_;  // each line as text, for searching
  std::size_t traceNext_ = 0;
  std::string last_;  // the last command, for telling where a reply did not fit
  double linger_ = 0;
};

}  // namespace flow_test
