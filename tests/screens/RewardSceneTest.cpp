/*
 * Drives the reward screen with taps, drags and closing, and checks what it shows and what it asks
 * of the game. openRewards opens the scene with the current offers and waits until it is idle;
 * tapOffer then touches the list layer, and a tap on the first offer reaches the delegate's rating
 * page. CountingRewards shows when the list is rebuilt, because a rebuild asks it for the offers
 * once. The cases of one test share these objects, so counters are reset or compared with an
 * earlier reading.
 */
#include <gtest/gtest.h>

#include "ModalFixture.h"
#include "game/GameSceneParams.h"
#include "game/RewardHelper.h"
#include "screens/reward/RewardScene.h"
#include "sv/display/TextLabel.h"

namespace {

// The real helper, counting how often the screen asks it for the open offers.
class CountingRewards final : public game::RewardHelperPort {
  public:
    std::vector<game::RewardOffer> getAvailableRewards() override {
        ++asked;
        return real.getAvailableRewards();
    }
    bool takeReward(const game::RewardOffer& offer) override { return real.takeReward(offer); }
    game::RewardHelper real;
    int asked = 0;
};

// Answers a request for the rating page with the value of opens. The counter goes up on a refused
// request too, so a test can tell a tap that failed from a tap that never arrived.
class PageDelegate final : public game::AppDelegatePort {
  public:
    bool openRateAppPage() override {
        ++rateOpened;
        return opens;
    }
    bool opens = true;
    int rateOpened = 0;
};

class RewardSceneTest : public ModalFixture {
  protected:
    // The globals keep the addresses of fixture members, so both must be in place before a test
    // opens the screen.
    void SetUp() override {
        ModalFixture::SetUp();
        screens::registerRewardScene();
        game::globals().rewardHelper = &rewards;
        game::globals().appDelegate = &delegate;
    }
    // Returns only after the opening transition has ended, so the buttons can be touched straight
    // away.
    std::shared_ptr<screens::RewardScene> openRewards() {
        auto params = std::make_shared<game::RewardSceneParams>();
        params->animation = std::string("popIn");
        // Asks the real helper directly, so asked counts only the requests that the screen makes
        // itself.
        params->rewards = rewards.real.getAvailableRewards();
        game::globals().gameScenes.reward = manager->openScene(kit::REWARD_SCENE, params);
        framesUntilIdle();
        return screen();
    }
    std::shared_ptr<screens::RewardScene> screen() const {
        return handlerOf<screens::RewardScene>(kit::REWARD_SCENE);
    }
    const sv::Layer& listLayer() const { return *screen()->listView()->layer(); }
    void tapOffer(int i) { tapOn(listLayer(), screen()->offerButtons().at(i)); }

    CountingRewards rewards;
    PageDelegate delegate;
};

// An opened page takes 120 frames until the rebuild and leaves four offers; a refused one takes 60
// frames and leaves all five.
TEST_F(RewardSceneTest, ATappedOfferGreysAtOnceAndTheListIsRebuiltByWhetherItsPageOpened) {
    struct Case {
        bool opens;
        int frames;
        size_t offersAfter;
    } cases[] = {{true, 120, 4}, {false, 60, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens ? "opened" : "did not open");
        // The state is put back and saved for each case, since the first case marks the rating as
        // done and loadState would still find it.
        data->state() = game::defaultGameState();
        data->saveState();
        delegate.opens = c.opens;
        const auto shown = openRewards();
        ASSERT_TRUE(shown);
        // The fixture's device is an iPhone: the connect offer comes last.
        ASSERT_EQ(shown->offers().size(), 5u);
        EXPECT_EQ(shown->offers()[0].id, game::REWARD_ID_RATE_APP);
        EXPECT_EQ(shown->offers()[4].id, game::REWARD_ID_CONNECT_FB);
        // Holding the button itself allows the later identity check: as long as the list returns
        // the same object, it has not been rebuilt.
        const auto rate = shown->offerButtons()[0];
        tapOffer(0);
        EXPECT_EQ(delegate.rateOpened, 1);
        EXPECT_EQ(rate->getCurrentState(), sv::Component::STATE_DISABLED);
        EXPECT_TRUE(rate->imageDisabled()->getVisible());
        // Greyed for good: a second tap takes nothing.
        tapOffer(0);
        EXPECT_EQ(delegate.rateOpened, 1);
        // The saved flag stays unset, not false, when the page did not open, so the offer is still
        // available.
        EXPECT_EQ(data->loadState()->didRateApp, c.opens ? std::optional<bool>(true) : std::nullopt);
        const int asked = rewards.asked;
        // Stops one frame short of the rebuild, 119 or 59 frames after the tap, to pin the delay
        // to the exact frame from both sides.
        stepFrames(c.frames - 1);
        EXPECT_EQ(rewards.asked, asked);
        EXPECT_EQ(shown->offerButtons()[0], rate);
        stepFrames(1);
        EXPECT_EQ(rewards.asked, asked + 1);
        ASSERT_EQ(shown->offers().size(), c.offersAfter);
        EXPECT_EQ(shown->offerButtons()[0]->getCurrentState(), sv::Component::STATE_NORMAL);
        // With the rating done the next offer moves up to the first place; otherwise the rating
        // offer returns with a fresh, enabled button.
        EXPECT_EQ(shown->offers()[0].id, c.opens ? game::REWARD_ID_LIKE_APP : game::REWARD_ID_RATE_APP);
        shown->onCloseClick();
        // The delegate lives on into the next case, which again expects exactly one call.
        delegate.rateOpened = 0;
    }
}

// Closes the screen 30 frames after the tap, while the rebuild is still pending. The 180 frames
// that follow outlast both delays of 60 and 120, so a timer left running would show up as another
// request.
TEST_F(RewardSceneTest, ClosingSoonAfterATapLeavesNoListAndNoRefreshBehind) {
    const auto shown = openRewards();
    ASSERT_TRUE(shown);
    const auto layers = shown->frontLayers();
    ASSERT_EQ(layers.size(), 4u);
    tapOffer(0);
    stepFrames(30);
    tapOn(*layers.back(), shown->closeButton());
    EXPECT_FALSE(manager->findSceneByName(kit::REWARD_SCENE));
    EXPECT_FALSE(anyFrontLayerOf(layers));
    // The global entry does not own the scene, so an empty lock means the scene is really gone,
    // even though the test still holds its handler.
    EXPECT_FALSE(game::globals().gameScenes.reward.lock());
    const int asked = rewards.asked;
    stepFrames(180);
    EXPECT_EQ(rewards.asked, asked);
}

// The other four offers are marked as taken behind the screen's back, after it has opened with
// five. Tapping the rating offer takes the last one, and the rebuild then finds nothing.
TEST_F(RewardSceneTest, WhenEveryOfferIsTakenTheListEmptiesAndTheScreenStays) {
    const auto shown = openRewards();
    ASSERT_TRUE(shown);
    for (auto flag : {&game::GameState::didLikeApp, &game::GameState::didLikeAmberleaf,
                      &game::GameState::didFollowTwitter, &game::GameState::didShareFB})
        data->state().*flag = true;
    tapOffer(0);
    stepFrames(120);
    EXPECT_TRUE(shown->offers().empty());
    EXPECT_TRUE(shown->offerButtons().empty());
    EXPECT_EQ(manager->getCurrentScene(), manager->findSceneByName(kit::REWARD_SCENE));
}

// The finger goes up ten steps of 6 units, 60 in all, with a frame after each step. The list has
// to follow by more than 20 units, and the untouched game state proves that the offer under the
// finger was not taken.
TEST_F(RewardSceneTest, ADragThatStartsOnAnOfferScrollsWithoutTakingIt) {
    const auto shown = openRewards();
    ASSERT_TRUE(shown);
    const auto start = shown->offerButtons()[1]->getWorldLoc();
    touchWorld(listLayer(), sv::Event::TOUCH_DOWN, start.x, start.y);
    for (int i = 1; i <= 10; ++i) {
        touchWorld(listLayer(), sv::Event::TOUCH_MOVE, start.x, start.y - 6.0 * i);
        stepFrames(1);
    }
    touchWorld(listLayer(), sv::Event::TOUCH_UP, start.x, start.y - 60);
    EXPECT_LT(shown->list()->getLoc().y, -20);
    EXPECT_EQ(delegate.rateOpened, 0);
    EXPECT_EQ(shown->offerButtons()[1]->getCurrentState(), sv::Component::STATE_NORMAL);
    EXPECT_EQ(data->state(), game::defaultGameState());
}

// The name is set before opening, and the text is compared exactly, with its line breaks and the
// two spaces after the name.
TEST_F(RewardSceneTest, TheIntroNamesTheGame) {
    delegate.name = "Lines Test";
    const auto shown = openRewards();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->intro()->getText(),
              "Enjoying Lines Test  by Amberleaf?\nIf you are, then we'd be really pleased\nif you could support us "
              "by clicking on these\nbuttons.");
}

using RewardPictureTest = RewardSceneTest;

// The alias gives the picture tests a suite name of their own, so they can be filtered apart while
// sharing the fixture.
TEST_F(RewardPictureTest, TheOffersShowOnTheBoardAtEveryProfile) {
    for (const auto& [w, h] : {std::pair{1024, 768}, {960, 640}, {1280, 720}, {1280, 800}}) {
        SCOPED_TRACE(std::to_string(w));
        showScreen(w, h);
        openRewards();
        const engine::Color dimmed = render("reward-" + std::to_string(w) + "x" + std::to_string(h));
        // The red part of the returned colour must be about 0.4, which shows that the picture is
        // dimmed there.
        EXPECT_NEAR(dimmed.r, 0.4, 0.02);
        tapOffer(0);
        render("reward-tapped-" + std::to_string(w) + "x" + std::to_string(h));
        screen()->onCloseClick();
    }
}

}  // namespace
