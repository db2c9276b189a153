#include "platform/ui/install.h"

#include <limits>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/driver/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

namespace engine {

using nlohmann::json;

void installUi(Engine& engine) {
  Registry& r = engine.registry();
  // The UI is found from its canvases each frame, and what its layout reads from its widgets.
  r.add<Canvas>("Canvas").listed = true;
  r.add<UiRect>("UiRect");
  r.add<Button>("Button");
  r.add<ScrollView>("ScrollView").listed = true;
  r.add<Slider>("Slider").listed = true;
  r.add<Text>("Text");
  r.add<Image>("Image");
  engine.addSystem<EventSystem>(engine);
}

namespace {

// {"cmd": "ui", "name": N}: what a completed press on N does, without a frame.
void pressElement(Driver& driver, const json& request, json& reply) {
  auto name = request.find("name");
  if (name == request.end() || !name->is_string()) throw DriverError("field \"name\" must be a text");
  Engine& engine = driver.engine();
  std::string who = name->get<std::string>();
  Object* o = engine.find(who);
  if (!o) throw DriverError("no object named \"" + who + "\"");
  Button* button = o->get<Button>();
  Slider* slider = o->get<Slider>();
  if (!button && !slider) throw DriverError("object \"" + who + "\" has no UI button or slider");
  if (!o->activeInHierarchy()) throw DriverError("object \"" + who + "\" is not active");
  // A button takes precedence over a slider on the same object, as it does in hit testing. The
  // checks all come before the selection, so a refused request changes nothing.
  Component& widget = button ? static_cast<Component&>(*button) : *slider;
  if (!widget.enabled())
    throw DriverError("the " + std::string(widget.typeName()) + " of \"" + who + "\" is disabled");
  if (button ? !button->interactable : !slider->interactable)
    throw DriverError("the " + std::string(widget.typeName()) + " of \"" + who + "\" is not interactable");
  // Selection comes before the click, as in a real press, so the operation already finds this
  // element selected. The click goes through dispatch because Button::click expects its caller to
  // run it as a handler. A slider is only selected: its value stays, and "clicked" is false.
  engine.system<EventSystem>()->select(o);
  if (button) engine.dispatch([&] { button->click(); });
  reply["clicked"] = button != nullptr;
  reply["selected"] = who;
}

// {"cmd": "slider", "name": N, "value": V}: the Slider on N set as code would,
// clamped to its range whether it is interactable or not; no frame.
void setSlider(Driver& driver, const json& request, json& reply) {
  Object& o = namedObject(driver.engine(), request);
  // Any number a float holds: converting one past that is undefined.
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  double value = numberField(request, "value", -kFloatMax, kFloatMax);
  Slider* slider = o.get<Slider>();
  if (!slider) throw DriverError("object \"" + o.name() + "\" has no Slider");
  slider->setValue(static_cast<float>(value));
  reply["value"] = slider->value();
}

}  // namespace

void installUiCommands(Driver& driver) {
  driver.addCommand("ui",
                    [&driver](const json& request, json& reply) { pressElement(driver, request, reply); });
  driver.addCommand("selected", [&driver](const json&, json& reply) {
    Object* o = driver.engine().system<EventSystem>()->selected();
    reply["selected"] = o ? json(o->name()) : json(nullptr);
  });
  driver.addCommand("slider", setSlider);
}

}  // namespace engine
