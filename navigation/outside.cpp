/*
 * Turns each menu request into a call on the engine's services, fetched anew every time. When the
 * engine has none, the request ends in a warning and nothing else. Page addresses come from
 * settings, looked up by key.
 */
#include "navigation/outside.h"

#include <string>

#include "navigation/settings_keys.h"
#include "platform/core/engine.h"
#include "platform/services/services.h"

namespace game {

namespace {

// Callers must test for null; the warning is already written and repeats with each request.
engine::Services* services(engine::Engine& engine) {
  engine::Services* s = engine.system<engine::Services>();
  if (!s) engine.log().warning("no outside services in this engine");
  return s;
}

}  // namespace

void showBanner(engine::Engine& engine) {
  if (auto* s = services(engine)) s->ads().showBanner(true);
}

void showInterstitial(engine::Engine& engine, std::string_view placement) {
  if (auto* s = services(engine)) s->ads().showInterstitial(std::string(placement));
}

void openPage(engine::Engine& engine, std::string_view settingsKey) {
  auto* s = services(engine);
  if (!s) return;
  // Fire and forget: a missing setting has warned already, a refusal warns.
  std::string address = s->address(settingsKey);
  if (!address.empty()) s->openUrl(address);
}

void openAppStorePage(engine::Engine& engine) {
  auto* s = services(engine);
  if (!s) return;
  std::string prefix = s->address(kStoreDetailsPrefix);
  // The prefix is tested before joining, because with the app identifier appended the text would
  // no longer be empty and the identifier alone would be opened.
  if (!prefix.empty()) s->openUrl(prefix + s->appId());
}

void quitGame(engine::Engine& engine) {
  if (auto* s = services(engine)) s->quitGame();
}

}  // namespace game
