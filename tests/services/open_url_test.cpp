/*
 * Checks which addresses the services agree to open. A test opener takes the place of the real one
 * and records what it is handed, so the tests can compare three things for an address: the result
 * of the call, what reached the opener, and the "url" and "warning" events. A refused address
 * stops before the opener and the "url" event, while an accepted one is logged even if opening it
 * then fails.
 */
#include <gtest/gtest.h>

#include "platform/services/address_check.h"
#include "platform/services/services.h"
#include "tests/support/scene_folder.h"

using nlohmann::json;
using testing_support::eventsOf;
using testing_support::makeEngine;
using testing_support::SceneFolder;

namespace {

struct Opened {
  std::vector<std::string> addresses;
  bool succeed = true;
  // The returned function points back at this object, which must therefore outlive its use by the
  // services. It reads the success flag when called, so a test may change the flag after
  // installing it.
  engine::Services::UrlOpener opener() {
    return [this](const std::string& a) {
      addresses.push_back(a);
      return succeed;
    };
  }
};

}  // namespace

TEST(OpenUrl, WebAndStoreAddressesGoToTheOpenerAndTheTrace) {
  SceneFolder folder;
  auto e = makeEngine(folder);
  auto* services = e->system<engine::Services>();
  Opened opened;
  services->setUrlOpener(opened.opener());
  // The last address has a capitalised scheme, a query and a fragment. The scheme is matched
  // without regard to case, yet the opener and the trace must receive the text unchanged.
  std::vector<std::string> good = {"https://example.com/biryani/privacy-policy.html", "http://example.com",
                                   "market://details?id=com.example.biryani",
                                   "market://dev?id=5550000000000000001",
                                   "HTTPS://Example.com/a?b=1&c=%20#top"};
  for (auto& a : good) EXPECT_TRUE(services->openUrl(a)) << a;
  EXPECT_EQ(opened.addresses, good);
  auto urls = eventsOf(*e, "url");
  ASSERT_EQ(urls.size(), good.size());
  for (std::size_t i = 0; i < good.size(); ++i) EXPECT_EQ(urls[i].fields, json({{"address", good[i]}}));
  EXPECT_TRUE(eventsOf(*e, "warning").empty());
}

TEST(OpenUrl, EverythingElseIsRefusedWithAWarningAndNoTrace) {
  SceneFolder folder;
  auto e = makeEngine(folder);
  auto* services = e->system<engine::Services>();
  Opened opened;
  services->setUrlOpener(opened.opener());
  struct Case {
    std::string address;
    const char* why;
  };
  // The order matters, as the warnings are later picked by index: 0 is the file address and 11 the
  // one with a line break. The intent address is refused for its ';' and not for its scheme, so
  // the reason given depends on which check comes first.
  Case cases[] = {
      {"file:///etc/passwd", "only http, https and market"},
      {"javascript:alert(1)", "only http, https and market"},
      {"JavaScript://%0aalert(1)", "only http, https and market"},
      {"ftp://example.com/x", "only http, https and market"},
      {"intent://scan/#Intent;scheme=zxing;end", "contains ';'"},
      {"example.com", "only http, https and market"},
      {"", "empty"},
      {"https://example.com; rm -rf ~", "contains ';'"},
      {"https://example.com/$(reboot)", "contains '$'"},
      {"https://example.com/`id`", "contains '`'"},
      {"https://example.com/|sh", "contains '|'"},
      {"https://example.com/\nrm", "control character"},
      {"https://example.com/>out", "contains '>'"},
      {"market:details?id=x", "expected \"market://\""},
      {"https:///path-only", "names no host"},
  };
  for (auto& c : cases) {
    EXPECT_FALSE(services->openUrl(c.address)) << c.address;
    EXPECT_NE(engine::whyRefused(c.address).find(c.why), std::string::npos)
        << c.address << ": " << engine::whyRefused(c.address);
  }
  EXPECT_TRUE(opened.addresses.empty());
  EXPECT_TRUE(eventsOf(*e, "url").empty());
  auto warnings = eventsOf(*e, "warning");
  // One warning for each refused call; asking whyRefused directly for the reason adds none.
  ASSERT_EQ(warnings.size(), std::size(cases));
  EXPECT_NE(warnings[0].fields["text"].get<std::string>().find(
                "refused to open the address \"file:///etc/passwd\""),
            std::string::npos);
  // A line break in an address does not break the log line.
  EXPECT_NE(warnings[11].fields["text"].get<std::string>().find("example.com/\\x0arm"), std::string::npos);
}

TEST(OpenUrl, AFailedOpenIsAWarningOnly) {
  SceneFolder folder;
  auto e = makeEngine(folder);
  auto* services = e->system<engine::Services>();
  Opened opened;
  opened.succeed = false;
  services->setUrlOpener(opened.opener());
  // The address passes the check, so it is traced and the opener is tried once, with no second
  // attempt. The failure shows in the false result and the one warning.
  EXPECT_FALSE(services->openUrl("https://example.com"));
  EXPECT_EQ(opened.addresses.size(), 1u);
  EXPECT_EQ(eventsOf(*e, "url").size(), 1u);
  EXPECT_EQ(eventsOf(*e, "warning").size(), 1u);
}
