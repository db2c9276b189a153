/*
 * Plays one dish through a running game as a player would, sending JSON commands, reading the
 * replies and choosing the next press from what they show. The stations run in a fixed order,
 * since each one starts in the scene the previous one led to. Progress is judged from object state
 * and from a growing copy of the game's trace, which is searched as text. What is seen goes into a
 * report for the caller to check, while a step that cannot go on throws FlowError and ends the
 * play.
 */
#include "tests/flow/flow_player.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace flow_test {

using nlohmann::json;

namespace {

// Utensils of the pan stations, by name; the play finds which of them the
// variant uses, and in what order, from where they come to rest.
const std::vector<std::string> kMixingUtensils = {"oil",         "oni_bowl",    "mirch_bowl",  "curry_bowl",
                                                  "ginger_bowl", "clov_bowl",   "potato_bowl", "salt",
                                                  "tomato_bowl", "chicken_bowl"};
const std::vector<std::string> kBoilingUtensils = {"water",     "rice_bowl",  "leaf_bowl", "long_bowl",
                                                   "sofe_bowl", "black_bowl", "mixer_bowl"};

// A slice object is named by the prefix and a number from 1 up to the slice count, so the onion
// has "on1" to "on7".
struct Vegetable {
  const char* name;
  const char* slicePrefix;
  int slices;
};
const Vegetable kVegetables[] = {
    {"potato", "potato", 5}, {"onion", "on", 7}, {"kira", "kr", 7}, {"tomato", "tm", 7}};

// World coordinates around a centre at the origin; a point exactly on the limit counts as outside.
bool onScreen(float x, float y) { return std::fabs(x) < 8.6f && std::fabs(y) < 4.8f; }

}  // namespace

// A reply without "ok" counts as refused. The command is remembered before that check, so play can
// name it when a later read of the reply fails.
json FlowPlayer::ask(const json& command) {
  json reply = send_(command);
  last_ = command.dump();
  if (!reply.value("ok", false))
    throw FlowError(command.dump() + " was refused: " + reply.value("error", reply.dump()));
  return reply;
}

json FlowPlayer::object(const std::string& name) {
  json reply = ask({{"cmd", "object"}, {"name", name}});
  if (!reply.value("found", false))
    throw FlowError("no object \"" + name + "\" in " + reply.value("scene", std::string("?")));
  return reply;
}

// Unlike object, a missing name is an ordinary answer here; a refused command still throws.
bool FlowPlayer::exists(const std::string& name) {
  return ask({{"cmd", "object"}, {"name", name}}).value("found", false);
}

FlowPlayer::Vec FlowPlayer::position(const json& reply) {
  const json& p = reply["position"];
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// Matches a built-in component by its type or a script, listed as "Behaviour", by its name. The
// first match wins, and a null value means there is none, so callers test for null before reading
// fields.
json FlowPlayer::component(const json& reply, const std::string& type) {
  for (const json& c : reply["components"])
    if (c.value("type", "") == type || (c.value("type", "") == "Behaviour" && c.value("name", "") == type))
      return c;
  return nullptr;
}

// Needs both an enabled Drag and an object active in the hierarchy, because a hidden object can
// still carry an enabled component.
bool FlowPlayer::draggable(const json& reply) {
  json drag = component(reply, "Drag");
  return !drag.is_null() && drag.value("enabled", false) && reply.value("activeInHierarchy", false);
}

// Takes the first of the two renderer kinds that reports bounds, so a renderer without a picture
// is passed over. Depth is dropped, as presses are aimed in x and y only.
FlowPlayer::Box FlowPlayer::spriteBox(const std::string& name) {
  json reply = object(name);
  for (const char* type : {"SpriteRenderer", "ToolkitSprite"})
    if (json c = component(reply, type); !c.is_null() && c.value("hasBounds", false)) {
      const json &mn = c["boundsMin"], &mx = c["boundsMax"];
      return {{mn[0].get<float>(), mn[1].get<float>(), 0}, {mx[0].get<float>(), mx[1].get<float>(), 0}};
    }
  throw FlowError("\"" + name + "\" shows no sprite");
}

// Gives an empty string both for an object without a renderer and for a renderer without a sprite.
std::string FlowPlayer::spriteOf(const std::string& name) {
  json c = component(object(name), "SpriteRenderer");
  return c.is_null() || !c["sprite"].is_string() ? "" : c["sprite"].get<std::string>();
}

// One command fetches all positions, so they belong to the same moment and two such maps can be
// compared object by object.
std::map<std::string, FlowPlayer::Vec> FlowPlayer::positions() {
  std::map<std::string, Vec> out;
  json reply = ask({{"cmd", "objects"}});
  for (const json& o : reply["objects"]) {
    std::string name = o["name"];
    if (!out.count(name)) out[name] = position(o);  // the first of a name, as lookups find
  }
  return out;
}

// The linger is spent after every scene reached through here. A play does this eight times, so a
// linger of 8 adds 64 seconds.
void FlowPlayer::untilScene(const std::string& scene, double timeout) {
  ask({{"cmd", "until"}, {"scene", scene}, {"timeout", timeout}});
  if (linger_ > 0) run(linger_);
}

// Fetches only what came after the last read. The parsed lines and their texts are kept at equal
// indexes, which traceCount relies on.
void FlowPlayer::readTrace() {
  json reply = ask({{"cmd", "trace"}, {"since", traceNext_}});
  for (json& line : reply["lines"]) {
    // The text has to be taken first, because the move below empties the line.
    traceText_.push_back(line.dump());
    trace_.push_back(std::move(line));
  }
  traceNext_ = reply["next"].get<std::size_t>();
}

// Counts matching lines, not matches within a line. Needles must be written as dump() prints, with
// no space after the colon.
int FlowPlayer::traceCount(const std::string& needle, std::size_t from) {
  readTrace();
  int n = 0;
  for (std::size_t i = from; i < trace_.size(); ++i)
    n += traceText_[i].find(needle) != std::string::npos ? 1 : 0;
  return n;
}

// Reads first, so that lines already produced fall before the mark and a count from it sees only
// later ones.
std::size_t FlowPlayer::traceMark() {
  readTrace();
  return trace_.size();
}

// Still means two looks 0.1 s apart at the same place, on screen and active, so an object waiting
// out of view does not pass. A timeout gives false and leaves the decision to the caller.
bool FlowPlayer::waitUntilStill(const std::string& name, double timeout, bool needDrag) {
  Vec last = position(object(name));
  for (double waited = 0; waited < timeout; waited += 0.1) {
    run(0.1);
    json reply = object(name);
    Vec p = position(reply);
    bool still = std::fabs(p.x - last.x) < 1e-4f && std::fabs(p.y - last.y) < 1e-4f;
    if (still && onScreen(p.x, p.y) && reply.value("activeInHierarchy", false) &&
        (!needDrag || draggable(reply)))
      return true;
    last = p;
  }
  return false;
}

FlowPlayer::Box FlowPlayer::uiRect(const std::string& name) {
  json rect = component(object(name), "UiRect");
  if (rect.is_null()) throw FlowError("\"" + name + "\" is not a UI element");
  const json& r = rect["screenRect"];
  float x = r[0].get<float>(), y = r[1].get<float>(), w = r[2].get<float>(), h = r[3].get<float>();
  return {{x, y, 0}, {x + w, y + h, 0}};
}

// The element's place is read afresh on each try, since the list has moved by then. It is tapped
// only when its centre lies more than 40 inside each edge of the list.
void FlowPlayer::tapInList(const std::string& list, const std::string& element) {
  Box view = uiRect(list);
  for (int tries = 0; tries < 12; ++tries) {
    Vec at = uiRect(element).centre(), mid = view.centre();
    if (at.x > view.min.x + 40 && at.x < view.max.x - 40 && at.y > view.min.y + 40 &&
        at.y < view.max.y - 40) {
      tapScreen(at);
      return;
    }
    // Drag the list by the way the element lies from its middle, a bit at a time.
    float reachX = (view.max.x - view.min.x) / 2 - 30, reachY = (view.max.y - view.min.y) / 2 - 30;
    // The clamp keeps the whole stroke inside the list, as it is centred on the middle. In a list
    // 400 wide the reach is 170, so an element 500 to the right gives dx = -170 and a finger going
    // from 85 right of the middle to 85 left of it.
    float dx = std::clamp(mid.x - at.x, -reachX, reachX), dy = std::clamp(mid.y - at.y, -reachY, reachY);
    ask({{"cmd", "drag"},
         {"from", {mid.x - dx / 2, mid.y - dy / 2}},
         {"to", {mid.x + dx / 2, mid.y + dy / 2}},
         {"frames", 20},
         {"space", "screen"}});
  }
  throw FlowError("could not bring \"" + element + "\" into \"" + list + "\"");
}

void FlowPlayer::startUpAndMenu() {
  untilScene("MainMenu", 10);
  run(0.3);
  click("accept");  // the privacy notice
  run(0.6);
  click("play");
  untilScene("Selection_br", 10);
}

void FlowPlayer::chooseVariant(const std::string& variant) {
  run(2.8);  // the list runs past once first
  tapInList("Panel", variant);
  untilScene("cutting_br", 10);
}

// Each round looks at the board again and makes at most one stroke, until the trace shows the
// final burst. While the knife cannot be dragged or no slice is ready, the game is stepped on a
// few frames instead.
void FlowPlayer::cutEverything() {
  const std::string finalBurst = "\"object\":\"final\"";
  for (int rounds = 0; traceCount(finalBurst) == 0; ++rounds) {
    if (rounds > 4000) throw FlowError("the board never finished");
    json knife = object("knif");
    if (!draggable(knife)) {
      step(4);
      continue;
    }
    std::string armed;
    for (const Vegetable& v : kVegetables) {
      // A vegetable on the board has its x at 0, within 0.01.
      if (std::fabs(position(object(v.name)).x) > 0.01f) continue;  // not on the board
      // The test for an empty name stops the search at the first ready slice, for the vegetables
      // that follow as well.
      for (int k = 1; k <= v.slices && armed.empty(); ++k) {
        std::string slice = v.slicePrefix + std::to_string(k);
        json reply = object(slice);
        json box = component(reply, "BoxCollider");
        if (!box.is_null() && box.value("enabled", false) && reply.value("activeInHierarchy", false))
          armed = slice;
      }
    }
    if (armed.empty()) {
      step(2);
      continue;
    }
    // Take the knife by its handle and bring its blade onto the slice.
    json bounds = component(knife, "BoxCollider")["bounds"];
    Vec grip{(bounds["min"][0].get<float>() + bounds["max"][0].get<float>()) / 2,
             (bounds["min"][1].get<float>() + bounds["max"][1].get<float>()) / 2, 0};
    Vec at = position(knife), blade = position(object(armed));
    // The finger moves by the distance from the knife's pivot to the slice, keeping its offset
    // from the pivot. With the pivot at (2, 1), the grip at (3, 1) and the slice at (0, 0), the
    // finger ends at (1, 0) and the pivot on the slice.
    Vec finger{blade.x + grip.x - at.x, blade.y + grip.y - at.y, 0};
    ask({{"cmd", "drag"}, {"from", {grip.x, grip.y}}, {"to", {finger.x, finger.y}}, {"frames", 8}});
    step(2);
  }
  if (!waitUntilStill("next", 5, false)) throw FlowError("the board's next never came");
  click("next");
  untilScene("Mixing", 10);
}

// Works for both pan stations: it pours utensils as they come to rest and ends with the spoon. It
// returns after pressing "next", so waiting for the following scene is left to the caller.
void FlowPlayer::pourAndStir(const std::vector<std::string>& utensils, const std::string& spoon,
                             bool byTouch) {
  auto press = [&](const char* phase, Vec p) {
    if (byTouch)
      ask({{"cmd", "touch"}, {"id", 1}, {"phase", phase}, {"x", p.x}, {"y", p.y}});
    else
      ask({{"cmd", "pointer"},
           {"action", std::string(phase) == "began"   ? "down"
                      : std::string(phase) == "ended" ? "up"
                                                      : "move"},
           {"x", p.x},
           {"y", p.y}});
    // The game runs on after each event, so a press, its moves and its release do not all arrive
    // at once.
    step();
  };
  // Grabs a utensil at its picture's middle and brings its pivot onto the pan.
  auto bringToPan = [&](const std::string& name, int frames) {
    // Leaves the utensil held and returns the finger's last place, where the caller must release
    // it.
    Vec from = spriteBox(name).centre(), pivot = position(object(name)), pan = spriteBox("pan").centre();
    Vec to{from.x + pan.x - pivot.x, from.y + pan.y - pivot.y, 0};
    press("began", from);
    for (int i = 1; i <= frames; ++i) {
      float k = static_cast<float>(i) / static_cast<float>(frames);
      press("moved", {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, 0});
    }
    return to;
  };

  if (exists("Menu book")) {
    click("Menu book");
    run(0.5);
  }
  click("b2");  // the stove
  run(0.5);
  // Where things wait before they are brought in; resting compares against this, so it has to be
  // taken before the first utensil moves.
  const std::map<std::string, Vec> start = positions();
  std::set<std::string> poured;
  auto same = [](Vec a, Vec b) { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f; };
  // Come into view, moved from where it waited and still since the last look.
  auto resting = [&](const std::string& name, const std::map<std::string, Vec>& before,
                     const std::map<std::string, Vec>& now) {
    auto s0 = start.find(name), b = before.find(name), n = now.find(name);
    if (s0 == start.end() || b == before.end() || n == now.end()) return false;  // not (or no longer) there
    Vec p = n->second;
    return !same(p, s0->second) && same(p, b->second) && onScreen(p.x, p.y);
  };
  std::map<std::string, Vec> before = start;
  // Looks every 0.2 s and handles one utensil at most per look. The limit of 90 counts these waits
  // only, not the time spent pouring.
  for (double waited = 0;; waited += 0.2) {
    if (waited > 90) throw FlowError("the station's utensils never all came");
    run(0.2);
    std::map<std::string, Vec> now = positions();
    if (resting(spoon, before, now) && draggable(object(spoon))) {
      Vec held = bringToPan(spoon, 6);
      // The spoon stays held on the pan while the game runs; its drag being switched off is the
      // sign that stirring is over.
      for (int frames = 0; draggable(object(spoon)); frames += 10) {
        if (frames > 900) throw FlowError("stirring never ended");
        step(10);
      }
      press("ended", held);
      break;
    }
    for (const std::string& u : utensils) {
      if (poured.count(u) || !resting(u, before, now) || !draggable(object(u))) continue;
      int pours = traceCount("\"text\":\"in pan\"");
      Vec to = bringToPan(u, 10);
      press("ended", to);
      // Marked as poured only when the trace gained an "in pan" line. Otherwise the utensil stays
      // a candidate and is tried again once it rests in view.
      if (traceCount("\"text\":\"in pan\"") > pours) poured.insert(u);
      // The pour took game time, so the positions read before it are stale and must not become the
      // next look's "before".
      now = positions();
      break;
    }
    before = std::move(now);
  }
  if (!waitUntilStill("next", 5, false)) throw FlowError("the station's next never came");
  click("next");
}

void FlowPlayer::serve(FlowReport& report) {
  untilScene("Toping_br", 10);
  const std::size_t here = traceMark();
  run(2.7);  // the choices run past
  report.dishAtServing = spriteOf("biryani");
  tapInList("Panel", "plate_2");
  tapInList("Panel", "plate_lock");  // a rewarded video for the fourth plate, then the house video
  run(4);
  // Read before the plate is tapped, so it reports what the video did.
  json lockedButton = component(object("plate_4"), "Button");
  report.unlockedByVideo = !lockedButton.is_null() && lockedButton.value("enabled", false);
  tapInList("Panel", "plate_4");
  tapInList("Panel", "sauce_2");
  tapInList("Panel", "juice_3");
  run(1.2);
  // Counted from this scene's mark, and exactly one start is accepted, so a repeated start fails
  // too.
  if (traceCount("\"id\":\"30\"", here) != 1) throw FlowError("serving did not start group 30");
  if (!waitUntilStill("next", 3, false)) throw FlowError("the serving station's next never came");
  // Must be read before "next" leaves the scene; eat reads the same three names for comparison.
  for (const char* name : {"plate", "sauce", "juice"}) report.servedAtServing[name] = spriteOf(name);
  click("next");
  untilScene("Eating", 3);
}

void FlowPlayer::eat(FlowReport& report) {
  const std::size_t here = traceMark();
  step();
  // A step of zero frames serves to read the game clock.
  const double openedAt = ask({{"cmd", "step"}, {"frames", 0}})["time"].get<double>();
  report.dishAtEating = spriteOf("biryani");
  for (const char* name : {"plate", "sauce", "juice"}) report.servedAtEating[name] = spriteOf(name);

  // Bite where a press lands on the dish, the first by finger, until the dish is done.
  Box dish = spriteBox("biryani");
  // Tries a grid of 20 points, from 15% to 85% of the dish's width and 20% to 80% of its height,
  // and keeps those where a pick answers with the dish itself.
  std::vector<Vec> spots;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      Vec p{dish.min.x + (dish.max.x - dish.min.x) * (0.15f + 0.175f * static_cast<float>(i)),
            dish.min.y + (dish.max.y - dish.min.y) * (0.2f + 0.2f * static_cast<float>(j)), 0};
      json hit = ask({{"cmd", "pick"}, {"x", p.x}, {"y", p.y}});
      if (hit["object"] == "biryani") spots.push_back(p);
    }
  if (spots.empty()) throw FlowError("no press lands on the dish");
  for (std::size_t n = 0; traceCount("\"id\":\"1\"", here) == 0; ++n) {
    if (n > 40) throw FlowError("the dish was never finished");
    // Goes round the usable spots: with 12 of them, press 13 lands on spot 1 again.
    Vec p = spots[n % spots.size()];
    if (n == 0) {
      int eaten = traceCount("\"text\":\"eating \"", here);
      ask({{"cmd", "touch"}, {"id", 2}, {"phase", "began"}, {"x", p.x}, {"y", p.y}});
      step();
      ask({{"cmd", "touch"}, {"id", 2}, {"phase", "ended"}, {"x", p.x}, {"y", p.y}});
      step();
      // Counted only when the game took the bite, not because the touch was sent.
      if (traceCount("\"text\":\"eating \"", here) > eaten) ++report.bitesByTouch;
    } else {
      tapWorld(p);
    }
  }
  report.bites = traceCount("\"text\":\"eating \"", here);

  // The rating call-out comes 3 s in on every second visit: close it when it shows.
  json now = ask({{"cmd", "step"}, {"frames", 0}});
  // Waits only for what is left of the 3.2 s: 2 s after opening it runs 1.2 s more, and after a
  // longer meal not at all.
  if (double left = openedAt + 3.2 - now["time"].get<double>(); left > 0) run(left);
  if (object("CallOut").value("activeInHierarchy", false)) {
    report.callOutShown = true;
    click("CloseButton");
    run(0.5);
  }

  // Hold the juice until it is gone.
  Box juice = spriteBox("juice");
  Vec sip = juice.centre();
  if (ask({{"cmd", "pick"}, {"x", sip.x}, {"y", sip.y}})["object"] != "juice")
    throw FlowError("a press on the juice does not reach it");
  ask({{"cmd", "pointer"}, {"action", "down"}, {"x", sip.x}, {"y", sip.y}});
  // Checks the height scale every 0.25 s for up to 5 s. Running out of time is not an error here;
  // the report says whether the juice was emptied, and the pointer is released either way.
  for (double held = 0; !report.juiceEmptied && held < 5; held += 0.25) {
    run(0.25);
    report.juiceEmptied = object("juice")["scale"][1].get<float>() <= 0;
  }
  ask({{"cmd", "pointer"}, {"action", "up"}, {"x", sip.x}, {"y", sip.y}});
  step();

  click("home");
  untilScene("Selection_br", 10);
  run(0.5);
}

// Turns JSON errors into FlowError, so a caller has one kind of failure to catch.
FlowReport FlowPlayer::play(const std::string& variant) {
  try {
    return playThrough(variant);
  } catch (const nlohmann::json::exception& e) {
    // A reply not shaped as expected: say which.
    throw FlowError(std::string(e.what()) + " after " + last_);
  }
}

// Mixing is played with the pointer and boiling by touch, so one play covers both inputs.
FlowReport FlowPlayer::playThrough(const std::string& variant) {
  FlowReport report;
  startUpAndMenu();
  chooseVariant(variant);
  cutEverything();
  pourAndStir(kMixingUtensils, "Spoon", false);
  untilScene("Boiling", 10);
  pourAndStir(kBoilingUtensils, "Spoon2", true);
  serve(report);
  eat(report);
  // Brings in the last lines, so the trace the caller reads reaches to the return to the
  // selection.
  readTrace();
  report.gameSeconds = ask({{"cmd", "step"}, {"frames", 0}})["time"].get<double>();
  return report;
}

}  // namespace flow_test
