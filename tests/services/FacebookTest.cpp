/*
 * Drives the social adapter against the recording iOS extension: a test calls the adapter, then
 * sends the event the native side would send, and checks the recorded calls, the posts and which
 * callbacks ran. Callbacks are held between a request and its event, so much of this pins down how
 * long each one lives. The last tests use the plain services fixture to cover the other platforms
 * and a missing secret.
 */
#include "game/GameData.h"
#include "services/Facebook.h"
#include "services/ios/KVNEXTAppIOS.h"
#include "services/ios/KVNEXTFacebookIOS.h"
#include "ServicesFixture.h"
#include "support/TemporaryFolder.h"

namespace {

using Strings = std::vector<std::string>;
using Fb = services::KVNEXTFacebookIOS;

// The social adapter on iOS with the saved data in a folder of its own.
class FacebookTest : public ServicesTest {
  protected:
    // The base set-up comes first so that the log is captured from the install on. The saved data
    // must be global before a login event arrives, because the adapter records the first login in
    // it.
    void SetUp() override {
        ServicesTest::SetUp();
        s = &install("iOS");
        data = std::make_unique<game::GameData>(folder.path().string(), "iOS");
        game::globals().gameData = data.get();
        fb = &s->facebook();
        ext = s->facebookIOS();
        // As start-up does, 0.2 s after the splash.
        fb->init();
    }
    // An empty string here stands for a post that was sent without a message, not for a missing
    // post.
    std::vector<std::string> messages() const {
        Strings m;
        for (const auto& post : ext->posts()) m.push_back(post.message);
        return m;
    }

    engine::testing::TemporaryFolder folder;
    std::unique_ptr<game::GameData> data;
    // These three are borrowed from the installed services and end with them in TearDown.
    services::Services* s = nullptr;
    services::Facebook* fb = nullptr;
    Fb* ext = nullptr;
};

TEST_F(FacebookTest, InitPassesTheIdentifierSecretAndSchemeAndAnswersTheFirstLoginOrLogout) {
    for (const bool login : {true, false}) {
        Strings heard;
        EXPECT_TRUE(fb->initWith([&](bool in) { heard.push_back(in ? "in" : "out"); }));
        EXPECT_EQ(ext->appId(), "111122223333444");
        EXPECT_EQ(ext->appSecret(), "s3cr3tX");
        // The recorded call shows a placeholder for the secret; its real value is checked through
        // appSecret() above.
        EXPECT_EQ(ext->calls().back(), "init(111122223333444, (secret), bramsellinesdeluxe)");
        ext->send(login ? Fb::DID_LOGIN : Fb::DID_LOGOUT);
        // The same event again: the callback was used up by the first one, so `heard` keeps a
        // single entry.
        ext->send(login ? Fb::DID_LOGIN : Fb::DID_LOGOUT);
        EXPECT_EQ(heard, Strings{login ? "in" : "out"});
        EXPECT_EQ(fb->isLoggedIn(), login);
        // Leaves the adapter logged out, so the second pass does not start from the first one's
        // login.
        ext->send(Fb::DID_LOGOUT);
    }
}

TEST_F(FacebookTest, ARefusedInitClearsItsCallback) {
    // Makes the extension refuse the init. The callback must be dropped at that point, or the
    // later login event would still reach it.
    ext->initAnswer = false;
    int heard = 0;
    EXPECT_FALSE(fb->initWith([&](bool) { ++heard; }));
    ext->send(Fb::DID_LOGIN);
    EXPECT_EQ(heard, 0);
}

TEST_F(FacebookTest, TheFirstLoginEverPostsTheCallersPostThenItsOwn) {
    const auto callersPost = [this] {
        game::SocialPost post;
        fb->publish(post);
    };
    fb->login(callersPost);
    EXPECT_EQ(ext->calls().back(), "login()");
    ext->send(Fb::DID_LOGIN);
    // The caller's callback runs first and sends the empty message; the adapter's own announcement
    // follows it.
    EXPECT_EQ(messages(), (Strings{"", "Started playing Bramsel Lines"}));
    // The defaults fill what the posts leave out.
    EXPECT_EQ(ext->posts()[1].title, "Bramsel Lines");
    EXPECT_EQ(ext->posts()[1].url, "http://store.example/ios/lines");
    EXPECT_EQ(ext->posts()[1].imageUrl, "http://maker.example/icon.png");
    // The saved flag is true once the first login has happened. The second login below therefore
    // adds only the caller's empty post and no second announcement.
    EXPECT_EQ(data->loadState()->isFirstFBLogin, true);

    ext->send(Fb::DID_LOGOUT);
    fb->login(callersPost);
    ext->send(Fb::DID_LOGIN);
    EXPECT_EQ(messages(), (Strings{"", "Started playing Bramsel Lines", ""}));
}

TEST_F(FacebookTest, LoginWhileLoggedInNeverCallsBack) {
    ext->send(Fb::DID_LOGIN);
    int called = 0;
    // Clears what start-up and the first login logged, leaving just the line that this call
    // writes.
    log.clear();
    fb->login([&] { ++called; });
    // A further login event shows that the callback was not kept for later either.
    ext->send(Fb::DID_LOGIN);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(log, Strings{">>>> FB logged in already!"});
}

TEST_F(FacebookTest, EachPublishResultCallsItsOwnCallbackOnce) {
    ext->send(Fb::DID_LOGIN);
    Strings heard;
    game::SocialPost post;
    post.onSuccess = [&] { heard.push_back("success"); };
    post.onFailure = [&] { heard.push_back("failure"); };
    fb->publish(post);
    ext->send(Fb::PUBLISH_DIALOG_CLOSED, false);
    // The failure callback went with the first closed dialog, so this second failure is silent.
    ext->send(Fb::PUBLISH_DIALOG_CLOSED, false);
    EXPECT_EQ(heard, Strings{"failure"});
    // The success callback stays until a publish replaces it.
    ext->send(Fb::PUBLISH_DIALOG_CLOSED, true);
    EXPECT_EQ(heard, (Strings{"failure", "success"}));
    fb->publish(post);
    // The empty post replaces both callbacks of the one before it, so the success that follows
    // finds nothing to call and `heard` stays at two entries.
    fb->publish(game::SocialPost{});
    ext->send(Fb::PUBLISH_DIALOG_CLOSED, true);
    EXPECT_EQ(heard, (Strings{"failure", "success"}));
}

TEST_F(FacebookTest, PublishWhileLoggedOutDoesNothing) {
    int called = 0;
    game::SocialPost post;
    post.onFailure = [&] { ++called; };
    fb->publish(post);
    // The failed dialog is sent although nothing was published, to show that the refused post left
    // no callback behind.
    ext->send(Fb::PUBLISH_DIALOG_CLOSED, false);
    EXPECT_TRUE(ext->posts().empty());
    EXPECT_EQ(called, 0);
}

TEST_F(FacebookTest, FanPagesOpenInTheAppWhenItIsThereElseOnTheWeb) {
    auto& shell = *s->appIOS();
    shell.clearCalls();
    EXPECT_TRUE(fb->openFanPage());
    // The app's address is tried first and is recorded even though it fails; the web address is
    // the fallback. With the "fb" scheme installed, the first attempt succeeds and there is no
    // second.
    EXPECT_EQ(shell.calls(), (Strings{"openUrl(fb://profile/5550001)", "openUrl(http://social.example/lines)"}));
    shell.setSchemeInstalled("fb", true);
    shell.clearCalls();
    EXPECT_TRUE(fb->openAmberleafFanPage());
    EXPECT_EQ(shell.calls(), Strings{"openUrl(fb://profile/5550002)"});
    // With neither scheme available both attempts fail, and the result says so.
    shell.setSchemeInstalled("fb", false);
    shell.setSchemeInstalled("http", false);
    EXPECT_FALSE(fb->openFanPage());
}

// Built on the base fixture because the test installs each brand itself, where the Facebook one
// would start on iOS.
TEST_F(ServicesTest, OffIOSTheSocialNetworkNeitherSignsInNorPosts) {
    for (const char* brand : {"Android", "Desktop"}) {
        SCOPED_TRACE(brand);
        auto& s = install(brand);
        auto& fb = s.facebook();
        int called = 0;
        EXPECT_FALSE(fb.initWith([&](bool) { ++called; }));
        fb.login([&] { ++called; });
        fb.publish(game::SocialPost{});
        EXPECT_FALSE(fb.isLoggedIn());
        EXPECT_EQ(s.facebookIOS(), nullptr);
        EXPECT_EQ(called, 0);
        // Fan pages do not depend on signing in: Android still opens one, the desktop does not.
        EXPECT_EQ(fb.openFanPage(), std::string(brand) == "Android");
    }
}

TEST_F(ServicesTest, AMissingSecretLeavesSignInOffWithOneLineNamingIt) {
    auto settings = fullSettings();
    // An empty value counts as missing. The init fails before the extension is called, and the one
    // log line names the setting to fill in.
    settings.set("facebookAppSecret", "");
    auto& s = install("iOS", "", settings);
    EXPECT_FALSE(s.facebook().initWith({}));
    EXPECT_TRUE(s.facebookIOS()->calls().empty());
    const auto lines = logLinesWith("facebook");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("facebookAppSecret"), std::string::npos) << lines[0];
}

}  // namespace
