// The outside services the menus use: adverts, outside pages, quitting.
// One place that maps the game's requests onto the services module.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

void showBanner(engine::Engine& engine);  // at the top of the screen
void showInterstitial(engine::Engine& engine, std::string_view placement);
// Opens the outside address stored under this settings key.
void openPage(engine::Engine& engine, std::string_view settingsKey);
// This app's page in the store: the store's details address and the app identifier.
void openAppStorePage(engine::Engine& engine);
void quitGame(engine::Engine& engine);

}  // namespace game
