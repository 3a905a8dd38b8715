/*
 * Presses the back key over different screens and checks which one reacts: a dialog or the help
 * screen closes, the menu leaves the key to the system, and the game pauses. Each test runs twice,
 * once through the simulated Android shell and once through the desktop's Esc key. The services
 * share the scene manager and input of the dialog fixture, so they are installed after it and
 * removed before it. The delegate recognises a screen by its entry in the global game scenes,
 * which the tests fill by hand.
 */
#include <SDL_keycode.h>

#include <memory>
#include <string_view>

#include "ServicesFixture.h"
#include "game/rules/LinesConstants.h"
#include "game/rules/LinesEngine.h"
#include "screens/DialogFixture.h"
#include "services/AppDelegate.h"
#include "services/Services.h"

namespace {

using Strings = std::vector<std::string>;

// Records pausing and resuming in order, and lets a test set whether the engine counts as paused.
class PausingHandler final : public game::GameHandlerPort {
  public:
    void pauseGame() override { calls.push_back("pauseGame"); }
    void resumeGame() override { calls.push_back("resumeGame"); }
    bool isEnginePaused() const override { return paused; }
    bool paused = false;
    Strings calls;
};

// The back key on the real dialog scene and on recording scenes of the fixture's manager: the
// Android back key pressed on the simulated application object, and the desktop's Esc pressed
// on the fixture's input manager, which must do the same by screen.
class BackKeyTest : public DialogFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        services::AppDelegate& delegate =
            services::installServices({GetParam(), "", fullSettings(), "", false}).appDelegate();
        delegate.setSceneManager(manager);
        // Just the desktop listens to the keyboard; on Android the key arrives through the shell
        // instead.
        if (!android()) delegate.listenForEscape(input);
        game::globals().gameHandler = &handler;
        game::globals().linesEngine = &engine;
        // The idle state, in which the key may pause the game; a test that needs another one sets
        // it itself.
        engine.setState(game::LINES_STATE_NORMAL);
    }
    void TearDown() override {
        // The delegate uses the fixture's manager and input, so it goes before they do.
        services::uninstallServices();
        DialogFixture::TearDown();
    }
    bool android() const { return std::string_view(GetParam()) == "Android"; }

    // Whether the key was handled, as the Android shell is told; the desktop is told nothing.
    std::optional<bool> back() {
        std::optional<bool> handled;
        if (android()) {
            handled = services::installedServices()->pressBackKey();
        } else {
            input->onKeyboard(SDLK_ESCAPE, true);
            input->onKeyboard(SDLK_ESCAPE, false);
        }
        // Gives the scenes two frames to carry out what the key asked for before a test looks at
        // them.
        stepFrames(2);
        return handled;
    }
    // The expected result of back(): handledAs(false) is false on Android but empty on the
    // desktop, and the two do not compare equal.
    std::optional<bool> handledAs(bool handled) const {
        if (android()) return handled;
        return std::nullopt;
    }
    std::shared_ptr<sv::Scene> current() const { return manager->getCurrentScene(); }

    PausingHandler handler;
    game::LE engine;
};

// Closing is not enough here: the paused game must also be resumed, exactly once.
TEST_P(BackKeyTest, ThePauseDialogClosesAndTheGameResumes) {
    handler.paused = true;
    open("pauseGame");
    EXPECT_EQ(back(), handledAs(true));
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(handler.calls, Strings{"resumeGame"});
}

TEST_P(BackKeyTest, ADialogWithACloseButtonClosesWithoutResumingAnything) {
    auto params = std::make_shared<game::DialogParams>();
    params->dialogId = "options";
    int ownCallback = 0;
    params->callback = [&] { ++ownCallback; };
    open(params);
    EXPECT_EQ(back(), handledAs(true));
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(handler.calls.empty());
    // The key closes with a record of its own, not the dialog's.
    EXPECT_EQ(ownCallback, 0);
}

// The options dialog lies over the pause dialog. One press removes the upper one, and the game
// stays paused because the pause dialog is still there.
TEST_P(BackKeyTest, OverTwoDialogsOnlyTheTopOneGoes) {
    handler.paused = true;
    const auto d = open("pauseGame");
    auto options = std::make_shared<game::DialogParams>();
    options->dialogId = "options";
    d->popInDialog(d->createDialog(options));
    ASSERT_EQ(d->dialogs().size(), 2u);
    EXPECT_EQ(back(), handledAs(true));
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(d->dialogs().size(), 1u);
    EXPECT_TRUE(handler.calls.empty());
}

// The key is taken without effect, so Android does not act on it and the player still has to
// answer the dialog.
TEST_P(BackKeyTest, TheGameOverDialogStaysAndTheKeyCountsAsHandled) {
    open("gameOver");
    EXPECT_EQ(back(), handledAs(true));
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(handler.calls.empty());
}

// The game's entry is set as well, yet no pause is recorded: the help screen on top is dealt with
// first.
TEST_P(BackKeyTest, TheHelpScreenClosesAtOnce) {
    game::globals().gameScenes.game = current();
    const auto help = manager->openScene("B");
    game::globals().gameScenes.help = help;
    ASSERT_EQ(current(), help);
    EXPECT_EQ(back(), handledAs(true));
    EXPECT_EQ(manager->findSceneByName("B"), nullptr);
    EXPECT_TRUE(handler.calls.empty());
}

// False tells Android that the key was not used, so the system may handle it.
TEST_P(BackKeyTest, OnTheMenuTheKeyIsLeftToTheSystem) {
    game::globals().gameScenes.menu = current();
    EXPECT_EQ(back(), handledAs(false));
    EXPECT_TRUE(handler.calls.empty());
}

// While the rules are busy the key is swallowed: it counts as handled, so the system does not act
// on it, but the game does not pause. Back in the normal state, one press pauses once.
TEST_P(BackKeyTest, OnTheGameScreenTheKeyPausesOnlyWhileTheRulesAreIdle) {
    game::globals().gameScenes.game = current();
    for (const int state : {game::LINES_STATE_MOVING, game::LINES_STATE_DESTROYING, game::LINES_STATE_SPAWNING,
                            game::LINES_STATE_UNDOING, game::LINES_STATE_GAME_OVER}) {
        engine.setState(state);
        EXPECT_EQ(back(), handledAs(true));
    }
    EXPECT_TRUE(handler.calls.empty());
    engine.setState(game::LINES_STATE_NORMAL);
    EXPECT_EQ(back(), handledAs(true));
    EXPECT_EQ(handler.calls, Strings{"pauseGame"});
}

// Covers a scene with no entry in the globals and then no scene at all. In both cases the key
// counts as handled, and the unknown scene stays open.
TEST_P(BackKeyTest, AnyOtherScreenOrNoneTakesTheKeyAndDoesNothing) {
    // The splash and the reward screen are in no entry the key looks at.
    EXPECT_EQ(back(), handledAs(true));
    EXPECT_EQ(manager->getScenesCount(), 1);
    manager->closeScene();
    stepFrames(2);
    ASSERT_EQ(current(), nullptr);
    EXPECT_EQ(back(), handledAs(true));
    EXPECT_TRUE(handler.calls.empty());
}

// A pause dialog is open, which Esc would close, so a key wrongly taken for it would show.
TEST_P(BackKeyTest, OnlyEscIsTheBackKey) {
    handler.paused = true;
    open("pauseGame");
    input->onKeyboard(SDLK_q, true);
    input->onKeyboard(SDLK_BACKSPACE, true);
    stepFrames(2);
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(handler.calls.empty());
}

// The names reach the tests through GetParam() and are also the brand the services are installed
// for.
INSTANTIATE_TEST_SUITE_P(AndroidBackAndDesktopEsc, BackKeyTest, ::testing::Values("Android", "Desktop"));

}  // namespace
