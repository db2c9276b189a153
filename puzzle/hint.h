// Hints: HintScript draws its line through its marker children (world
// positions, so the line needs useWorldSpace); HintButton shows the level's
// hints, which stay shown until the level reloads.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/media/line_renderer.h"

namespace game {

class HintScript : public engine::Behaviour {
 public:
  engine::ComponentRef<engine::LineRenderer> line;

  void fields(engine::FieldVisitor& v) override { v("line", line); }
  void awake() override;
  void update() override;
};

// Beside ButtonManager on the HUD's hint button: invoking Hint reaches both.
class HintButton : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<HintButton>& t) { t.op("Hint", &HintButton::Hint); }
  void Hint();
};

}  // namespace game
