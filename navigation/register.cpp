/*
 * Hands the navigation behaviours to the engine's registry, each under its class name as a string,
 * and sets up the shared settings system.
 */
#include "navigation/register.h"

#include "navigation/back_key.h"
#include "navigation/exit_dialog.h"
#include "navigation/last_scene.h"
#include "navigation/loading.h"
#include "navigation/main_menu.h"
#include "navigation/navigation_commands.h"
#include "navigation/paused_menu.h"
#include "navigation/player_settings.h"
#include "navigation/rate_us_dailouge.h"
#include "navigation/scene_start_call.h"
#include "navigation/settings_panel.h"
#include "navigation/sprite_button.h"
#include "platform/core/engine.h"

namespace game {

void registerNavigation(engine::Engine& engine) {
  engine::Registry& r = engine.registry();
  r.add<loading_br>("loading_br");
  r.add<loading_br1>("loading_br1");
  r.add<BgSoundScript>("BgSoundScript");
  r.add<BackKey>("BackKey");
  r.add<SpriteButton>("SpriteButton");
  r.add<MainMenu>("MainMenu");
  r.add<AcceptPanel>("AcceptPanel");
  r.add<ExitDialog>("ExitDialog");
  r.add<Paused_Menu>("Paused_Menu");
  r.add<LastScene>("LastScene");
  r.add<RateUSDailouge>("RateUSDailouge");
  r.add<SceneStartCall>("SceneStartCall");
  r.add<SettingsPanel>("SettingsPanel");
  // Called for its side effect: it adds the system when there is none yet, so the settings are in
  // place from registration on, without waiting for a settings panel to ask for them.
  PlayerSettings::of(engine);
}

void registerNavigationCommands(engine::Driver& driver) { addNavigationCommands(driver); }

}  // namespace game
