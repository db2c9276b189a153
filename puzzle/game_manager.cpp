/*
 * Turns pointer input into strokes and starts the level's physics after the first one. start finds
 * the tagged objects and holds the glass and obstacles static; update then sends a press to
 * LineBuilder's begin, a held pointer to drawingStep and a lift to releaseStep. A stroke ends
 * either there or in blockedFinish, and both call physicsStart. stopHolding and allowDrawing
 * decide whether the current press may still draw, and LastMosPos carries the pointer from one
 * frame to the next.
 */
#include "puzzle/game_manager.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/ui/event_system.h"
#include "presentation/oscillators.h"
#include "puzzle/particle_generator.h"

namespace game {

namespace {

// A null object or one without a body is passed over, so callers need not check a missing glass or
// obstacle first.
void setBodyType(engine::Object* o, engine::BodyType type) {
  if (!o) return;
  if (auto* body = o->get<engine::RigidBody2D>()) body->setBodyType(type);
}

std::vector<engine::ObjectRef> refs(const std::vector<engine::Object*>& objects) {
  return {objects.begin(), objects.end()};
}

}  // namespace

void GameManager::fields(engine::FieldVisitor& v) {
  v("lineColor", lineColor);
  v("lineMaterial", lineMaterial);
  v("Pencil", Pencil);
  v("SurpriseGlass", SurpriseGlass);
  v("HappyGlass", HappyGlass);
  v("PenCapacity", PenCapacity);
  v("PenPercent", PenPercent);
  v("Star1", Star1);
  v("Star2", Star2);
  v("Star3", Star3);
  v("LevComp", LevComp);
}

void GameManager::observe(engine::FieldVisitor& v) {
  fields(v);
  v("Hint", Hint);
  v("Obs", Obs);
  v("listLine", lines_.finished);
  v("listPoint", lines_.points);
  v("currentLine", lines_.line);
  v("currentColliderObject", lines_.segment);
  v("waterTap", waterTap);
  v("Glass", Glass);
  v("LastMosPos", LastMosPos);
  v("currentBoxCollider2D", lines_.segmentBox);
  v("currentLineRenderer", lines_.renderer);
  v("stopHolding", stopHolding);
  v("allowDrawing", allowDrawing);
  v("clickCont", clickCont);
}

void GameManager::start() {
  if (!PenCapacity) warn("GameManager: no pen slider (PenCapacity): nothing can be drawn");
  showPencil(false);
  waterTap = refs(findWithTag("Interactive"));
  if (waterTap.empty()) warn("GameManager: no tap tagged \"Interactive\" in the level");
  std::vector<engine::Object*> glasses = findWithTag("GlassParent");
  Glass = glasses.empty() ? nullptr : glasses.front();
  if (!Glass) warn("GameManager: no glass tagged \"GlassParent\" in the level");
  setBodyType(Glass.get(), engine::BodyType::Static);
  Hint = refs(findWithTag("Hint"));
  for (auto& h : Hint) h->setActive(false);
  if (lineMaterial) lineMaterial->setColor(lineColor);
  Obs = refs(findWithTag("Obstacle"));
  for (auto& o : Obs) setBodyType(o.get(), engine::BodyType::Static);
}

// Built on each call from the current slider, text and stars, so no PenInk is kept between frames.
PenInk GameManager::pen() const {
  return {PenCapacity.get(), PenPercent.get(), {Star1.get(), Star2.get(), Star3.get()}};
}

engine::Vec3 GameManager::pointerWorld() const {
  return engine().view().screenToWorld(input().pointerPosition());
}

void GameManager::update() {
  // Paused: the pause panel's shade takes every press, drawing included.
  if (clock().paused()) {
    // A stroke held when the pause begins does not go on afterwards; drawing needs a new press.
    allowDrawing = false;
    return;
  }
  const engine::Input& in = input();
  if (pen().nearlyDry() || !in.pointerHeld()) showPencil(false);
  if (in.pointerDown()) {
    auto* events = engine().system<engine::EventSystem>();
    // A press made while the event system has a selection starts no line, and allowDrawing stays
    // false for the rest of that press.
    if (events && events->hasSelection()) {
      allowDrawing = false;
    } else {
      stopHolding = false;
      allowDrawing = true;
      lines_.begin(engine(), lineMaterial.get(), lineColor);
    }
  } else if (in.pointerHeld() && !stopHolding && allowDrawing && pen().left() > 0) {
    drawingStep(pointerWorld());
  } else if (in.pointerUp() && !stopHolding && allowDrawing) {
    releaseStep();
  }
  // Must come after the drawing step, which needs the previous frame's position to measure how far
  // the pointer moved.
  LastMosPos = pointerWorld();
}

// Spends ink by the distance moved since the last frame: from (0, 0) to (3, 4) costs a length of
// 5. A still pointer costs nothing and stops the wobble.
void GameManager::drawingStep(engine::Vec3 pointer) {
  if (!lines_.drawing()) return;
  if (pointer == LastMosPos) {
    setWobble(false);
  } else {
    if (Pencil) {
      Pencil->setPosition({LastMosPos.x, LastMosPos.y, 0});
      showPencil(true);
      setWobble(true);
    }
    pen().spend(length(pointer - LastMosPos));
  }
  if (lines_.extend(engine(), pointer)) blockedFinish();
}

// Ends a stroke whose newest segment hit something. That segment is dropped first, so it is not
// part of the finished line. Setting stopHolding makes update ignore the rest of the press, so the
// later lift cannot finish the same line twice.
void GameManager::blockedFinish() {
  lines_.dropNewest(engine());
  lines_.becomeBody();
  physicsStart();
  showPencil(false);
  lines_.finishSegments(true);
  stopHolding = true;
}

void GameManager::releaseStep() {
  // No line: the finger went down before this level was loaded (a restart
  // mid-stroke), so this release ends no stroke of the level.
  if (!lines_.line) return;
  lines_.release(engine());
  physicsStart();
  showPencil(false);
  // False because release has already enabled the segments' boxes.
  lines_.finishSegments(false);
}

// Runs its body once per level: clickCont leaves 0 at the end, so later strokes find the glass,
// obstacles and taps already started.
void GameManager::physicsStart() {
  if (clickCont != 0) return;
  setBodyType(Glass.get(), engine::BodyType::Dynamic);
  for (auto& o : Obs) setBodyType(o.get(), engine::BodyType::Dynamic);
  for (auto& tap : waterTap) {
    if (!tap) continue;
    if (auto* generator = tap->get<ParticleGenerator>())
      generator->setEnabled(true);
    else
      warn("GameManager: tap \"" + tap->name() + "\" has no ParticleGenerator");
  }
  clickCont += 1;
}

// Reaches the finished lines only; the glass, obstacles and drops are not touched here.
void GameManager::StopAllPhysics() { lines_.freezeFinished(); }

void GameManager::showPencil(bool shown) {
  if (Pencil) Pencil->setActive(shown);
}

void GameManager::setWobble(bool on) {
  if (!Pencil) return;
  if (auto* wobble = Pencil->get<TrignometricRotation>()) wobble->setEnabled(on);
}

}  // namespace game
