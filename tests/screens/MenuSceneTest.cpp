/*
 * Drives the menu scene frame by frame on simulated devices and checks what it asks of the game
 * handler, which dialogs it opens and when its timers fire. The fixture installs a scripted random
 * source and game data in a temporary folder before a test opens the menu. Clicks and elapsed
 * frames then show up in the recorded calls and dialogs, and that is what the tests compare.
 * Timing is counted at 60 frames a second, so most tests stop one frame short of a deadline, check
 * that nothing happened, and step once more.
 */
#include "screens/menu/MenuScene.h"

#include <gtest/gtest.h>

#include "../engine/data/FaultyFileSystem.h"
#include "ScreenFixture.h"
#include "game/GameData.h"
#include "game/rules/LinesConstants.h"
#include "kit/Datablocks.h"
#include "kit/TexturePacker.h"
#include "support/TemporaryFolder.h"
#include "sv/gui/Button2.h"

namespace screens {
namespace {

// Hands out the given cycle lengths in turn, then the last one again.
class ScriptedRandom final : public game::RulesRandom {
  public:
    // The list must hold at least one value, because uniformInt clamps its position to size() - 1.
    explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
    // The bounds are recorded, not applied: the scripted value is returned even if it lies outside
    // lo to hi, so a test has to check the ranges itself.
    int uniformInt(int lo, int hi) override {
        ranges.emplace_back(lo, hi);
        // With {3, 2} the positions run 0, 1, 1, 1 and so on, which gives 3, 2, 2, 2.
        const int v = values_[std::min(next_, values_.size() - 1)];
        ++next_;
        return v;
    }
    std::vector<std::pair<int, int>> ranges;

  private:
    std::vector<int> values_;
    std::size_t next_ = 0;
};

// Base of the menu tests. It holds the objects the menu reaches through statics and globals, so
// they outlive the scenes a test opens. A device must be chosen before openMenu() for the menu to
// be built on it.
class MenuSceneTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        registerMenuScene();
        // The random source goes in before a menu is opened, because the menu draws its blink
        // cycles from it.
        MenuScene::setPresentationRandom(random);
        gameData = std::make_unique<game::GameData>(folder.path().string(), "Desktop");
        game::globals().gameData = gameData.get();
    }
    void TearDown() override {
        // The base fixture is torn down while the scripted source is still installed; the static
        // is cleared last so that the next test does not inherit it.
        ScreenFixture::TearDown();
        MenuScene::setPresentationRandom(nullptr);
    }

    // Opens the menu as the game control does at start-up: no transition, so it has started.
    std::shared_ptr<MenuScene> openMenu() {
        // A failed opening is recorded here, but EXPECT_NE does not stop the function, so the
        // scene must exist for the next line to work.
        auto scene = manager->openNextScene(kit::MENU_SCENE);
        EXPECT_NE(scene, nullptr);
        return std::dynamic_pointer_cast<MenuScene>(scene->getSceneHandler());
    }
    // Gives a usable index only while the menu's atlas is loaded, thus while a menu is open.
    static int eyeIndex(int frame) {
        return kit::getTextureDeckFromTP("eye-" + std::to_string(frame) + ".png", kit::getMenuAssetId()).index;
    }
    // Each frame's eye image, as the frame of the atlas it shows (0 when none of the four).
    std::vector<int> eyeFrames(const MenuScene& menu, int frames) {
        std::vector<int> shown;
        for (int i = 0; i < frames; ++i) {
            // Steps first and reads afterwards, so element 0 is the image after one more frame,
            // not the one showing at the call.
            stepFrames(1);
            int frame = 0;
            for (int f = 1; f <= 4; ++f)
                if (menu.bramselEye()->getIndex() == eyeIndex(f)) frame = f;
            shown.push_back(frame);
        }
        return shown;
    }

    // The first cycle lasts 3 s and the later ones 2 s, so blinks begin on frames 180 and 300
    // after the opening.
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>(std::vector<int>{3, 2});
    engine::testing::TemporaryFolder folder;
    std::unique_ptr<game::GameData> gameData;
};

// The lock holds back a button's action but not its press: on frame 59 the click plays the sound
// and calls nothing, and from frame 60 the same click reaches the handler.
TEST_F(MenuSceneTest, LockedForItsFirstSecondButtonsStillPressAndSound) {
    auto menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"checkRewards"}));
    // Opening the menu has already recorded checkRewards, which would otherwise be mixed with the
    // calls of the click.
    calls.clear();
    stepFrames(59);
    click(*menu->button(MenuScene::CLASSIC));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(buttonSound->played, 1);
    stepFrames(1);
    EXPECT_FALSE(menu->isMenuLocked());
    click(*menu->button(MenuScene::CLASSIC));
    EXPECT_EQ(calls, (std::vector<std::string>{"canContinue(0)", "openGameScene(0, true)"}));
}

// Runs the buttons one after another on a single menu. A case without a dialogId expects that no
// dialog opens, and one with it expects exactly one.
TEST_F(MenuSceneTest, ButtonsAskForTheirActions) {
    struct Case {
        MenuScene::Button button;
        std::vector<std::string> calls;
        std::optional<std::string> dialogId;
    };
    const Case cases[] = {
        {MenuScene::ARCADE, {"canContinue(1)", "openGameScene(1, true)"}, std::nullopt},
        {MenuScene::LEADERBOARDS, {"showLeaderboards"}, std::nullopt},
        {MenuScene::OPTIONS, {}, "options"},
        {MenuScene::ABOUT, {"logEvent(CLICK_CREDITS)"}, "credits"},
        {MenuScene::MORE_GAMES, {"showMoreApps", "logEvent(CLICK_MORE_GAMES)"}, std::nullopt},
    };
    auto menu = openMenu();
    // Sixty frames end the opening lock; before that the clicks would call nothing.
    stepFrames(60);
    for (const Case& c : cases) {
        calls.clear();
        dialogs.clear();
        click(*menu->button(c.button));
        EXPECT_EQ(calls, c.calls) << c.button;
        // An assertion rather than an expectation, since the lines below read dialogs[0].
        ASSERT_EQ(dialogs.size(), c.dialogId ? 1u : 0u) << c.button;
        if (!c.dialogId) continue;
        EXPECT_EQ(dialogs[0].dialogId, *c.dialogId);
        EXPECT_EQ(std::get<std::string>(dialogs[0].animation), "popIn");
        EXPECT_EQ(dialogs[0].title, c.button == MenuScene::OPTIONS ? std::optional<std::string>("Options") : std::nullopt);
        EXPECT_EQ(game::globals().gameScenes.dialog.lock(), manager->findSceneByName(kit::DIALOG_SCENE));
        // The popIn runs; then the dialog goes again.
        framesUntilIdle();
        manager->closeScene();
        framesUntilIdle();
    }
}

// Only the classic mode has a game to continue, so arcade starts at once while classic opens the
// confirmation and starts nothing until it is answered.
TEST_F(MenuSceneTest, AModeWithAGameToContinueAsksFirst) {
    handler.continuable[game::GAME_MODE_CLASSIC] = true;
    auto menu = openMenu();
    stepFrames(60);
    calls.clear();
    click(*menu->button(MenuScene::ARCADE));
    EXPECT_EQ(calls, (std::vector<std::string>{"canContinue(1)", "openGameScene(1, true)"}));
    EXPECT_TRUE(dialogs.empty());

    calls.clear();
    click(*menu->button(MenuScene::CLASSIC));
    EXPECT_EQ(calls, (std::vector<std::string>{"canContinue(0)"}));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialogId, "newGameConfirm");
    EXPECT_EQ(dialogs[0].mode, game::GAME_MODE_CLASSIC);
    // The dialog's buttons run after the dialog has closed, whatever became of the menu.
    framesUntilIdle();
    // The first closeScene takes the dialog away and the second one the menu, so both callbacks
    // run with neither scene open.
    manager->closeScene();
    framesUntilIdle();
    manager->closeScene();
    framesUntilIdle();
    dialogs[0].onContinueGameClick();
    // The second argument of openGameScene tells the answers apart: false continues the saved
    // game, true starts a new one.
    dialogs[0].onNewGameClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"canContinue(0)", "openGameScene(0, false)", "openGameScene(0, true)"}));
}

// The reward screen is asked for on frame 120, and the lock then runs 60 frames more, to frame
// 180, instead of ending on frame 60.
TEST_F(MenuSceneTest, DueRewardsOpenTheRewardScreenAndKeepTheLockUntilASecondLater) {
    handler.rewards = {game::RewardOffer{1, true, "rate", "reward-rate.png"}};
    // This device would qualify for the invitation, so its absence at the end is due to the reward
    // and not to the platform.
    useDevice(1024, 768, "Android", "Samsung");
    auto menu = openMenu();
    calls.clear();
    stepFrames(119);
    EXPECT_TRUE(calls.empty());
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"showRewardScene(1)"}));
    stepFrames(59);
    EXPECT_TRUE(menu->isMenuLocked());
    stepFrames(1);
    EXPECT_FALSE(menu->isMenuLocked());
    // No invitation in that opening.
    stepFrames(300);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(gameData->state().showedGameCircleDialog.has_value());
}

// Each case is one device with two openings. The first shows the invitation on frame 120 if the
// device qualifies; the second must stay quiet on all of them.
TEST_F(MenuSceneTest, GameCircleInvitationOnlyOnAndroidNotMadeByAmazonAndOnce) {
    struct Case {
        const char* brand;
        const char* maker;
        bool invited;
    };
    const Case cases[] = {{"Android", "Samsung", true}, {"Android", "Amazon", false}, {"iOS", "", false},
                          {"Desktop", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.brand) + " " + c.maker);
        // Resets both the state in memory and the saved file, as the flag set by an earlier case
        // would suppress the invitation in this one.
        gameData->state() = game::defaultGameState();
        gameData->saveState();
        dialogs.clear();
        useDevice(1024, 768, c.brand, c.maker);
        openMenu();
        stepFrames(119);
        EXPECT_TRUE(dialogs.empty());
        EXPECT_FALSE(gameData->state().showedGameCircleDialog.has_value()) << "not before it is shown";
        stepFrames(1);
        ASSERT_EQ(dialogs.size(), c.invited ? 1u : 0u);
        // Set and saved as it is shown.
        EXPECT_EQ(gameData->state().showedGameCircleDialog.value_or(false), c.invited);
        // Reads the file back, so a flag that was set in memory but not saved fails here. An
        // unreadable file counts as not shown.
        EXPECT_EQ(gameData->loadState().value_or(game::GameState{}).showedGameCircleDialog.value_or(false), c.invited);
        if (c.invited) {
            const game::DialogParams& d = dialogs[0];
            EXPECT_EQ(d.dialogId, "yesNo");
            EXPECT_EQ(d.title, std::optional<std::string>("Amazon Game Circle"));
            // rfind with position 0 can match only at the start, so this compares the beginning of
            // the message and leaves the rest open.
            EXPECT_EQ(d.msgTxt.rfind("Would you like to sign in to Game Circle? ", 0), 0u);
            EXPECT_FALSE(d.isSmallBoard.has_value());
            calls.clear();
            d.onYesClick();
            d.onNoClick();
            EXPECT_EQ(calls, (std::vector<std::string>{"logEvent(CLICK_GAMECIRCLE_YES)", "showLogin",
                                                       "logEvent(CLICK_GAMECIRCLE_NO)"}));
            framesUntilIdle();
            manager->closeScene();
            framesUntilIdle();
        }
        // The next opening does not ask again.
        manager->closeScene();
        dialogs.clear();
        openMenu();
        // A second past the moment when the invitation would be due.
        stepFrames(180);
        EXPECT_TRUE(dialogs.empty());
        manager->closeScene();
    }
}

// Saved files that could not be read are told once the menu is up, one message at a time; due
// rewards and the invitation wait for the next opening.
TEST_F(MenuSceneTest, SavedDataNoticesOpenOneByOneOnceTheMenuIsUp) {
    // An unclosed table is not valid Lua, so reading either file fails and startUp() has two
    // notices to keep for the menu.
    engine::testing::put(folder.file("0game-data.lua"), "return {");
    engine::testing::put(folder.file("state-data.lua"), "return {");
    gameData->startUp();
    handler.rewards = {game::RewardOffer{1, true, "rate", "reward-rate.png"}};
    useDevice(1024, 768, "Android", "Samsung");
    calls.clear();
    auto menu = openMenu();
    // With notices waiting, the menu does not even ask for due rewards; an ordinary opening
    // records checkRewards here.
    EXPECT_TRUE(calls.empty());
    stepFrames(59);
    EXPECT_TRUE(dialogs.empty());
    stepFrames(1);
    EXPECT_FALSE(menu->isMenuLocked());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialogId, "message");
    EXPECT_EQ(dialogs[0].isSmallBoard, std::optional<bool>(true));
    EXPECT_EQ(dialogs[0].title, std::optional<std::string>("Saved Files"));
    // The progress notice comes before the one about the saved game, although the files were
    // written above in the other order.
    EXPECT_EQ(dialogs[0].msgTxt,
              "Your progress could not be read. It was kept aside as state-data.lua.broken.");

    framesUntilIdle();
    manager->closeScene();
    framesUntilIdle();
    // The wait for the second notice is counted from the closing of the first, so a dialog left
    // open for long does not use it up.
    stepFrames(static_cast<int>(MenuScene::NOTICE_SECONDS * 60));
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].msgTxt,
              "Your saved game could not be read. It was kept aside as 0game-data.lua.broken.");

    framesUntilIdle();
    manager->closeScene();
    framesUntilIdle();
    stepFrames(300);
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(gameData->state().showedGameCircleDialog.has_value());
}

// The flag is set when the invitation is shown, not when it is scheduled. Closing on frame 60 and
// waiting 120 frames more passes the due time of frame 120, yet leaves memory and file unmarked.
TEST_F(MenuSceneTest, LeavingTheMenuBeforeTheInvitationKeepsItForTheNextOpening) {
    useDevice(1024, 768, "Android", "Samsung");
    openMenu();
    stepFrames(60);
    manager->closeScene();
    stepFrames(120);
    EXPECT_TRUE(dialogs.empty()) << "the timer of a closed menu does nothing";
    EXPECT_FALSE(gameData->state().showedGameCircleDialog.has_value());
    EXPECT_FALSE(gameData->loadState().value_or(game::GameState{}).showedGameCircleDialog.has_value());
    openMenu();
    stepFrames(120);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(gameData->state().showedGameCircleDialog, std::optional<bool>(true));
}

// Follows the blink image by image. It fires on frame 180, takes 21 frames and is followed by 99
// still ones; 21 + 99 = 120 frames, which is the 2 s drawn for the second cycle.
TEST_F(MenuSceneTest, EyeStaysStillForTheFirstCycleThenBlinksEveryCycle) {
    auto menu = openMenu();
    const int open = eyeIndex(1);
    EXPECT_EQ(menu->bramselEye()->getIndex(), open);
    // First cycle: 3 s of stillness.
    for (int f : eyeFrames(*menu, 179)) EXPECT_EQ(f, 1);
    // The blink: one image every 0.05 s (3 frames) from the frame the cycle fires.
    const std::vector<int> blink = eyeFrames(*menu, 21);
    // Images 2 and 3 last three frames each on the way up and down, while image 4 lasts six.
    const std::vector<int> expected = {2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    EXPECT_EQ(blink, expected);
    EXPECT_EQ(menu->eyeFrame(), std::optional<int>(1));
    // The next cycle 2 s after the previous one fired.
    for (int f : eyeFrames(*menu, 99)) EXPECT_EQ(f, 1);
    EXPECT_EQ(eyeFrames(*menu, 1), std::vector<int>{2});
    // The script ignores the bounds, so this is the check that cycles are drawn from 2 to 10
    // seconds.
    for (const auto& range : random->ranges) EXPECT_EQ(range, std::make_pair(2, 10));
}

// Checks that pending timers neither keep a closed menu alive nor act for it.
TEST_F(MenuSceneTest, TimersOfAMenuThatHasGoneReachNothing) {
    useDevice(1024, 768, "Android", "Samsung");
    handler.rewards = {};
    auto menu = openMenu();
    std::weak_ptr<MenuScene> weak = menu;
    // The test's own reference has to go, or the weak pointer could not expire when the scene is
    // closed.
    menu.reset();
    stepFrames(100);  // the eye's first cycle and the invitation pending
    manager->closeScene();
    stepFrames(1);
    EXPECT_TRUE(weak.expired());
    calls.clear();
    // Ten seconds, well past both pending deadlines: frame 120 for the invitation and frame 180
    // for the eye.
    stepFrames(600);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(calls.empty());
    // An empty lookup shows that the menu's atlas was unloaded together with its scene.
    EXPECT_FALSE(kit::getTextureDeckFromTP("eye-1.png", kit::getMenuAssetId()));
}

TEST_F(MenuSceneTest, BlinkingMenuClosedMidBlink) {
    auto menu = openMenu();
    // The blink fires on frame 180 and shows image 2 for three frames, so frame 183 is the first
    // one with image 3.
    stepFrames(183);  // mid-blink
    manager->closeScene();
    menu.reset();
    stepFrames(60 * 12);
    EXPECT_EQ(manager->getScenesCount(), 0);
}

// Places are listed per screen size: the three smaller profiles use offsets about half as large,
// for example -98 instead of -196. On the views wider than 3:2 the background must cover the whole
// view; on the others it keeps the global scale.
TEST_F(MenuSceneTest, LayoutByProfileGroup) {
    struct Case {
        int w, h;
        MenuPlace eye, arcade;
        bool coversView;
    };
    const Case cases[] = {
        {1024, 768, {2, -196}, {-47, -70}, false}, {2048, 1536, {2, -196}, {-47, -70}, false},
        {1280, 800, {2, -196}, {-47, -70}, true},  {1280, 720, {2, -196}, {-47, -70}, true},
        {2560, 1600, {2, -196}, {-47, -70}, true}, {960, 640, {1, -98}, {-24, -35}, false},
        {1136, 640, {1, -98}, {-24, -35}, true},   {480, 320, {1, -98}, {-24, -35}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        useDevice(c.w, c.h);
        auto menu = openMenu();
        const auto eye = menu->bramselEye()->getLoc();
        EXPECT_EQ(eye.x, c.eye.x);
        EXPECT_EQ(eye.y, c.eye.y);
        const auto arcade = menu->button(MenuScene::ARCADE)->getLoc();
        EXPECT_EQ(arcade.x, c.arcade.x);
        EXPECT_EQ(arcade.y, c.arcade.y);
        const auto bounds = menu->background()->getBounds();
        ASSERT_TRUE(bounds.has_value());
        const auto scale = menu->background()->getScl();
        // The height is taken as an absolute value, so the check does not depend on which way the
        // y axis runs.
        const double w = (bounds->xMax - bounds->xMin) * scale.x, h = std::abs(bounds->yMax - bounds->yMin) * scale.y;
        if (c.coversView) {
            // The small tolerance lets a background that fits exactly pass despite rounding.
            EXPECT_GE(w + 1e-6, kit::KVN::getValueForViewportScaleX());
            EXPECT_GE(h + 1e-6, kit::KVN::getValueForViewportScaleY());
        } else {
            EXPECT_DOUBLE_EQ(scale.x, kit::GLOBAL_SCALE_X);
        }
        manager->closeScene();
        stepFrames(1);
    }
}

}  // namespace
}  // namespace screens
