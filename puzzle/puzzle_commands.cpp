/*
 * Adds a driver command that sets a named slider and replies with the value it then holds, which
 * can differ from the one requested.
 */
#include "puzzle/puzzle_commands.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/driver/driver.h"
#include "platform/ui/slider.h"

namespace game {

void addPuzzleCommands(engine::Driver& driver) {
  // The handler keeps a reference to the driver, so the driver must outlive it. Bad input ends in
  // a DriverError before the slider is touched.
  driver.addCommand("slider", [&driver](const nlohmann::json& r, nlohmann::json& reply) {
    auto name = r.find("name");
    if (name == r.end() || !name->is_string()) throw engine::DriverError("missing text field \"name\"");
    auto value = r.find("value");
    if (value == r.end() || !value->is_number())
      throw engine::DriverError("field \"value\" must be a number");
    std::string n = name->get<std::string>();
    engine::Object* o = driver.engine().find(n);
    if (!o) throw engine::DriverError("no object named \"" + n + "\"");
    auto* slider = o->get<engine::Slider>();
    if (!slider) throw engine::DriverError("object \"" + n + "\" has no Slider");
    // A float cannot hold every JSON number: bring the far ones into its range first.
    double v = std::clamp(value->get<double>(), -static_cast<double>(std::numeric_limits<float>::max()),
                          static_cast<double>(std::numeric_limits<float>::max()));
    // Narrowing is defined here only because of the clamp: 1e300 has become about 3.4e38.
    slider->setValue(static_cast<float>(v));
    reply["value"] = slider->value();
  });
}

}  // namespace game
