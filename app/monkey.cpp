/*
 * Plays the game with random JSON commands sent through the driver and stops at the first broken
 * invariant. run() hooks the log, the quit guard and the frame runner, then calls act() until the
 * time is up, the game quits or something breaks. The lines act() sends step the game,
 * afterFrame() then looks at the world, and onEvent() looks at each log event. Failures meet in
 * breakInvariant(), which keeps the first and sets the flag that ends the run. Input choices all
 * draw from one generator, so adding, dropping or reordering a draw changes what every seed plays.
 */
#include "app/monkey.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/trace_event.h"
#include "platform/driver/driver.h"
#include "platform/driver/stats.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

namespace engine {

using nlohmann::json;

namespace {

// Presses land below the banner strip at the top of the reference screen.
constexpr float kTopStrip = 100;
// Far more than any scene holds: past this the game is leaking objects.
constexpr std::size_t kMaxLiveObjects = 100000;
constexpr std::int64_t kStoreCheckFrames = 60;
constexpr std::int64_t kMemoryCheckFrames = 300;

// Names the driver must accept: a refused key command counts as a broken invariant in send(), so a
// wrong name here would end the run.
constexpr const char* kKeys[] = {"back", "delete", "w", "a", "s", "d", "l", "lshift"};

// Warnings that mean a behaviour looked for an object the scene lacks.
constexpr const char* kMissingObject[] = {"no object \"", "no resource template", "no tween group"};

double peakMegabytes() { return static_cast<double>(processMemory().peak) / (1024.0 * 1024.0); }

// Fixed-point text with the given number of decimals, so 12.34 with one digit gives "12.3". It
// writes both the summary's figures and the coordinates in the commands.
std::string fixed(double v, int digits) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(digits);
  s << v;
  return s.str();
}

bool reactsToInput(const Object& o) {
  return o.get<Button>() || o.get<Slider>() || o.get<ScrollView>() || o.get<Collider2D>() ||
         o.get<BoxCollider>();
}

// Dead or disabled behaviours do not count, so an object whose behaviours are all switched off is
// not treated as draggable.
bool hasBehaviour(const Object& o) {
  for (auto& c : o.components())
    if (c->alive() && c->isBehaviour() && c->enabled()) return true;
  return false;
}

}  // namespace

// A broken run leads with the frame, seed and reason, and a clean one with the seed and length;
// both end in the same facts. Scene names come out sorted, since they are kept in a set, not in
// the order visited.
std::string MonkeyResult::summary(const MonkeySettings& s) const {
  std::string visited;
  for (auto& name : scenes) visited += (visited.empty() ? "" : " ") + name;
  std::string facts = std::to_string(frames) + " frames, " + std::to_string(actions) + " actions, " +
                      std::to_string(scenes.size()) + " scenes visited (" + visited + "), peak " +
                      std::to_string(peakObjects) + " live objects, peak memory " + fixed(peakMegabytes, 1) +
                      " MB, " + std::to_string(warnings) + " warnings (" + std::to_string(knownWarnings) +
                      " known), " + std::to_string(quitsAvoided) + " quits held back";
  if (!broken.empty())
    return "monkey: invariant broken at frame " + std::to_string(brokenFrame) + " with seed " +
           std::to_string(s.seed) + ": " + broken + " (replay: --headless --monkey " + fixed(s.seconds, 1) +
           " --seed " + std::to_string(s.seed) + "); " + facts;
  return "monkey: seed " + std::to_string(s.seed) + ", " + fixed(s.seconds, 1) + " seconds, " + facts +
         (gameQuit ? "; the game quit by itself" : "") + "; every invariant held";
}

// The generator is seeded from settings_, not from the moved-from parameter. Members are
// initialised in the order the class declares them, so settings_ must stay declared before
// random_.
Monkey::Monkey(Driver& driver, MonkeySettings settings)
    : driver_(driver), engine_(driver.engine()), settings_(std::move(settings)), random_(settings_.seed) {}

// The guard set in run() captures this object, so it must be cleared before the object goes away.
Monkey::~Monkey() {
  if (auto* services = engine_.system<Services>()) services->setQuitGuard(nullptr);
}

MonkeyResult Monkey::run() {
  // The log keeps its sinks: this one goes quiet once the monkey is gone.
  auto self = std::make_shared<Monkey*>(this);
  engine_.log().onEvent([self](const TraceEvent& e) {
    if (*self) (*self)->onEvent(e);
  });
  // Returning false holds the quit back and play goes on; the count is reported. A quit that gets
  // past this guard ends the loop below and shows up as gameQuit.
  if (auto* services = engine_.system<Services>())
    services->setQuitGuard([this] {
      ++result_.quitsAvoided;
      return false;
    });
  // The checks sit in the frame runner, not after each command, so a command that steps 90 frames
  // is checked on every one of them.
  driver_.setFrameRunner([this] {
    engine_.step();
    afterFrame();
  });
  // Nothing reads the stored trace here: the sinks see every line.
  engine_.log().setKeepEvents(false);

  // The opening scene was started before the sink was attached, so its visit, start time and
  // object count are recorded here by hand. The count becomes the baseline for later visits.
  result_.scenes.insert(engine_.sceneName());
  visits_[engine_.sceneName()] = 1;
  sceneSince_ = engine_.clock().realTime();
  std::size_t count = 0;
  engine_.forEachObject([&](Object&) { ++count; });
  firstCount_[engine_.sceneName()] = count;

  // Played seconds count on the real clock: a pause the monkey opens and
  // does not close stands game time still, and the run must still end.
  while (!stopping_ && !engine_.quitRequested() &&
         engine_.clock().realTime() < settings_.seconds - kTimeEpsilon)
    act();
  result_.gameQuit = engine_.quitRequested();
  // One last look at the store, because the run rarely ends on a frame where afterFrame() checks
  // it. It can still turn a clean result into a broken one, so it must come before the result is
  // returned.
  checkStore();
  result_.frames = engine_.clock().frame();
  result_.peakMegabytes = std::max(result_.peakMegabytes, peakMegabytes());
  *self = nullptr;
  engine_.log().setKeepEvents(true);
  driver_.setFrameRunner([this] { engine_.step(); });
  return result_;
}

// Only the first failure is kept, as later ones may just follow from it. The flag makes send()
// drop the rest of the current action and ends the loop in run().
void Monkey::breakInvariant(const std::string& what) {
  if (!result_.broken.empty()) return;
  result_.broken = what;
  result_.brokenFrame = engine_.clock().frame();
  stopping_ = true;
}

// Parsing with exceptions off turns bad text into a value that is not an object, so one test
// covers both cases. Frames run inside reply(), so an invariant may already be broken when the
// answer is read; that earlier reason then stands.
void Monkey::send(const std::string& line) {
  if (stopping_) return;
  std::string text = driver_.reply(line);
  json reply = json::parse(text, nullptr, false);
  if (!reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean())
    return breakInvariant("a reply is not a JSON object with \"ok\": " + text);
  if (!reply["ok"].get<bool>())
    breakInvariant("the driver refused " + line + ": " + reply.value("error", std::string()));
}

// Gathers the screen points worth pressing: the centre of the rectangle for UI objects, and the
// projected world centre for the rest. Inactive objects are skipped.
std::vector<Monkey::Target> Monkey::targets() const {
  std::vector<Target> out;
  View view = engine_.view();
  engine_.forEachObject([&](Object& o) {
    if (!o.activeInHierarchy() || !reactsToInput(o)) return;
    Vec2 screen;
    if (o.get<UiRect>())
      screen = screenRectOf(o).centre();
    else
      screen = view.worldToScreen(driver_.centreOf(o));
    // Written as a negated range so that a NaN coordinate, which fails every comparison, is
    // skipped too.
    if (!(screen.x >= 0 && screen.x <= kScreenWidth && screen.y >= kTopStrip && screen.y <= kScreenHeight))
      return;  // off the screen or under the banner: no finger reaches it
    out.push_back({screen, hasBehaviour(o) && (o.get<Collider2D>() || o.get<BoxCollider>())});
  });
  return out;
}

// One random draw a statement: the order of draws within one expression is
// the compiler's choice, and the same seed must play the same game on every
// compiler.
Vec2 Monkey::freePoint() {
  // unit() includes both 0 and 1, so the edges of the screen can be hit.
  float x = unit() * kScreenWidth;
  float y = kTopStrip + unit() * (kScreenHeight - kTopStrip);
  return {x, y};
}

// Moves each axis on its own by up to spread either way: with spread 12, a draw of 0.75 adds 6.
// The clamp keeps the result on the screen and below the banner strip.
Vec2 Monkey::near(Vec2 p, float spread) {
  float x = p.x + (unit() - 0.5f) * 2 * spread;
  float y = p.y + (unit() - 0.5f) * 2 * spread;
  return {std::clamp(x, 0.f, kScreenWidth), std::clamp(y, kTopStrip, kScreenHeight)};
}

// Only a fragment of a JSON object: the caller supplies the braces and the command.
std::string Monkey::point(Vec2 p) const {
  return "\"x\":" + fixed(p.x, 1) + ",\"y\":" + fixed(p.y, 1) + ",\"space\":\"screen\"";
}

void Monkey::act() {
  ++result_.actions;
  double now = engine_.clock().realTime();
  double inScene = now - sceneSince_;
  // The second test catches games that keep changing scene by themselves and so never stay long
  // enough for the first. With sceneLeave at 60, a jump is forced once more than 120 seconds have
  // passed since the last one.
  if ((inScene > settings_.sceneLeave || now - lastJump_ > 2 * settings_.sceneLeave) &&
      !engine_.buildOrder().empty()) {
    lastJump_ = now;
    // Long enough here: on to the scene visited least, in build order.
    int best = -1;
    const auto& order = engine_.buildOrder();
    // The strict comparison keeps the earlier scene on a tie. With visits A 3 (current), B 1, C 0
    // and D 0, B is taken first, C replaces it and D does not.
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
      if (order[i] != engine_.sceneName() && (best < 0 || visits_[order[i]] < visits_[order[best]])) best = i;
    if (best >= 0) {
      engine_.loadScene(best);
      sceneSince_ = engine_.clock().realTime();  // a scene that fails to load is not retried at once
    }
    send(R"({"cmd":"step"})");
    return;
  }
  // Back is pressed once per visit; the next scene-start event clears the flag. The step between
  // down and up gives the game a frame with the key held.
  if (inScene > settings_.sceneStay && !pressedBack_) {
    pressedBack_ = true;
    send(R"({"cmd":"key","key":"back","action":"down"})");
    send(R"({"cmd":"step"})");
    send(R"({"cmd":"key","key":"back","action":"up"})");
    send(R"({"cmd":"step"})");
    return;
  }

  std::vector<Target> found = targets();
  auto target = [&]() -> Vec2 {
    if (found.empty()) return freePoint();
    // Draggable objects twice as often as the rest.
    std::vector<std::size_t> pool;
    // Draggable entries go in twice: three targets with only the second draggable make the pool 0,
    // 1, 1, 2, so the second is picked half the time.
    for (std::size_t i = 0; i < found.size(); ++i) {
      pool.push_back(i);
      if (found[i].draggable) pool.push_back(i);
    }
    std::size_t pick = pool[below(static_cast<std::uint32_t>(pool.size()))];
    return near(found[pick].screen, 12);
  };
  // Both ends are included: frames(3, 40) adds 0 to 37 to 3.
  auto frames = [&](std::uint32_t low, std::uint32_t high) {
    return std::to_string(low + below(high - low + 1));
  };
  auto to = [&](Vec2 p) { return "[" + fixed(p.x, 1) + "," + fixed(p.y, 1) + "]"; };

  // One draw out of 100 picks the action: 40 taps and 15 drags on targets, 10 holds, 10 taps and 6
  // drags at free points, 6 touches, 4 keys and 9 idle stretches. The limits are cumulative, so
  // widening one band narrows the next.
  std::uint32_t r = below(100);
  if (r < 40) {
    send(R"({"cmd":"tap",)" + point(target()) + "}");
  } else if (r < 55) {
    Vec2 from = target();
    // Half the drags end within 400 of their start on each axis, the rest anywhere.
    Vec2 end = below(2) ? near(from, 400) : freePoint();
    std::string length = frames(3, 40);
    send(R"({"cmd":"drag","from":)" + to(from) + R"(,"to":)" + to(end) + R"(,"frames":)" + length +
         R"(,"space":"screen"})");
  } else if (r < 65) {
    Vec2 at = target();
    send(R"({"cmd":"pointer","action":"down",)" + point(at) + "}");
    std::string held = frames(5, 90);
    send(R"({"cmd":"step","frames":)" + held + "}");
    send(R"({"cmd":"pointer","action":"up",)" + point(at) + "}");
    send(R"({"cmd":"step"})");
  } else if (r < 75) {
    Vec2 at = freePoint();
    send(R"({"cmd":"tap",)" + point(at) + "}");
  } else if (r < 81) {
    Vec2 from = freePoint();
    Vec2 end = freePoint();
    std::string length = frames(3, 40);
    send(R"({"cmd":"drag","from":)" + to(from) + R"(,"to":)" + to(end) + R"(,"frames":)" + length +
         R"(,"space":"screen"})");
  } else if (r < 87) {
    std::string id = std::to_string(below(3));
    Vec2 at = target();
    send(R"({"cmd":"touch","id":)" + id + R"(,"phase":"began",)" + point(at) + "}");
    std::string before = frames(1, 20);
    send(R"({"cmd":"step","frames":)" + before + "}");
    Vec2 moved = near(at, 200);
    send(R"({"cmd":"touch","id":)" + id + R"(,"phase":"moved",)" + point(moved) + "}");
    std::string after = frames(1, 20);
    send(R"({"cmd":"step","frames":)" + after + "}");
    // One touch in eight, when the draw is 0, is cancelled instead of ended.
    const char* phase = below(8) ? "ended" : "cancelled";
    Vec2 last = near(at, 200);
    send(R"({"cmd":"touch","id":)" + id + R"(,"phase":")" + phase + R"(",)" + point(last) + "}");
    send(R"({"cmd":"step"})");
  } else if (r < 91) {
    std::string key = kKeys[below(std::size(kKeys))];
    send(R"({"cmd":"key","key":")" + key + R"(","action":"down"})");
    std::string held = frames(1, 30);
    send(R"({"cmd":"step","frames":)" + held + "}");
    send(R"({"cmd":"key","key":")" + key + R"(","action":"up"})");
    send(R"({"cmd":"step"})");
  } else {
    std::string idle = frames(1, 30);
    send(R"({"cmd":"step","frames":)" + idle + "}");
  }
}

void Monkey::afterFrame() {
  std::int64_t frame = engine_.clock().frame();
  std::size_t count = 0;
  engine_.forEachObject([&](Object&) { ++count; });
  result_.peakObjects = std::max(result_.peakObjects, count);
  if (count > kMaxLiveObjects)
    breakInvariant(std::to_string(count) + " live objects, more than " + std::to_string(kMaxLiveObjects));
  if (pendingSceneCheck_) {
    // Scenes start afresh: coming back must not find the world grown.
    pendingSceneCheck_ = false;
    const std::string& scene = engine_.sceneName();
    // The first visit stores its own count and so passes; later visits compare with that stored
    // count. A scene first seen with 150 objects may come back with up to 500, and 501 breaks the
    // run.
    auto first = firstCount_.try_emplace(scene, count).first->second;
    if (count > first * 2 + 200)
      breakInvariant("scene \"" + scene + "\" started with " + std::to_string(count) +
                     " live objects on a later visit, " + std::to_string(first) + " on the first");
  }
  if (frame % kStoreCheckFrames == 0) checkStore();
  if (frame % kMemoryCheckFrames == 0)
    result_.peakMegabytes = std::max(result_.peakMegabytes, peakMegabytes());
}

void Monkey::onEvent(const TraceEvent& e) {
  std::string text;
  try {
    // Serialising throws when a string is not valid UTF-8, which is reported as a broken invariant
    // instead of escaping into the logging code.
    text = Log::toJson(e).dump();
  } catch (const json::exception& error) {
    return breakInvariant(std::string("a trace line does not serialise: ") + error.what());
  }
  if (!json::accept(text)) return breakInvariant("a trace line is not valid JSON: " + text);
  if (e.event == "scene-start") {
    std::string scene = e.fields.value("scene", std::string());
    result_.scenes.insert(scene);
    ++visits_[scene];
    sceneSince_ = e.time;
    pressedBack_ = false;
    pendingSceneCheck_ = true;
  } else if (e.event == "warning") {
    std::string warning = e.fields.value("text", std::string());
    // Known texts match anywhere in the warning and are tested first, so a known missing object is
    // counted while an unknown one ends the run. Other warnings are only counted.
    bool known = false;
    for (const std::string& k : settings_.knownWarnings)
      known = known || warning.find(k) != std::string::npos;
    for (const char* missing : kMissingObject)
      if (!known && warning.find(missing) != std::string::npos)
        return breakInvariant("a warning about a missing object: " + warning);
    if (known) ++result_.knownWarnings;
    ++result_.warnings;
    // Each kind once: the first frame it was seen is enough to replay it.
    if (seenWarnings_.size() < 50 && seenWarnings_.insert(warning).second)
      std::fprintf(stderr, "monkey: warning at frame %lld: %s\n", static_cast<long long>(e.frame),
                   warning.c_str());
  }
}

// A store that does not exist yet is fine. One that does must be a JSON object holding nothing but
// integers; an empty object passes.
void Monkey::checkStore() {
  if (settings_.prefsPath.empty() || !std::filesystem::exists(settings_.prefsPath)) return;
  std::ifstream in(settings_.prefsPath, std::ios::binary);
  json doc = json::parse(in, nullptr, false);
  bool ok = doc.is_object();
  if (ok)
    for (auto& [key, value] : doc.items()) ok = ok && value.is_number_integer();
  if (!ok) breakInvariant("the preference file " + settings_.prefsPath + " no longer loads");
}

}  // namespace engine
