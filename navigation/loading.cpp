#include "navigation/loading.h"

#include "navigation/back_key.h"
#include "navigation/game_manager1.h"
#include "navigation/lookup.h"
#include "navigation/outside.h"
#include "platform/core/engine.h"
#include "platform/media/audio_source.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {

// The routing table after the unset row, tested in this order.
struct Route {
  const char* sceneName;  // the value of Scene_name
  bool interstitial;
  double wait;
  const char* target;
};
constexpr Route kRoutes[] = {
    {"MainMenu", false, 0.3, "MainMenu"},  {"Selection_br", false, 0.5, "Selection_br"},
    {"Home", true, 0.5, "Selection_br"},   {"cutting_br", true, 0.5, "cutting_br"},
    {"Mixing", true, 0.5, "Mixing"},       {"Boiling", true, 0.5, "Boiling"},
    {"Toping_br", true, 0.5, "Toping_br"},
};

// The music an object carries: the clip of its audio source.
std::string clipOf(const engine::Object& o) {
  const auto* source = o.get<engine::AudioSource>();
  return source ? source->clip : std::string();
}

// The bar "l" fills from its designed x scale to 1 over 3 s.
constexpr float kFillSeconds = 3;

}  // namespace

// ---- loading_br -----------------------------------------------------------

void loading_br::describe(engine::TypeBuilder<loading_br>& t) {
  t.sequence("Loading", &loading_br::Loading).sequence("Scene_load", &loading_br::Scene_load);
}

void loading_br::start() {
  showBanner(engine());
  startSequence("Loading");
}

void loading_br::update() {
  if (routedNowhere_) applyBackKey(engine());
}

engine::Sequence loading_br::Loading() {
  co_await engine::wait(0.1);
  if (engine::Object* bar = lookUp(*this, "l"))
    engine().system<engine::Tweens>()->scaleX(*bar, 1, kFillSeconds);
  co_await engine::wait(3.2);
  startSequence("Scene_load");
}

engine::Sequence loading_br::Scene_load() {
  const GameManager1& gm = GameManager1::Instance();
  bool routed = !gm.Scene_name;
  if (!gm.Scene_name) loadScene("MainMenu");
  for (const Route& r : kRoutes) routed = routed || isText(gm.Scene_name, r.sceneName);
  routedNowhere_ = !routed;
  // Every test reads Scene_name afresh; routing itself never changes it.
  for (const Route& r : kRoutes) {
    if (!isText(gm.Scene_name, r.sceneName)) continue;
    if (r.interstitial) showInterstitial(engine(), "default");
    co_await engine::wait(r.wait);
    loadScene(r.target);
  }
}

// ---- loading_br1 ----------------------------------------------------------

void loading_br1::describe(engine::TypeBuilder<loading_br1>& t) {
  t.sequence("Loading", &loading_br1::Loading).op("Scene_load", &loading_br1::Scene_load);
}

void loading_br1::start() { startSequence("Loading"); }

engine::Sequence loading_br1::Loading() {
  co_await engine::wait(0.1);
  co_await engine::wait(0.1);
  if (engine::Object* bar = lookUp(*this, "l"))
    engine().system<engine::Tweens>()->scaleX(*bar, 1, kFillSeconds).onComplete(object(), "Scene_load");
  co_await engine::wait(0.1);
}

void loading_br1::Scene_load() {
  const GameManager1& gm = GameManager1::Instance();
  if (!gm.Scene_name) loadScene("MainMenu");
  if (isText(gm.Scene_name, "MainMenu")) loadScene("MainMenu");
}

// ---- BgSoundScript --------------------------------------------------------

void BgSoundScript::awake() {
  // Its sound is the music: it plays on while the game is paused.
  for (auto* source : object().getAll<engine::AudioSource>()) source->music = true;
  // A scene that holds the music is entered again while the first copy
  // still plays: keep that one, so the music neither stacks nor restarts.
  // The newcomer is switched off before anything on it starts, then goes.
  // Music of another mode (another clip) takes over from the kept one.
  for (BgSoundScript* other : engine().findComponents<BgSoundScript>()) {
    if (other == this || !other->kept_ || other->object().name() != object().name()) continue;
    if (clipOf(other->object()) != clipOf(object())) {
      destroy(other->object());
      continue;
    }
    for (auto& c : object().components())
      if (c.get() != this) c->setEnabled(false);
    for (auto& child : object().children()) child->setActive(false);
    destroy(object());
    return;
  }
}

void BgSoundScript::start() {
  object().keepAcrossLoads();
  kept_ = true;
}

}  // namespace game
