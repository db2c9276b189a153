/*
 * Checks how the services read settings.json: the application identifier, the named addresses, and
 * the warnings for whatever is wrong in the file. The first tests write small files into a
 * temporary folder before building the engine, because the file is read while the engine is being
 * set up. The last one loads the game's own scenes folder and holds its settings to the same
 * address check that guards opening.
 */
#include <gtest/gtest.h>

#include "platform/services/address_check.h"
#include "platform/services/services.h"
#include "tests/support/scene_folder.h"

using nlohmann::json;
using testing_support::eventsOf;
using testing_support::makeEngine;
using testing_support::SceneFolder;

TEST(AppSettings, TheIdentifierAndAddressesComeFromSettingsJson) {
  SceneFolder folder;
  folder.writeFile("settings.json", json{{"appId", "com.example.test"},
                                         {"addresses", {{"privacyPolicy", "https://example.com/p"}}}}
                                        .dump());
  auto e = makeEngine(folder);
  auto* services = e->system<engine::Services>();
  EXPECT_EQ(services->appId(), "com.example.test");
  EXPECT_EQ(services->address("privacyPolicy"), "https://example.com/p");
  EXPECT_TRUE(eventsOf(*e, "warning").empty());
  // Asking for an address that is not there gives an empty string and logs the warning at that
  // moment, not when the file is loaded.
  EXPECT_EQ(services->address("socialPage"), "");
  auto warnings = eventsOf(*e, "warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].fields["text"], "settings.json has no address \"socialPage\"");
}

TEST(AppSettings, ABadFileWarnsAndKeepsWhatIsGood) {
  struct Case {
    std::string text;
    std::vector<std::string> warnings;
    std::string appId;
  };
  // Mistakes are handled one by one. The second file has three and gets three warnings, with none
  // for its valid privacy address; the third keeps its identifier "a.b" although its addresses are
  // of the wrong type.
  Case cases[] = {
      {"{not json", {"not a JSON object"}, ""},
      {R"({"appId": 7, "addresses": {"privacyPolicy": "https://x.org", "socialPage": 3}, "colour": 1})",
       {"\"appId\" must be a text", "address \"socialPage\" must be a text", "unknown key \"colour\""},
       ""},
      {R"({"appId": "a.b", "addresses": []})", {"\"addresses\" must be an object"}, "a.b"},
  };
  for (auto& c : cases) {
    SceneFolder folder;
    folder.writeFile("settings.json", c.text);
    auto e = makeEngine(folder);
    auto warnings = eventsOf(*e, "warning");
    // The count rules out extra warnings, and the search below accepts the expected ones in any
    // order.
    ASSERT_EQ(warnings.size(), c.warnings.size()) << c.text;
    for (auto& expected : c.warnings) {
      bool found = false;
      for (auto& w : warnings)
        found = found || w.fields["text"].get<std::string>().find(expected) != std::string::npos;
      EXPECT_TRUE(found) << "no warning with: " << expected;
    }
    EXPECT_EQ(e->system<engine::Services>()->appId(), c.appId);
  }
}

TEST(AppSettings, TheGamesSettingsHoldEveryAddressAndEachMayBeOpened) {
  // Built by hand to point at the real scenes folder, with the services declared after the engine
  // they refer to, so they are destroyed before it.
  engine::EngineSettings settings;
  settings.scenesDir = BIRYANI_SOURCE_DIR "/scenes";
  engine::Engine e(settings);
  e.log().setEcho(nullptr);
  engine::Services services(e, engine::RewardedOutcome::Granted);
  EXPECT_TRUE(eventsOf(e, "warning").empty());
  EXPECT_FALSE(services.appId().empty());
  for (const char* key : {"publisherListing", "privacyPolicy", "appStorePage", "secondPublisherListing",
                          "socialPage", "secondSocialPage"}) {
    std::string address = services.address(key);
    // An empty reason means the address may be opened. A missing key fails here too, since its
    // lookup gives "" and that is refused as empty.
    EXPECT_EQ(engine::whyRefused(address), "") << key << " = " << address;
  }
  // The store page must be exactly the prefix followed by the identifier, so changing the
  // identifier means changing this address as well.
  EXPECT_EQ(services.address("appStorePage"), services.address("storeDetailsPrefix") + services.appId());
  // Looked up again after the calls above, because a missing address, the prefix included, would
  // have logged a warning.
  EXPECT_TRUE(eventsOf(e, "warning").empty());
}
