// The serving station: the dish on its plate in the chosen variant's
// picture, and a scrolling panel of plates, sauces and juices to serve it
// with. A sauce or juice choice sends the bowl or glass off screen, refills
// it with the chosen picture and slides it back with a burst. Once a plate,
// a sauce and a juice have been chosen, the tween group "30" plays and the
// player can move on to "Eating", which gets the served plate, bowl and glass.
// The chosen card of each kind is highlighted. A locked choice asks for a
// rewarded video; once it is granted the house video plays, counting down
// over the station, and the choice unlocks when it ends.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/registry.h"

namespace game {

class toping_br : public engine::Behaviour {
 public:
  std::vector<engine::SpriteRef> Plates, Juice, Sauce;
  std::vector<engine::SpriteRef> Biryani;  // one per variant (see kVariants)

  static void describe(engine::TypeBuilder<toping_br>& t);
  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;  // the fields and k, l, m

  void start() override;
  void update() override;

  void Plate_change(int i);
  void juice_change(int i);
  void sauce_change(int i);
  void scoral();
  void next() { startSequence("next"); }
  void home();
  void videoad();

 private:
  engine::Sequence ju(int j);
  engine::Sequence su(int j);
  engine::Sequence nextSequence();
  void chosen();  // what every choice does: its tap, and the first-time hand is done
  // Puts the highlight pickName on the card whose button sends operation with i.
  void highlight(const char* operation, int i, const char* pickName);
  engine::Sequence houseVideo(engine::Ref<engine::Object> lock);

  // The outcome of a rewarded video, applied to the lock that asked for it
  // (null: gone since, or none was selected when asked).
  void OnRewardGranted(engine::Object* lock, bool asked);
  void OnRewardRefused(engine::Object* lock, bool asked);  // declined or unavailable: it stays locked

  // The picture at index i of a list, or null (with a warning) past its end.
  const engine::SpriteRef* pick(const std::vector<engine::SpriteRef>& list, const char* listName,
                                int i) const;
  bool setSprite(const char* objectName, const engine::SpriteRef& sprite) const;

  int k = 0;  // a plate has been chosen
  int l = 0;  // a juice has been chosen
  int m = 0;  // a sauce has been chosen
  // Videos granted close together play one after the other, in turn.
  int videosAsked_ = 0, videosPlayed_ = 0;
};

}  // namespace game
