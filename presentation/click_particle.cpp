#include "presentation/click_particle.h"

#include "navigation/lookup.h"
#include "platform/core/engine.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_emitter.h"

namespace game {

namespace {

// The burst draws above every sprite of the scenes, which all stay below
// this, and over the UI canvas, so a tap on a control shows it too.
constexpr int kBurstOrder = 20;

}  // namespace

void Click_Particle_Script::observe(engine::FieldVisitor& v) {
  v("mousex", mousex);
  v("mousey", mousey);
  v("mouseposition", mouseposition);
}

void Click_Particle_Script::awake() {
  // Every scene carries the effect, so coming back to one brings a second
  // copy while the first lives on: the newcomer goes before its first frame,
  // so that taps never burst or click twice.
  for (Click_Particle_Script* other : engine().findComponents<Click_Particle_Script>()) {
    if (other == this || !other->kept_) continue;
    for (auto& c : object().components())
      if (c.get() != this) c->setEnabled(false);
    for (auto& child : object().children()) child->setActive(false);
    destroy(object());
    return;
  }
}

void Click_Particle_Script::start() {
  object().keepAcrossLoads();
  kept_ = true;
  if (engine::Object* burst = find("Click_Particale"))
    if (auto* emitter = burst->get<engine::ParticleEmitter>()) {
      emitter->order = kBurstOrder;
      emitter->overCanvas = true;
    }
}

void Click_Particle_Script::update() {
  if (!input().pointerDown()) return;
  engine::Vec2 screen = input().pointerPosition();
  mousex = screen.x;
  mousey = screen.y;
  engine::Vec3 w = engine().view().screenToWorld(screen);
  mouseposition = {w.x, w.y};

  // Taps repeat: a scene that lacks the burst or the click hears of it once.
  Caller me(*this);
  me.quiet = warnedIn_ == engine().sceneLoads();
  engine::ParticleEmitter* emitter = burstOf(me, "Click_Particale");
  engine::AudioSource* sound = soundOf(me, "Click_1");
  if (!emitter || !sound) warnedIn_ = engine().sceneLoads();
  if (emitter) {
    emitter->object().setLocalPosition({w.x, w.y, -5});
    emitter->play();
  }
  if (sound) sound->play();
}

}  // namespace game
