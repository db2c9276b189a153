// Keys of the outside addresses in scenes/settings.json.
#pragma once

namespace game {

constexpr const char* kPublisherListing = "publisherListing";  // main menu: more games
constexpr const char* kPrivacyPolicy = "privacyPolicy";
constexpr const char* kStoreDetailsPrefix = "storeDetailsPrefix";  // + the app identifier: this app's page
constexpr const char* kSocialPage1 = "socialPage";
constexpr const char* kSocialPage2 = "secondSocialPage";
constexpr const char* kPauseMoreGames = "secondPublisherListing";  // pause panel: more games

}  // namespace game
