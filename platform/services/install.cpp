/*
 * Adds the Services system to an engine and gives the driver an "ads" command that reports on the
 * house adverts and can change how rewarded videos answer. The command finds Services through the
 * driver's engine on each request, so it depends on the system having been added by then. A
 * request it can't serve ends in a DriverError.
 */
#include "platform/services/install.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/services/services.h"

namespace engine {

void installServices(Engine& engine, const char* rewardedOutcome) {
  // Null means granted without a warning; only a name that isn't known is warned about.
  std::string name = rewardedOutcome ? rewardedOutcome : "granted";
  std::optional<RewardedOutcome> outcome = rewardedOutcomeNamed(name);
  if (!outcome)
    engine.log().warning("unknown rewarded outcome \"" + name +
                         "\" (granted, declined or unavailable); using granted");
  engine.addSystem<Services>(engine, outcome.value_or(RewardedOutcome::Granted));
}

void installServicesCommands(Driver& driver) {
  // {"cmd":"ads"}: the house adverts' state; "rewarded" sets how later videos answer.
  driver.addCommand("ads", [&driver](const nlohmann::json& request, nlohmann::json& reply) {
    // Looked up anew each time: setting another advert service destroys the LocalAds, so a pointer
    // kept from installation could dangle.
    Services* services = driver.engine().system<Services>();
    LocalAds* ads = services ? services->localAds() : nullptr;
    if (!ads) throw DriverError("the game does not use the house adverts");
    if (auto it = request.find("rewarded"); it != request.end()) {
      // A value that isn't a text leaves this empty and gets the same error as an unknown name.
      std::optional<RewardedOutcome> outcome;
      if (it->is_string()) outcome = rewardedOutcomeNamed(it->get<std::string>());
      if (!outcome) throw DriverError("\"rewarded\" must be \"granted\", \"declined\" or \"unavailable\"");
      // Set before the reply is filled, so "outcome" below already shows the new value.
      ads->setRewardedOutcome(*outcome);
    }
    reply["banner"] = {{"shown", ads->bannerShown()}, {"top", ads->bannerAtTop()}};
    reply["interstitial"] = {{"showing", ads->interstitialShowing()},
                             {"placement", ads->interstitialPlacement()},
                             {"until", ads->interstitialUntil()}};
    reply["rewarded"] = {{"pending", ads->rewardedPending()},
                         {"placement", ads->rewardedPlacement()},
                         {"answersAt", ads->rewardedAnswersAt()},
                         {"outcome", nameOf(ads->rewardedOutcome())}};
  });
}

}  // namespace engine
