// The main menu: play, more games, the privacy page, and the panel `obj`
// (the privacy notice with its accept control), shown when the menu opens
// until the player has accepted it ("accept" = 1 in the store).
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class MainMenu : public engine::Behaviour {
 public:
  engine::ObjectRef obj;  // activated when the menu opens, until accepted

  static void describe(engine::TypeBuilder<MainMenu>& t);
  void fields(engine::FieldVisitor& v) override { v("obj", obj); }
  void start() override;

  void Play();  // starts the sequence of the same name
  engine::Sequence PlaySequence();
  void moregames();
  void privicy();
  void accept();
};

// Closes the privacy notice when the player accepts: the accept control
// invokes `accept` on the menu object, which MainMenu answers by storing the
// choice and this by hiding the panel.
class AcceptPanel : public engine::Behaviour {
 public:
  engine::ObjectRef panel;

  static void describe(engine::TypeBuilder<AcceptPanel>& t) { t.op("accept", &AcceptPanel::accept); }
  void fields(engine::FieldVisitor& v) override { v("panel", panel); }
  void accept();
};

}  // namespace game
