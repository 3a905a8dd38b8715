/*
 * Checks when the ad network is started and with which pair of settings, by reading the calls its
 * simulated extension records. Each test installs the services for a brand and then works through
 * the chartboost port in the globals, as the game does. The pair depends on the store, a missing
 * setting keeps the network off, and the desktop has no extension at all.
 */
#include "services/ChartboostExtension.h"
#include "services/ios/KVNEXTAppIOS.h"
#include "ServicesFixture.h"

namespace {

using Strings = std::vector<std::string>;

// The brand alone does not settle the pair: Android has two, and the Amazon target picks between
// them.
TEST_F(ServicesTest, TheAdNetworkStartsWithTheStoresPair) {
    struct Case {
        const char* brand;
        bool amazonTarget;
        const char* id;
        const char* signature;
    };
    const Case cases[] = {
        {"iOS", false, "aaaaaaaaaaaaaaaaaaaaaaa1", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb1"},
        {"Android", false, "aaaaaaaaaaaaaaaaaaaaaaa2", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb2"},
        {"Android", true, "aaaaaaaaaaaaaaaaaaaaaaa3", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.brand) + (c.amazonTarget ? " for Amazon" : ""));
        auto& s = install(c.brand, "", fullSettings(), c.amazonTarget);
        game::globals().chartboost->init();
        game::globals().chartboost->showMoreApps();
        const auto& ads = *s.chartboostExtension();
        // The recorded call shows the id but only a placeholder for the signature, so the real
        // value is checked separately below.
        EXPECT_EQ(ads.calls(), (Strings{"init(" + std::string(c.id) + ", (signature))", "showMoreApps()"}));
        EXPECT_EQ(ads.appId(), c.id);
        EXPECT_EQ(ads.appSignature(), c.signature);
    }
}

// Both calls are made without the signature, yet neither reaches the extension and only one line
// is logged for the two.
TEST_F(ServicesTest, AMissingSignatureLeavesTheAdNetworkOffWithOneLineNamingIt) {
    auto settings = fullSettings();
    settings.set("chartboostAppSignature", "");
    auto& s = install("iOS", "", settings);
    game::globals().chartboost->init();
    game::globals().chartboost->showMoreApps();
    EXPECT_TRUE(s.chartboostExtension()->calls().empty());
    const auto lines = logLinesWith("chartboost");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("chartboostAppSignature"), std::string::npos) << lines[0];
    // Missing names are listed with commas between them, so the id followed by a comma would mean
    // that it was reported as well.
    EXPECT_EQ(lines[0].find("chartboostAppId,"), std::string::npos) << lines[0];
}

// The port can still be called without an extension behind it, and the empty settings are not
// reported.
TEST_F(ServicesTest, OnTheDesktopTheAdNetworkDoesNothingAndNeedsNoSettings) {
    auto& s = install("Desktop", "", services::ServiceSettings{});
    game::globals().chartboost->init();
    game::globals().chartboost->showMoreApps();
    EXPECT_EQ(s.chartboostExtension(), nullptr);
    EXPECT_TRUE(logLinesWith("chartboost").empty());
}

// Going to the background adds no call; the second start comes from returning to the front.
TEST_F(ServicesTest, ComingBackToTheFrontOnIOSStartsTheAdNetworkAgainWithTheSamePair) {
    auto& s = install("iOS");
    game::globals().chartboost->init();
    s.goToBackground();
    s.comeToForeground();
    const std::string init = "init(aaaaaaaaaaaaaaaaaaaaaaa1, (signature))";
    EXPECT_EQ(s.chartboostExtension()->calls(), (Strings{init, init}));
}

}  // namespace
