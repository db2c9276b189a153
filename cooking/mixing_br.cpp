/*
 * Answers the taps of the mixing scene. The operations bound in describe open the recipe book,
 * light the stove, start the hand-over or leave for home; the stove's own work is done by
 * lightStove. The hand-over runs as a sequence, so that its burst and sound have time to play
 * before the next scene is asked for.
 */
#include "cooking/mixing_br.h"

#include "cooking/pan_station.h"
#include "navigation/back_key.h"
#include "navigation/game_manager1.h"
#include "navigation/lookup.h"
#include "navigation/scene_change.h"
#include "navigation/sprite_button.h"
#include "platform/core/engine.h"
#include "platform/sprites/sprite_renderer.h"

namespace game {

namespace {

constexpr double kHandOverWait = 1.8;

void showSprite(const engine::Behaviour& who, engine::Object& o, const engine::SpriteRef& sprite) {
  if (auto* r = o.get<engine::SpriteRenderer>())
    r->sprite = sprite;
  else
    who.engine().log().warning(std::string(who.typeName()) + " of \"" + who.object().name() + "\": \"" +
                               o.name() + "\" has no SpriteRenderer");
}

}  // namespace

void mixing_br::describe(engine::TypeBuilder<mixing_br>& t) {
  t.op("Book_cover", &mixing_br::Book_cover)
      .op("btn", &mixing_br::btn)
      .op("next", &mixing_br::next)
      .sequence("next", &mixing_br::nextSequence)
      .op("home", &mixing_br::home);
}

void mixing_br::update() { applyBackKey(engine()); }

void mixing_br::Book_cover() {
  if (engine::Object* cover = lookUp(*this, "Menu book")) {
    // With its button off the book takes no second tap. A missing "Menu book" skips this part
    // only; the top page below is still tried.
    if (SpriteButton* b = buttonOf(*this, "Menu book")) b->setEnabled(false);
    showSprite(*this, *cover, Book);
  }
  if (engine::Object* top = lookUp(*this, "book_top")) showSprite(*this, *top, book_top);
}

void mixing_br::btn() { lightStove(*this); }

void mixing_br::next() { startSequence("next"); }

engine::Sequence mixing_br::nextSequence() {
  playBurst(*this, "final");
  playSound(*this, "line");
  // The sequence gives control back here for 1.8 s, and the frames go on meanwhile.
  co_await engine::wait(kHandOverWait);
  goViaLoading(engine(), nextStation("Mixing"));
}

void mixing_br::home() { leaveForHome(engine()); }

}  // namespace game
