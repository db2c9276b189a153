#include "puzzle/game_manager.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/line_renderer.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"
#include "presentation/oscillators.h"
#include "puzzle/particle_generator.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;

engine::RigidBody2D* bodyOf(engine::Object* o) { return o ? o->get<engine::RigidBody2D>() : nullptr; }

void setBodyType(engine::Object* o, engine::BodyType type) {
  if (engine::RigidBody2D* b = bodyOf(o)) b->setBodyType(type);
}

std::vector<engine::ObjectRef> refs(const std::vector<engine::Object*>& objects) {
  return {objects.begin(), objects.end()};
}

void hide(const engine::ComponentRef<engine::Image>& star) {
  if (star) star->object().setActive(false);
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
  v("lineColor", lineColor);
  v("lineMaterial", lineMaterial);
  v("Pencil", Pencil);
  v("SurpriseGlass", SurpriseGlass);
  v("HappyGlass", HappyGlass);
  v("PenCapacity", PenCapacity);
  v("PenPercent", PenPercent);
  v("Hint", Hint);
  v("Star1", Star1);
  v("Star2", Star2);
  v("Star3", Star3);
  v("LevComp", LevComp);
  v("Obs", Obs);
  v("listLine", listLine);
  v("listPoint", listPoint);
  v("currentLine", currentLine);
  v("currentColliderObject", currentColliderObject);
  v("waterTap", waterTap);
  v("Glass", Glass);
  v("LastMosPos", LastMosPos);
  v("currentBoxCollider2D", currentBoxCollider2D);
  v("currentLineRenderer", currentLineRenderer);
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

engine::Vec3 GameManager::pointerWorld() const {
  return engine().view().screenToWorld(input().pointerPosition());
}

float GameManager::ink() const { return PenCapacity ? PenCapacity->value() : 0; }

void GameManager::update() {
  // Paused: the pause panel's shade takes every press, drawing included.
  if (clock().paused()) {
    allowDrawing = false;
    return;
  }
  const engine::Input& in = input();
  if (ink() <= 0.01f || !in.pointerHeld()) showPencil(false);
  if (in.pointerDown()) {
    auto* events = engine().system<engine::EventSystem>();
    if (events && events->hasSelection()) {
      allowDrawing = false;
    } else {
      stopHolding = false;
      allowDrawing = true;
      listPoint.clear();
      CreateLine(in.pointerPosition());
    }
  } else if (in.pointerHeld() && !stopHolding && allowDrawing && ink() > 0) {
    drawingStep(pointerWorld());
  } else if (in.pointerUp() && !stopHolding && allowDrawing) {
    releaseStep();
  }
  LastMosPos = pointerWorld();
}

void GameManager::CreateLine(engine::Vec2 mousePosition) {
  (void)mousePosition;
  engine::Object& line = engine().create("Line");
  auto& renderer = line.add<engine::LineRenderer>();
  renderer.material = lineMaterial.get();
  renderer.setPositionCount(0);
  renderer.startWidth = renderer.endWidth = kLineWidth;
  renderer.startColor = renderer.endColor = lineColor;
  renderer.useWorldSpace = false;
  renderer.order = 6;
  currentLine = &line;
  currentLineRenderer = &renderer;
}

void GameManager::drawingStep(engine::Vec3 pointer) {
  if (!currentLine || !currentLineRenderer) return;
  if (!(pointer == LastMosPos)) {
    float d = length(pointer - LastMosPos);
    if (Pencil) {
      Pencil->setPosition({LastMosPos.x, LastMosPos.y, 0});
      showPencil(true);
      setWobble(true);
    }
    if (PenCapacity) {
      PenCapacity->setValue(PenCapacity->value() + d / -25);
      int percent = static_cast<int>(std::floor(PenCapacity->value() * 100));
      if (PenPercent) PenPercent->text = std::to_string(percent) + " %";
      if (percent <= 74) hide(Star3);
      if (percent <= 49) hide(Star2);
      if (percent <= 24) hide(Star1);
    }
  } else {
    setWobble(false);
  }

  engine::Vec2 p{pointer.x, pointer.y};
  for (const engine::Vec2& q : listPoint)
    if (q.x == p.x && q.y == p.y) return;
  listPoint.push_back(p);
  int n = static_cast<int>(listPoint.size());
  currentLineRenderer->setPositionCount(n);
  currentLineRenderer->setPosition(n - 1, {p.x, p.y, 0});
  if (n < 2) return;

  engine::Vec2 a = listPoint[n - 2], b = p;
  engine::Vec3 ab{b.x - a.x, b.y - a.y, 0};
  engine::Object& segment = engine().create("Collider");
  segment.setPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
  segment.setEuler({0, 0, std::atan2(ab.y, ab.x) * 180 / kPi});
  segment.setParent(currentLine.get(), true);
  currentColliderObject = &segment;
  auto& box = segment.add<engine::BoxCollider2D>();
  box.setSize({length(ab), kSegmentHeight});
  box.setEnabled(false);
  currentBoxCollider2D = &box;
  if (blocked(pointer)) blockedFinish();
}

bool GameManager::blocked(engine::Vec3 pointer) const {
  auto* physics = engine().system<engine::Physics2D>();
  if (!physics || !currentColliderObject || !currentBoxCollider2D) return false;
  engine::Quat turn = currentColliderObject->rotation();
  engine::Vec3 r = turn.rotate({1, 0, 0});
  engine::Vec3 u = turn.rotate({0, 1, 0});
  engine::Vec3 c = currentColliderObject->position();
  float width = currentBoxCollider2D->size().x;
  float h = kSegmentHeight / 2;
  engine::Vec3 p1 = c - r * width;
  engine::Vec3 origins[3] = {p1, c + u * h - r * width, c - u * h - r * width};
  float n = std::hypot(pointer.x - p1.x, pointer.y - p1.y);
  for (const engine::Vec3& o : origins) {
    auto hit = physics->raycast({o.x, o.y}, {r.x, r.y}, n);
    if (!hit || !hit->collider) continue;
    return hit->object->parent() != currentLine.get();
  }
  return false;
}

void GameManager::blockedFinish() {
  engine::Object* dropped = currentColliderObject.get();
  destroy(*dropped);
  currentLineRenderer->setPositionCount(static_cast<int>(listPoint.size()) - 1);
  listPoint.pop_back();
  lineBodyStep();
  physicsStart();
  showPencil(false);
  for (auto& child : currentLine->children()) {
    if (child.get() == dropped) continue;  // its destroy waits for the end of the handler
    if (auto* box = child->get<engine::BoxCollider2D>()) {
      box->setSize({box->size().x, kLineWidth});
      if (engine::RigidBody2D* body = bodyOf(currentLine.get())) body->setContinuous(true);
      box->setEnabled(true);
    }
  }
  stopHolding = true;
}

void GameManager::releaseStep() {
  // No line: the finger went down before this level was loaded (a restart
  // mid-stroke), so this release ends no stroke of the level.
  if (!currentLine) return;
  if (currentLine->childCount() == 0) {
    destroy(*currentLine);
  } else {
    for (auto& child : currentLine->children())
      if (auto* box = child->get<engine::BoxCollider2D>()) box->setEnabled(true);
    lineBodyStep();
  }
  physicsStart();
  showPencil(false);
  for (auto& child : currentLine->children()) {
    if (auto* box = child->get<engine::BoxCollider2D>()) {
      box->setSize({box->size().x, kLineWidth});
      if (engine::RigidBody2D* body = bodyOf(currentLine.get())) body->setContinuous(true);
    }
  }
}

void GameManager::lineBodyStep() {
  listLine.push_back(currentLine);
  auto& body = currentLine->add<engine::RigidBody2D>();
  body.setBodyType(engine::BodyType::Dynamic);
  body.setUseAutoMass(true);
  float mass = body.mass();
  body.setUseAutoMass(false);
  body.setMass(mass * kLineMassFactor);
}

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

void GameManager::StopAllPhysics() {
  for (auto& line : listLine) {
    if (engine::RigidBody2D* body = bodyOf(line.get())) {
      body->setBodyType(engine::BodyType::Kinematic);
      body->setSimulated(false);
    }
  }
}

void GameManager::showPencil(bool shown) {
  if (Pencil) Pencil->setActive(shown);
}

void GameManager::setWobble(bool on) {
  if (!Pencil) return;
  if (auto* wobble = Pencil->get<TrignometricRotation>()) wobble->setEnabled(on);
}

}  // namespace game
