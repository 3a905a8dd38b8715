/*
 * Opens dialogs through the scene manager and checks what they draw, what they call and what they
 * leave behind. A typical test fills a DialogParams, opens it, then taps a button or calls the
 * click handler directly. It then reads the outcome from dialogOpen(), the calls noted by the
 * fixture's handler, the count of settings writes and the dialog stack. The scene keeps its
 * dialogs on that stack, where back() is the top one, so closing the last dialog closes the scene
 * while closing an upper one uncovers the one below. Animated closings are checked by stepping
 * frames, so the frame counts are part of what is tested.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "kit/Datablocks.h"
#include "sv/display/Group.h"
#include "sv/display/TextLabel.h"
#include "sv/gui/Button2.h"

namespace {

using screens::DialogScene;

// Leaving small or title out keeps the field unset, which differs from passing false or an empty
// title. With the size unset the kind of dialog decides: message gets board-2.png and pauseGame
// gets board-1.png.
std::shared_ptr<game::DialogParams> paramsOf(const std::string& id, std::optional<bool> small = std::nullopt,
                                             std::optional<std::string> title = std::nullopt) {
    auto p = std::make_shared<game::DialogParams>();
    p->dialogId = id;
    p->isSmallBoard = small;
    p->title = std::move(title);
    p->msgTxt = "Would you like to play again?";
    return p;
}

// Compares deck and index, since frames of one atlas share the deck. A frame that can't be looked
// up gives false, so a misspelt name fails an expectation that the frame is shown but would slip
// through one that it isn't.
bool shows(const sv::Sprite& sprite, const char* frame) {
    const auto found = kit::getTextureDeckFromTP(frame, kit::getDialogAssetId());
    return found && sprite.getDeck() == found.deck && sprite.getIndex() == found.index;
}

// Needs both the group and its board on the layer, so a false result doesn't tell which of the two
// is elsewhere.
bool onLayer(const screens::Dialog& d, const std::shared_ptr<sv::Layer>& layer) {
    return d.group->getLayer() == layer && d.basicDialog.board->getLayer() == layer;
}

using DialogSceneTest = DialogFixture;

TEST_F(DialogSceneTest, EachKindGetsItsBoardTitleAndCloseButton) {
    struct Case {
        const char* id;
        // An explicit false doesn't always win: message then gets board-2.png, but options and
        // newGameConfirm still expect board-1.png.
        std::optional<bool> small;
        // The newGameConfirm row passes no title and still expects one, because that dialog takes
        // its title from the mode.
        std::optional<std::string> title;
        const char* board;
        const char* shownTitle;  // null: none drawn
        bool close;
    } cases[] = {
        {"message", std::nullopt, std::nullopt, "board-2.png", nullptr, true},
        {"message", false, std::nullopt, "board-2.png", nullptr, true},
        {"message", true, "Note", "board-1.png", "Note", true},
        {"somethingElse", true, std::nullopt, "board-1.png", nullptr, true},
        {"credits", std::nullopt, std::nullopt, "board-2.png", nullptr, true},
        {"options", false, "Options", "board-1.png", "Options", true},
        {"pauseGame", std::nullopt, "Game Paused", "board-1.png", "Game Paused", true},
        {"gameOver", true, "Game Over", "board-1.png", "Game Over", false},
        {"yesNo", std::nullopt, "Amazon Game Circle", "board-2.png", "Amazon Game Circle", false},
        {"yesNo", true, "Sign in?", "board-1.png", "Sign in?", false},
        {"newGameConfirm", false, std::nullopt, "board-1.png", "Classic", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.board);
        auto params = paramsOf(c.id, c.small, c.title);
        // Starting from the opposite of the expected value makes the check below fail if opening
        // the dialog leaves the flag untouched.
        params->showCloseButton = !c.close;  // the scene writes it
        const auto d = open(params);
        ASSERT_TRUE(d);
        EXPECT_EQ(params->showCloseButton, c.close);
        ASSERT_EQ(d->dialogs().size(), 1u);
        const auto& top = *d->dialogs().back();
        EXPECT_EQ(top.id, c.id);
        EXPECT_TRUE(shows(*top.basicDialog.board, c.board));
        if (c.shownTitle) {
            ASSERT_TRUE(top.basicDialog.title);
            EXPECT_EQ(top.basicDialog.title->getText(), c.shownTitle);
        } else {
            EXPECT_FALSE(top.basicDialog.title);
        }
        EXPECT_EQ(top.basicDialog.btnClose != nullptr, c.close);
        EXPECT_EQ(d->hasCloseButton(), c.close);
        // Closed through the manager because some of these kinds have no close button to tap, and
        // the next round must open onto a scene without a dialog.
        manager->closeScene();
        EXPECT_FALSE(dialogOpen());
    }
}

TEST_F(DialogSceneTest, TheNewGameConfirmationIsTitledByItsMode) {
    // Mode 7 has no name here. The title label must still exist, with empty text, unlike an
    // untitled message dialog, which has no label at all.
    for (const auto& [mode, title] : {std::pair{1, "Arcade"}, {0, "Classic"}, {7, ""}}) {
        auto params = paramsOf("newGameConfirm");
        params->mode = mode;
        const auto d = open(params);
        const auto& frame = d->dialogs().back()->basicDialog;
        ASSERT_TRUE(frame.title);
        EXPECT_EQ(frame.title->getText(), title);
        manager->closeScene();
    }
}

TEST_F(DialogSceneTest, WithoutACloseButtonNothingCloses) {
    EXPECT_FALSE(DialogScene().hasCloseButton());
    int called = 0;
    auto params = paramsOf("gameOver", true, "Game Over");
    params->callback = [&] { ++called; };
    const auto d = open(params);
    // There is no button to tap, so the handler is called directly with the dialog's own params.
    // The frames stepped afterwards give a delayed close the time to show itself.
    d->onCloseClick(*d->dialogs().back()->params);
    stepFrames(30);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(DialogSceneTest, ClosingThePauseDialogResumesTheGameThenCloses) {
    for (const bool byBackKey : {false, true}) {
        handler.calls.clear();
        const auto d = open(paramsOf("pauseGame", std::nullopt, "Game Paused"));
        if (byBackKey) {
            // The back key path passes fresh params with nothing but the id set, so closing must
            // not depend on receiving the object the dialog was opened with.
            game::DialogParams backKey;
            backKey.dialogId = "pauseGame";
            d->onCloseClick(backKey);
        } else {
            tap(d->dialogs().back()->basicDialog.btnClose);
        }
        EXPECT_FALSE(dialogOpen());
        EXPECT_EQ(handler.calls, std::vector<std::string>{"resumeGame+dialog"});
    }
    // Counterpart to the loop above: closing an options dialog must not resume the game.
    handler.calls.clear();
    const auto d = open(paramsOf("options", true, "Options"));
    tap(d->dialogs().back()->basicDialog.btnClose);
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(DialogSceneTest, CallbacksRunOnceTheSceneHasGone) {
    struct Case {
        const char* id;
        const char* button;  // the frame of the button clicked; null: the close button
    } cases[] = {
        {"message", nullptr},          {"options", nullptr},           {"yesNo", "yes-yellow.png"},
        {"yesNo", "no-yellow.png"},    {"newGameConfirm", "continue-yellow.png"},
        {"newGameConfirm", "newgame-yellow.png"},
    };
    // Taken before any dialog opens, so each callback can compare the current scene with the one
    // that should be back by then.
    const auto below = manager->getCurrentScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + (c.button ? c.button : "close"));
        std::vector<std::string> seen;
        const auto record = [&](const char* which) {
            // The label is captured by value because the parameter is gone once record() returns,
            // while the callback runs later. A callback that comes too early adds a suffix, so
            // "yes" would become "yes+dialog" and the final comparison would fail.
            return [&, which] {
                seen.push_back(std::string(which) + (dialogOpen() ? "+dialog" : "") +
                               (manager->getCurrentScene() == below ? "" : "+notBelow"));
            };
        };
        auto params = paramsOf(c.id);
        params->callback = record("callback");
        params->onYesClick = record("yes");
        params->onNoClick = record("no");
        params->onContinueGameClick = record("continue");
        params->onNewGameClick = record("newgame");
        const auto d = open(params);
        std::shared_ptr<sv::DisplayObject> target = d->dialogs().back()->basicDialog.btnClose;
        if (c.button) {
            // Buttons are found by the frame they draw. For yesNo the target starts out null, as
            // that dialog has no close button, and this search has to supply it.
            for (const auto& child : d->dialogs().back()->group->getChildren())
                if (const auto b = std::dynamic_pointer_cast<sv::Button2>(child))
                    if (shows(static_cast<sv::Sprite&>(*b->image()), c.button)) target = b;
        }
        tap(target);
        EXPECT_FALSE(dialogOpen());
        // The part of the frame name before the first dash is the label given to record():
        // "newgame-yellow.png" gives "newgame". Comparing the whole list also proves that the
        // general callback did not run along with the button's own.
        const std::string expected = !c.button ? "callback" : std::string(c.button).substr(0, std::string(c.button).find('-'));
        EXPECT_EQ(seen, std::vector<std::string>{expected});
    }
}

TEST_F(DialogSceneTest, AStackedDialogFadesAwayWhileTheOneBelowShowsAtOnce) {
    int called = 0;
    const auto d = open(paramsOf("options", true, "Options"));
    auto upper = paramsOf("message", true);
    upper->callback = [&] { ++called; };
    upper->showCloseButton = true;
    const auto lower = d->dialogs().back();
    const auto top = d->createDialog(upper);
    d->popInDialog(top);
    ASSERT_EQ(d->dialogs().size(), 2u);
    // A covered dialog is taken off its layer but stays on the stack.
    EXPECT_FALSE(lower->group->getLayer());
    EXPECT_TRUE(onLayer(*top, d->dialogLayer()));

    tap(top->basicDialog.btnClose);
    // For a stacked dialog the callback runs at the tap, before the fade is over. The stack has
    // already shrunk to one, although the fading dialog is still on the layer.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(d->dialogs().size(), 1u);
    EXPECT_TRUE(onLayer(*lower, d->dialogLayer()));
    EXPECT_TRUE(onLayer(*top, d->dialogLayer()));
    // The wide bounds catch the fade midway without fixing its curve. The dialog is alive after 9
    // + 8 = 17 frames and destroyed by 19, so the fade must end on frame 18 or 19.
    stepFrames(9);
    EXPECT_GT(top->group->getColor().a, 0.2);
    EXPECT_LT(top->group->getColor().a, 0.8);
    EXPECT_GT(top->group->getScl().x, 0.6);
    EXPECT_LT(top->group->getScl().x, 0.9);
    stepFrames(8);
    EXPECT_FALSE(top->destroyed);
    stepFrames(2);
    EXPECT_TRUE(top->destroyed);
    EXPECT_FALSE(top->basicDialog.board->getLayer());
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(files.configWrites, 0);

    tap(lower->basicDialog.btnClose);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(files.configWrites, 1);
}

TEST_F(DialogSceneTest, ClosingTheSceneWhileADialogFadesAwayEndsTheFadeWithIt) {
    const auto d = open(paramsOf("options", true, "Options"));
    const auto top = d->createDialog(paramsOf("pauseGame", true));
    d->popInDialog(top);
    // The upper dialog leaves the stack here and starts to fade. Five frames later it is still
    // alive, so the scene closes in the middle of the fade.
    d->onCloseClick(*top->params);
    stepFrames(5);
    ASSERT_FALSE(top->destroyed);
    manager->closeScene();
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(top->destroyed);
    EXPECT_EQ(files.configWrites, 2);  // each of the two, once
    // Runs well past the point where the fade would have ended by itself, to show that its ending
    // doesn't fire again and write a third time.
    stepFrames(30);
    EXPECT_EQ(files.configWrites, 2);
    EXPECT_EQ(handler.calls, std::vector<std::string>{});  // popping the pause dialog closes nothing
}

TEST_F(DialogSceneTest, ClosingOptionsOrPauseWritesTheSettingsOnceAndNothingElseWrites) {
    struct Case {
        const char* id;
        int writes;
    } cases[] = {{"options", 1}, {"pauseGame", 1}, {"message", 0}, {"newGameConfirm", 0}, {"credits", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        files.configWrites = 0;
        const auto d = open(paramsOf(c.id, true));
        tap(d->dialogs().back()->basicDialog.btnClose);
        EXPECT_FALSE(dialogOpen());
        // Two more frames let a late second write be counted before the check.
        stepFrames(2);
        EXPECT_EQ(files.configWrites, c.writes);
    }
    // Left for the menu, the pause dialog still writes them once; the game-over dialog never.
    for (const auto& [id, writes] : {std::pair{"pauseGame", 1}, {"gameOver", 0}}) {
        files.configWrites = 0;
        handler.calls.clear();
        const auto d = open(paramsOf(id, true));
        // The expected calls fix the order: the game is ended first, and the menu is requested
        // after that.
        d->onMenuClick();
        EXPECT_FALSE(dialogOpen());
        EXPECT_EQ(files.configWrites, writes) << id;
        EXPECT_EQ(handler.calls, (std::vector<std::string>{"endGame(true)+dialog", "openMenuScene(true)"})) << id;
    }
}

// The game control waits the second (and drops the retry when the game is left meanwhile).
TEST_F(DialogSceneTest, RetryClosesWithPopOutAndAsksForTheNewGameASecondAfterTheClick) {
    const auto d = open(paramsOf("gameOver", true, "Game Over"));
    std::shared_ptr<sv::Button2> retry;
    for (const auto& child : d->dialogs().back()->group->getChildren())
        if (const auto b = std::dynamic_pointer_cast<sv::Button2>(child))
            if (shows(static_cast<sv::Sprite&>(*b->image()), "retry-yellow.png")) retry = b;
    // Holding the scene here keeps it readable while it shrinks, so its scale can be checked
    // during the pop-out.
    const auto scene = manager->findSceneByName(kit::DIALOG_SCENE);
    tap(retry);
    EXPECT_TRUE(manager->isTransitioning());
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"retryGameAfter(1.0)+dialog"}));  // the pop-out has begun
    stepFrames(12);
    EXPECT_LT(scene->getScl().x, 1);
    stepFrames(13);
    EXPECT_FALSE(dialogOpen());
    // The delay is passed on as the argument 1.0. Stepping on long after the scene has gone shows
    // that the dialog makes no second call of its own.
    stepFrames(120);
    EXPECT_EQ(handler.calls.size(), 1u);
}

TEST_F(DialogSceneTest, AClosedDialogLeavesNoFrontLayerAndUnloadsItsAtlas) {
    for (const char* id : {"options", "gameOver", "yesNo"}) {
        const auto d = open(paramsOf(id, true, "T"));
        // The order matters as well as the content: the dimming back layer comes first and the
        // dialog's layer follows it.
        EXPECT_EQ(manager->getFrontLayers(), (std::vector{d->backLayer(), d->dialogLayer()}));
        EXPECT_TRUE(kit::tpMaps().contains(kit::getDialogAssetId()));
        EXPECT_EQ(game::globals().gameScenes.dialog.lock(), manager->findSceneByName(kit::DIALOG_SCENE));
        // Drawn once, above every scene: the dim would darken twice otherwise.
        stepFrames(1);
        int drawn = 0;
        // A std::function, because the lambda calls itself for nested render lists. Entries refer
        // to platform objects, so the layer is compared through platformObject() and not by its
        // own pointer.
        const std::function<void(const engine::RenderList&)> count = [&](const engine::RenderList& list) {
            for (const auto& e : list.entries) {
                if (e.layer == d->backLayer()->platformObject()) ++drawn;
                if (e.list) count(*e.list);
            }
        };
        count(*manager->getRenderList());
        EXPECT_EQ(drawn, 1);
        manager->closeScene();
        EXPECT_TRUE(manager->getFrontLayers().empty()) << id;
        EXPECT_FALSE(kit::tpMaps().contains(kit::getDialogAssetId())) << id;
        EXPECT_FALSE(game::globals().gameScenes.dialog.lock());
    }
}

}  // namespace
