#include <memory>

#include "ServicesFixture.h"
#include "game/rules/LinesConstants.h"
#include "game/rules/LinesEngine.h"
#include "screens/DialogFixture.h"
#include "services/AppDelegate.h"
#include "services/Services.h"

namespace {

using Strings = std::vector<std::string>;

class PausingHandler final : public game::GameHandlerPort {
  public:
    void pauseGame() override { calls.push_back("pauseGame"); }
    void resumeGame() override { calls.push_back("resumeGame"); }
    bool isEnginePaused() const override { return paused; }
    bool paused = false;
    Strings calls;
};

// The Android back key on the real dialog scene and on recording scenes of the fixture's manager,
// pressed on the simulated application object.
class BackKeyTest : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        services::installServices({"Android", "", fullSettings(), "", false}).appDelegate().setSceneManager(manager);
        game::globals().gameHandler = &handler;
        game::globals().linesEngine = &engine;
        engine.setState(game::LINES_STATE_NORMAL);
    }
    void TearDown() override {
        services::uninstallServices();
        DialogFixture::TearDown();
    }

    std::optional<bool> back() {
        const auto handled = services::installedServices()->pressBackKey();
        stepFrames(2);
        return handled;
    }
    std::shared_ptr<sv::Scene> current() const { return manager->getCurrentScene(); }

    PausingHandler handler;
    game::LE engine;
};

TEST_F(BackKeyTest, ThePauseDialogClosesAndTheGameResumes) {
    handler.paused = true;
    open("pauseGame");
    EXPECT_EQ(back(), true);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(handler.calls, Strings{"resumeGame"});
}

TEST_F(BackKeyTest, ADialogWithACloseButtonClosesWithoutResumingAnything) {
    auto params = std::make_shared<game::DialogParams>();
    params->dialogId = "options";
    int ownCallback = 0;
    params->callback = [&] { ++ownCallback; };
    open(params);
    EXPECT_EQ(back(), true);
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(handler.calls.empty());
    // The key closes with a record of its own, not the dialog's.
    EXPECT_EQ(ownCallback, 0);
}

TEST_F(BackKeyTest, OverTwoDialogsOnlyTheTopOneGoes) {
    handler.paused = true;
    const auto d = open("pauseGame");
    auto options = std::make_shared<game::DialogParams>();
    options->dialogId = "options";
    d->popInDialog(d->createDialog(options));
    ASSERT_EQ(d->dialogs().size(), 2u);
    EXPECT_EQ(back(), true);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(d->dialogs().size(), 1u);
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(BackKeyTest, TheGameOverDialogStaysAndTheKeyCountsAsHandled) {
    open("gameOver");
    EXPECT_EQ(back(), true);
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(BackKeyTest, TheHelpScreenClosesAtOnce) {
    game::globals().gameScenes.game = current();
    const auto help = manager->openScene("B");
    game::globals().gameScenes.help = help;
    ASSERT_EQ(current(), help);
    EXPECT_EQ(back(), true);
    EXPECT_EQ(manager->findSceneByName("B"), nullptr);
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(BackKeyTest, OnTheMenuTheKeyIsLeftToTheSystem) {
    game::globals().gameScenes.menu = current();
    EXPECT_EQ(back(), false);
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(BackKeyTest, OnTheGameScreenTheKeyPausesOnlyWhileTheRulesAreIdle) {
    game::globals().gameScenes.game = current();
    for (const int state : {game::LINES_STATE_MOVING, game::LINES_STATE_DESTROYING, game::LINES_STATE_SPAWNING,
                            game::LINES_STATE_UNDOING, game::LINES_STATE_GAME_OVER}) {
        engine.setState(state);
        EXPECT_EQ(back(), true);
    }
    EXPECT_TRUE(handler.calls.empty());
    engine.setState(game::LINES_STATE_NORMAL);
    EXPECT_EQ(back(), true);
    EXPECT_EQ(handler.calls, Strings{"pauseGame"});
}

TEST_F(BackKeyTest, AnyOtherScreenOrNoneTakesTheKeyAndDoesNothing) {
    // The splash and the reward screen are in no entry the key looks at.
    EXPECT_EQ(back(), true);
    EXPECT_EQ(manager->getScenesCount(), 1);
    manager->closeScene();
    stepFrames(2);
    ASSERT_EQ(current(), nullptr);
    EXPECT_EQ(back(), true);
    EXPECT_TRUE(handler.calls.empty());
}

}  // namespace
