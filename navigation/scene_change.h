// The ways the cooking flow changes scene. Every step goes through the
// loading screen: it stores its target in GameManager1::Scene_name, which
// the loading scene routes, and asks for "Loading_br". The load takes
// effect at the end of the frame, so the order of the two does not matter.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

// The dish, the sauce and the juice that the serving station hands to
// "Eating" (ServedDish keeps them alive across that one load).
constexpr const char* kServedObjects[] = {"plate", "bowl", "glass"};

void goViaLoading(engine::Engine& engine, std::string scene);
// Home from a station: through the loading screen to the variant choice,
// leaving the music behind (the menu brings its own).
void leaveForHome(engine::Engine& engine);
// Destroys whatever of the served objects was carried here.
void destroyServed(engine::Engine& engine);

}  // namespace game
