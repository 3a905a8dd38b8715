/*
 * Checks which reward offers are open, what taking one does, and when the reward screen is due.
 * The helper finds the game data, delegate, social network and analytics through the globals, so
 * the fixture fills these with recorders and a GameData in a temporary folder. Offers depend on
 * the flags in the game state, the platform brand and the login. The tests set those, take an
 * offer, and compare the calls, the flag in memory and the stored state.
 */
#include "game/RewardHelper.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "game/GameHandler.h"
#include "kit/KVN.h"
#include "support/TemporaryFolder.h"

namespace game::test {

// The delegate and social network as a phone with every page at hand would answer.
class RecordingDelegate final : public AppDelegatePort {
  public:
    bool openUrl(const std::string& url) override {
        calls.push_back("openUrl " + url);
        // The tests choose whether pages open, since a flag may be set only on success.
        return opens;
    }
    bool openRateAppPage() override {
        calls.push_back("openRateAppPage");
        return opens;
    }
    std::string twitterUrl() const override { return "https://micro.example/maker"; }
    std::vector<std::string> calls;
    bool opens = true;
};

class RecordingSocial final : public SocialNetworkPort {
  public:
    bool openFanPage() override {
        calls.push_back("openFanPage");
        return opens;
    }
    bool openAmberleafFanPage() override {
        calls.push_back("openAmberleafFanPage");
        return opens;
    }
    bool isLoggedIn() const override { return loggedIn; }
    void login(std::function<void()> callback) override {
        calls.push_back("login");
        // The callback is kept rather than run, so a test can decide when the login is answered.
        pendingLogin = std::move(callback);
    }
    void publish(SocialPost post) override {
        // Any field that was filled in changes the logged text, so a plain "publish" proves the
        // post was left at its defaults.
        const bool defaults = !post.title && post.message.empty() && !post.url && !post.imageUrl &&
                              post.userId.empty() && !post.onSuccess && !post.onFailure;
        calls.push_back(defaults ? "publish" : "publish with arguments");
    }
    std::vector<std::string> calls;
    bool opens = true, loggedIn = false;
    std::function<void()> pendingLogin;
};

class RecordingAnalytics final : public AnalyticsPort {
  public:
    void logEvent(const std::string& name, int count, const std::map<std::string, std::string>& attributes) override {
        // at() throws when the attribute is missing, so an event without a type fails the test.
        events.push_back(name + " " + std::to_string(count) + " " + attributes.at("Type"));
    }
    std::vector<std::string> events;
};

class RewardHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The brand is set before the GameData is made, and the globals are reset before they are
        // filled, as a reset afterwards would drop the pointers again.
        useBrand("Desktop");
        data = std::make_unique<GameData>(folder.path().string(), "Desktop");
        resetGlobals();
        globals().gameData = data.get();
        globals().appDelegate = &delegate;
        globals().facebook = &social;
        globals().analytics = &analytics;
        globals().rewardHelper = &helper;
    }
    void TearDown() override {
        // The globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        resetGlobals();
        engine::injectDeviceFacts(std::nullopt);
        kit::KVN::init();
    }
    static void useBrand(const std::string& brand) {
        engine::injectDeviceFacts(engine::DeviceFacts{1024, 768, brand, ""});
        kit::KVN::init();
    }
    // Keeps the order of the offers, which the expectations check as well.
    std::vector<int> ids() {
        std::vector<int> out;
        for (const auto& offer : helper.getAvailableRewards()) out.push_back(offer.id);
        return out;
    }

    // Declared before the GameData, so it is destroyed after it and the folder outlasts its user.
    engine::testing::TemporaryFolder folder;
    std::unique_ptr<GameData> data;
    RecordingDelegate delegate;
    RecordingSocial social;
    RecordingAnalytics analytics;
    RewardHelper helper;
};

TEST_F(RewardHelperTest, TheOpenOffersFollowTheFlagsAndThePlatform) {
    struct Case {
        const char* brand;
        // Pointers to the flags to set; flags not listed stay unset.
        std::vector<std::optional<bool> GameState::*> set;
        bool loggedIn;
        std::vector<int> expected;
    };
    // Offer 4 appears here only on iOS, and goes once the player is logged in or has shared. The
    // other four depend on their own flags alone: setting rate and Twitter takes 2 and 3 out and
    // leaves 6, 1.
    const Case cases[] = {
        {"Desktop", {}, false, {2, 6, 1, 3}},
        {"iOS", {}, false, {2, 6, 1, 3, 4}},
        {"iOS", {}, true, {2, 6, 1, 3}},
        {"iOS", {&GameState::didShareFB}, false, {2, 6, 1, 3}},
        {"Android", {&GameState::didRateApp, &GameState::didFollowTwitter}, false, {6, 1}},
        {"iOS",
         {&GameState::didRateApp, &GameState::didLikeApp, &GameState::didLikeAmberleaf, &GameState::didFollowTwitter},
         false,
         {4}},
        {"Desktop",
         {&GameState::didRateApp, &GameState::didLikeApp, &GameState::didLikeAmberleaf, &GameState::didFollowTwitter},
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.brand) + " " + std::to_string(c.set.size()));
        useBrand(c.brand);
        // Starts from the defaults each time, or flags of the previous case would close offers in
        // this one.
        data->state() = defaultGameState();
        for (auto flag : c.set) data->state().*flag = true;
        social.loggedIn = c.loggedIn;
        EXPECT_EQ(ids(), c.expected);
    }
    // A flag that was stored false is as open as an unset one.
    useBrand("Desktop");
    data->state() = defaultGameState();
    data->state().didRateApp = false;
    EXPECT_EQ(ids().front(), REWARD_ID_RATE_APP);
}

TEST_F(RewardHelperTest, AnOfferIsRecordedAndSavedOnlyWhenItsPageOpened) {
    struct Case {
        int id;
        std::optional<bool> GameState::*flag;
        const char* call;
    };
    const Case cases[] = {
        {REWARD_ID_RATE_APP, &GameState::didRateApp, "openRateAppPage"},
        {REWARD_ID_LIKE_APP, &GameState::didLikeApp, "openFanPage"},
        {REWARD_ID_LIKE_AMBERLEAF, &GameState::didLikeAmberleaf, "openAmberleafFanPage"},
        {REWARD_ID_FOLLOW_TWITTER, &GameState::didFollowTwitter, "openUrl https://micro.example/maker"},
    };
    for (const bool opens : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.id) + (opens ? " opens" : " does not open"));
            data->state() = defaultGameState();
            // The defaults are stored too; otherwise a flag saved by an earlier case could be read
            // back below.
            data->saveState();
            delegate.calls.clear();
            social.calls.clear();
            analytics.events.clear();
            delegate.opens = social.opens = opens;
            const auto offer = *helper.getReward(c.id);
            EXPECT_EQ(helper.takeReward(offer), opens);
            // Both recorders are joined so that a call to the wrong one, or a second call, shows
            // up.
            std::vector<std::string> calls = delegate.calls;
            calls.insert(calls.end(), social.calls.begin(), social.calls.end());
            EXPECT_EQ(calls, std::vector<std::string>{c.call});
            // After a failure the flag stays unset rather than becoming false.
            EXPECT_EQ(data->state().*c.flag, opens ? std::optional<bool>(true) : std::nullopt);
            // Read back without saving here, so the flag can be there only if takeReward stored
            // it.
            const auto stored = data->loadState();
            ASSERT_TRUE(stored);
            EXPECT_EQ((*stored).*c.flag, opens ? std::optional<bool>(true) : std::nullopt);
            // The click is logged whether or not the page opened.
            EXPECT_EQ(analytics.events, std::vector<std::string>{"CLICK_REWARD 1 " + offer.type});
            // The desktop brand starts with four open offers, and a taken one leaves three.
            EXPECT_EQ(ids().size(), opens ? 3u : 4u);
        }
}

TEST_F(RewardHelperTest, TheConnectOfferPostsOrLogsInFirstAndNeverSetsAFlag) {
    useBrand("iOS");
    const auto offer = *helper.getReward(REWARD_ID_CONNECT_FB);
    EXPECT_EQ(offer.type, "FB Share");
    EXPECT_EQ(offer.imgFile, "share-facebook.png");

    social.loggedIn = true;
    EXPECT_TRUE(helper.takeReward(offer));
    EXPECT_EQ(social.calls, std::vector<std::string>{"publish"});

    social.calls.clear();
    social.loggedIn = false;
    // Counts as taken although so far only the login has started; the post waits for its callback.
    EXPECT_TRUE(helper.takeReward(offer));
    EXPECT_EQ(social.calls, std::vector<std::string>{"login"});
    ASSERT_TRUE(social.pendingLogin);
    // The login's answer may come after the screen has gone.
    resetGlobals();
    // Only the social network is put back, so the callback must manage without the other globals.
    globals().facebook = &social;
    social.pendingLogin();
    EXPECT_EQ(social.calls, (std::vector<std::string>{"login", "publish"}));
    // Posting leaves no mark in the state, unlike the four offers that open a page.
    EXPECT_EQ(data->state(), defaultGameState());
}

TEST_F(RewardHelperTest, TheScreenIsDueEveryTenthGameOnlyWhileAnOfferIsOpen) {
    struct Case {
        int count;
        bool allTaken;
        bool due;
    };
    // A count of 0 is a multiple of ten but not due. At 10 the answer depends on whether an offer
    // is still open.
    const Case cases[] = {{0, false, false}, {9, false, false}, {10, false, true}, {10, true, false}, {20, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.allTaken ? " all taken" : ""));
        data->state() = defaultGameState();
        data->state().rewardCheckCount = c.count;
        // These four flags close every offer on the desktop brand set in SetUp, where the connect
        // offer doesn't appear.
        if (c.allTaken)
            for (auto flag : {&GameState::didRateApp, &GameState::didLikeApp, &GameState::didLikeAmberleaf,
                              &GameState::didFollowTwitter})
                data->state().*flag = true;
        EXPECT_EQ(!gameHandler().checkRewards().empty(), c.due);
    }
    // No offer has the id 5, and an unknown id gives an empty result.
    EXPECT_FALSE(helper.getReward(5));
}

}  // namespace game::test
