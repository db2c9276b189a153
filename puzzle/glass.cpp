/*
 * Counts drops entering the glass and decides between winning and restarting. Each counted drop
 * below the winning number postpones Check, which shows the notice and schedules Restart. The
 * winning drop calls win, which cancels both and schedules nextScene to save the result and open
 * the panel. The drop's tag is shared state: GlassFill changes it on counting, and GlassOut acts
 * only on drops so marked.
 */
#include "puzzle/glass.h"

#include <string>

#include "navigation/lookup.h"
#include "platform/core/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/media/particle_emitter.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/sprites/sprite_renderer.h"
#include "puzzle/game_manager.h"
#include "puzzle/stars.h"

namespace game {

void GlassFill::observe(engine::FieldVisitor& v) {
  v("trigCont", trigCont);
  v("gm", gm);
  v("Star", Star);
}

void GlassFill::start() {
  gm = engine().findComponent<GameManager>();
  if (!gm) warn("GlassFill: no GameManager in the level");
}

// The face is the first child of this object's parent. If it is missing, the warning is given
// once, not at every change of face.
void GlassFill::setFace(const engine::SpriteRef& face) {
  engine::Object* glass = object().parent();
  engine::Object* faceObject = glass ? glass->child(0) : nullptr;
  auto* sprite = faceObject ? faceObject->get<engine::SpriteRenderer>() : nullptr;
  if (!sprite) {
    if (!faceMissingTold_) warn("GlassFill: the glass's first child shows no face sprite");
    faceMissingTold_ = true;
    return;
  }
  sprite->sprite = face;
}

void GlassFill::onTriggerEnter2D(const engine::Contact2D& contact) {
  engine::Object* drop = contact.other;
  if (!drop || drop->tag() != "DynamicParticle") return;
  if (trigCont == 0 && gm) setFace(gm->SurpriseGlass);
  // The new tag makes a drop count once: when it enters again, the tag test above turns it away.
  drop->setTag("InGlassWater");
  log(drop->tag());
  if (auto* body = drop->get<engine::RigidBody2D>()) {
    body->setGravityScale(0.3f);
    engine::Vec2 v = body->velocity();
    // A quarter of the speed remains: (4, -8) becomes (1, -2).
    body->setVelocity({v.x / 4, v.y / 4});
  }
  trigCont += 1;
  if (trigCont < kWinningCount) {
    // Each drop restarts the wait, so Check runs five seconds after the last counted drop, not
    // after the first.
    cancelInvoke("Check");
    invokeLater("Check", kRestartSeconds);
  } else if (trigCont == kWinningCount) {
    win();
  }
  if (trigCont >= 91) log("two star");
  if (trigCont >= 111) log("three star");
}

void GlassFill::win() {
  // The stars depend on the ink left at this moment; without a GameManager the percentage is taken
  // as 0.
  Star = stars::awarded(gm ? gm->pen().percentLeft() : 0);
  log(std::to_string(Star) + "star");
  engine::vibrate(engine(), engine::Haptic::LevelWon);
  if (gm) setFace(gm->HappyGlass);
  engine::Camera* camera = engine().findComponent<engine::Camera>();
  if (camera) {
    playSound(*this, camera->object());
  } else {
    warn("GlassFill: no main camera to celebrate with");
  }
  invokeLater("nextScene", kPanelSeconds);
  // The 70th drop left a Check waiting; if it ran, it would lead to a reload during the
  // celebration.
  cancelInvoke("Check");
  cancelInvoke("Restart");  // the last drops came in while the notice showed
  if (engine::Object* notice = find("OutOfWater")) notice->setActive(false);
  if (camera)
    for (auto& child : camera->object().children())
      if (auto* effect = child->get<engine::ParticleEmitter>()) effect->play();
}

void GlassFill::Check() {
  engine::Object* notice = find("OutOfWater");
  log("Out of water!");
  if (!notice) {
    warn("GlassFill: no \"OutOfWater\" notice in the level; restarting at once");
    Restart();
    return;
  }
  notice->setActive(true);
  // Keeps at most one restart pending. More drops do not call it off unless they bring the count
  // to the winning number.
  cancelInvoke("Restart");
  invokeLater("Restart", kNoticeSeconds);
}

void GlassFill::Restart() { loadScene(sceneIndex()); }

void GlassFill::nextScene() {
  // Both results are stored before the panel is looked up, so a missing panel does not lose them.
  prefs().set(std::to_string(sceneIndex()), 1);
  prefs().set("Star" + engine().sceneName(), Star);
  engine::Object* panel = gm ? gm->LevComp.get() : nullptr;
  if (!panel) {
    warn("GlassFill: no level-complete panel (GameManager.LevComp)");
    return;
  }
  panel->setActive(true);
  // Star images are the panel's first children: with Star 2, children 0 and 1 are shown.
  for (int i = 0; i < 3 && i < Star; ++i)
    if (engine::Object* star = panel->child(static_cast<std::size_t>(i))) star->setActive(true);
}

// The drop keeps its "InGlassWater" tag, so falling back in neither counts it again nor slows it.
void GlassOut::onTriggerEnter2D(const engine::Contact2D& contact) {
  if (!contact.other || contact.other->tag() != "InGlassWater") return;
  if (auto* body = contact.other->get<engine::RigidBody2D>()) body->setGravityScale(1.0f);
}

}  // namespace game
