// The controller of one puzzle level. A finger drags a line (LineBuilder);
// the stroke spends the pen's ink (PenInk), and may stop early when it would
// run into something solid. A finished line becomes a heavy falling body. The
// level is frozen until the first finished line: then the glass and the
// obstacles become dynamic and every tap opens.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/media/line_renderer.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"
#include "puzzle/line_builder.h"
#include "puzzle/pen_ink.h"

namespace game {

class GameManager : public engine::Behaviour {
 public:
  // The line's sizes and weight, which the benchmark's model of a level reads.
  static constexpr float kLineWidth = LineBuilder::kWidth;
  static constexpr float kSegmentHeight = LineBuilder::kDrawingHeight;
  static constexpr float kLineMassFactor = LineBuilder::kMassFactor;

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
  std::vector<engine::ObjectRef> waterTap;
  engine::ObjectRef Glass;
  engine::Vec3 LastMosPos;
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

  PenInk pen() const;

 private:
  engine::Vec3 pointerWorld() const;
  void drawingStep(engine::Vec3 pointer);
  void blockedFinish();
  void releaseStep();
  void physicsStart();
  void showPencil(bool shown);
  void setWobble(bool on);

  LineBuilder lines_;
};

}  // namespace game
