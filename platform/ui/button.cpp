/*
 * Carries out a click that has already been decided and reports the button's state. EventSystem
 * judges whether a press counts as a click and sets pressed_; the code here only reads that flag,
 * for the tint and for observe. A click is logged first, then heard, then invoked, so its log
 * entry comes before whatever the operation does.
 */
#include "platform/ui/button.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_rect.h"

namespace engine {

void Button::fields(FieldVisitor& v) {
  v("interactable", interactable);
  v("target", target);
  v("operation", operation);
  v("argument", argument);
  v("clickSound", clickSound);
  v("pressedColor", pressedColor);
  v("disabledColor", disabledColor);
}

// Passes local copies of the two states, so a visitor that writes through its argument leaves
// pressed_ and the selection alone.
void Button::observe(FieldVisitor& v) {
  fields(v);
  bool held = pressed_;
  v("pressed", held);
  EventSystem* events = engine().system<EventSystem>();
  bool selected = events && events->selected() == &object();
  v("selected", selected);
}

Component::FieldError Button::checkFields() const {
  if (!clickSound.empty())
    if (std::string err = checkSoundClip(engine(), clickSound); !err.empty()) return {"clickSound", err};
  return checkHasRect(*this);
}

Color Button::tint() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : Color{};
}

void Button::click() {
  Object& to = target ? *target : object();
  engine().log().record("ui-click",
                        {{"object", object().name()}, {"target", to.name()}, {"operation", operation}});
  if (!clickSound.empty()) {
    // The sound plays through the object's audio source; a button without one gets its own.
    auto* source = object().get<AudioSource>();
    if (!source) source = &object().add<AudioSource>();
    source->playOneShot(clickSound);
  }
  // Without an operation the click has still been logged and heard.
  if (operation.empty()) return;
  // An operation that takes an int reads 0 when none is sent, so 0 means none.
  to.invoke(operation, argument != 0 ? std::optional<int>(argument) : std::nullopt);
}

}  // namespace engine
