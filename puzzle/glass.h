// The glass goal. GlassFill sits on a trigger inside the glass: it counts
// the drops that enter, changes the glass's face, slows counted drops down,
// says "Out of water!" and restarts the level when the flow dies out too early, and on the winning
// drop awards stars from the ink left, celebrates and records the result.
// GlassOut gives full gravity back to counted drops that leave the glass.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "puzzle/game_manager.h"

namespace game {

class GlassFill : public engine::Behaviour {
 public:
  static constexpr int kWinningCount = 71;
  static constexpr double kRestartSeconds = 5.0;
  static constexpr double kPanelSeconds = 2.0;
  static constexpr double kNoticeSeconds = 1.5;  // "Out of water!" shows this long before the restart

  int trigCont = 0;
  engine::ComponentRef<GameManager> gm;
  int Star = 0;

  static void describe(engine::TypeBuilder<GlassFill>& t) {
    t.op("Check", &GlassFill::Check)
        .op("Restart", &GlassFill::Restart)
        .op("nextScene", &GlassFill::nextScene);
  }
  void observe(engine::FieldVisitor& v) override;

  void start() override;
  void onTriggerEnter2D(const engine::Contact2D& contact) override;
  void Check();    // the flow died out: say so, then restart
  void Restart();  // load the level again from its frozen start
  void nextScene();

 private:
  void setFace(const engine::SpriteRef& face);
  void win();

  bool faceMissingTold_ = false;
};

class GlassOut : public engine::Behaviour {
 public:
  void onTriggerEnter2D(const engine::Contact2D& contact) override;
};

}  // namespace game
