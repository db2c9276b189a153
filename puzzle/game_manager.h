// The controller of one puzzle level. A finger drags a line, built point by
// point as a chain of thin box segments; the stroke spends ink from the pen
// slider, and may stop early when it would run into something solid. A
// finished line becomes a heavy falling body. The level is frozen until the
// first finished line: then the glass and the obstacles become dynamic and
// every tap opens.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/media/line_renderer.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"

namespace game {

class GameManager : public engine::Behaviour {
 public:
  static constexpr float kLineWidth = 0.05f;
  static constexpr float kSegmentHeight = 0.1f;  // while drawing; 0.05 once finished
  static constexpr float kInkPerUnit = 1.0f / 25;
  static constexpr float kLineMassFactor = 500;

  // Designer settings.
  engine::Color lineColor{0.2f, 0.2f, 0.25f, 1};
  engine::ComponentRef<engine::LineMaterial> lineMaterial;
  engine::ObjectRef Pencil;  // carries a TrignometricRotation: the wobble
  engine::SpriteRef SurpriseGlass, HappyGlass;
  engine::ComponentRef<engine::Slider> PenCapacity;
  engine::ComponentRef<engine::Text> PenPercent;
  std::vector<engine::ObjectRef> Hint;
  engine::ComponentRef<engine::Image> Star1, Star2, Star3;
  engine::ObjectRef LevComp;

  // Working state.
  std::vector<engine::ObjectRef> Obs;
  std::vector<engine::ObjectRef> listLine;
  std::vector<engine::Vec2> listPoint;
  engine::ObjectRef currentLine;
  engine::ObjectRef currentColliderObject;
  std::vector<engine::ObjectRef> waterTap;
  engine::ObjectRef Glass;
  engine::Vec3 LastMosPos;
  engine::ComponentRef<engine::BoxCollider2D> currentBoxCollider2D;
  engine::ComponentRef<engine::LineRenderer> currentLineRenderer;
  bool stopHolding = false;
  bool allowDrawing = true;
  int clickCont = 0;

  static void describe(engine::TypeBuilder<GameManager>& t) {
    t.op("StopAllPhysics", &GameManager::StopAllPhysics);
  }
  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;

  void start() override;
  void update() override;
  void StopAllPhysics();

 private:
  engine::Vec3 pointerWorld() const;
  float ink() const;
  void CreateLine(engine::Vec2 mousePosition);
  void drawingStep(engine::Vec3 pointer);
  bool blocked(engine::Vec3 pointer) const;
  void blockedFinish();
  void releaseStep();
  void lineBodyStep();
  void physicsStart();
  void finishSegments(bool enableColliders);
  void showPencil(bool shown);
  void setWobble(bool on);
};

}  // namespace game
