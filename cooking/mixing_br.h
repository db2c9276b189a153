// The mixing station: the recipe book, the stove knob, the hand-over to the
// boiling station and the way home. The bowls and the spoon pour and stir
// through their own Drag.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class mixing_br : public engine::Behaviour {
 public:
  engine::SpriteRef Book;      // the open book, shown on "Menu book"
  engine::SpriteRef book_top;  // the top page, shown on "book_top"

  static void describe(engine::TypeBuilder<mixing_br>& t);
  void fields(engine::FieldVisitor& v) override {
    v("Book", Book);
    v("book_top", book_top);
  }
  void update() override;  // the back key

  void Book_cover();
  void btn();
  void next();  // starts the sequence of the same name
  engine::Sequence nextSequence();
  void home();
};

}  // namespace game
