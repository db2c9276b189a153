// The ways the cooking flow changes scene. Every step goes through the
// loading screen: it stores its target in GameManager1::Scene_name, which
// the loading scene routes, and asks for "Loading_br". The load takes
// effect at the end of the frame, so the order of the two does not matter.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The dish, the sauce and the juice that the serving station hands to
// "Eating" (ServedDish keeps them alive across that one load).
constexpr const char* kServedObjects[] = {"plate", "bowl", "glass"};

// The cooking flow, station by station: a finished station goes on to the
// one after it (through the loading screen, but "Eating" straight from
// "Toping_br", so the served dish comes along).
constexpr const char* kCookingOrder[] = {"Selection_br", "cutting_br", "Mixing", "Boiling", "Toping_br", "Eating"};
// The station after `station` in the cooking order; "MainMenu" after the
// last one or for a scene that is not a station.
std::string nextStation(std::string_view station);

void goViaLoading(engine::Engine& engine, std::string scene);
// Home from a station: through the loading screen to the variant choice,
// leaving the music behind (the menu brings its own).
void leaveForHome(engine::Engine& engine);
// Destroys whatever of the served objects was carried here.
void destroyServed(engine::Engine& engine);

}  // namespace game
