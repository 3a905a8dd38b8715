/*
 * Opens the help page over a running scene and checks its text, its ways of closing and where its
 * list lands on different screens. The modal fixture supplies the rules engine whose state the
 * page shows, opens the page and waits until its animation is done. Geometry is checked by mapping
 * window points through two layers, the list's own and the topmost full-screen one. The last test
 * draws real frames and reads pixels. Tests that loop over cases close the page at the end of a
 * round, so the next opening starts without one.
 */
#include <gtest/gtest.h>

#include "ModalFixture.h"
#include "game/GameSceneParams.h"
#include "sv/display/TextLabel.h"

namespace {

using HelpSceneTest = ModalFixture;

// Gives an empty string for a null item or one that is not a label, so a wrong item shows up as a
// text mismatch and not as a crash.
std::string textOf(const std::shared_ptr<sv::DisplayObject>& item) {
    const auto label = std::dynamic_pointer_cast<sv::TextLabel>(item);
    return label ? label->getText() : std::string();
}

TEST_F(HelpSceneTest, ThePageShowsTheLineLengthThatTheRulesRequireWhenItOpens) {
    // In arcade mode the line grows from 4 to 5 at the fourth level-up; the cases with 3 and 4
    // stand on either side of that step.
    struct Case {
        int mode;
        int levelUps;
        const char* picture;
        const char* count;
    } cases[] = {
        {game::GAME_MODE_CLASSIC, 0, "match-5.png", "Line up 5 "},
        {game::GAME_MODE_ARCADE, 0, "match-4.png", "Line up 4 "},
        {game::GAME_MODE_ARCADE, 3, "match-4.png", "Line up 4 "},
        {game::GAME_MODE_ARCADE, 4, "match-5.png", "Line up 5 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " +" + std::to_string(c.levelUps));
        rules.init(c.mode);
        // Level-ups go in before the page opens, because it takes the line length at that moment.
        for (int i = 0; i < c.levelUps; ++i) rules.levelUp();
        const auto page = openHelp();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->pictureFrame(), c.picture);
        const auto& items = page->items();
        ASSERT_EQ(items.size(), 11u);
        EXPECT_EQ(textOf(items[0]), "Game Play");
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; the rest of the sentence is left free.
        EXPECT_EQ(textOf(items[2]).rfind(c.count, 0), 0u) << textOf(items[2]);
        EXPECT_EQ(textOf(items[9]), "Arcade mode");
        page->onCloseClick();
    }
}

TEST_F(HelpSceneTest, TheCloseButtonAndTheBackKeyCloseItAtOnceAndLeaveNoLayerBehind) {
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "button" : "back key");
        int called = 0;
        auto params = std::make_shared<game::HelpSceneParams>();
        params->onCloseCallback = [&] { ++called; };
        const auto page = openHelp(params);
        ASSERT_TRUE(page);
        // A copy, so the layers can still be looked for among the front layers once the page has
        // closed.
        const auto layers = page->frontLayers();
        ASSERT_EQ(layers.size(), 4u);
        EXPECT_TRUE(anyFrontLayerOf(layers));
        EXPECT_EQ(manager->getCurrentScene(), manager->findSceneByName(kit::HELP_SCENE));
        if (byButton) {
            const auto& top = *layers.back();
            // The tap travels through the touch dispatch on the topmost layer, whereas the other
            // branch calls the handler directly, as the back key would.
            tapOn(top, page->closeButton());
        } else {
            page->onCloseClick();
        }
        EXPECT_FALSE(manager->findSceneByName(kit::HELP_SCENE));
        EXPECT_FALSE(anyFrontLayerOf(layers));
        EXPECT_FALSE(game::globals().gameScenes.help.lock());
        // The button passes the scene's params; the back key none.
        EXPECT_EQ(called, byButton ? 1 : 0);
    }
}

TEST_F(HelpSceneTest, TheGameBelowRunsOnWhileTheHelpIsOpen) {
    int fired = 0;
    // At 60 frames a second the timer is due after 30 frames, so 40 frames are enough. Opening the
    // help runs some frames as well, and those count too.
    kit::KVNTimer::startTimer(0.5, [&] { ++fired; });
    openHelp();
    stepFrames(40);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(manager->findSceneByName("A")->getSceneManager(), manager);
}

TEST_F(HelpSceneTest, TheListIsTheTablesSizeInItsOwnWorldOnEveryMemberOfAGroup) {
    // Two sizes of list, 600x520 and 300x260, serve all these screens; the title size also differs
    // between groups that share a list size.
    struct Case {
        int w, h;
        double width, height, titleSize;
    } cases[] = {
        {1024, 768, 600, 520, 40}, {2048, 1536, 600, 520, 40}, {480, 320, 300, 260, 22}, {960, 640, 300, 260, 22},
        {1136, 640, 300, 260, 22}, {1280, 720, 600, 520, 44}, {1280, 800, 600, 520, 44}, {2560, 1600, 600, 520, 44},
        // Screens whose view is not their own size: the kit's view scale is not 1.
        {1334, 750, 300, 260, 22}, {1920, 1080, 600, 520, 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        useDevice(c.w, c.h);
        const auto layout = screens::helpLayout();
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->HELP_TITLE_FONT_SIZE, c.titleSize);
        const auto page = openHelp();
        ASSERT_TRUE(page);
        const auto& layer = *page->listView()->layer();
        // The list's world has its origin in the middle and y growing downwards, so for a 600x520
        // list the top left corner is (-300, -260).
        const auto topLeft = layer.windowToWorld(layer.platformLayer().viewport().x, layer.platformLayer().viewport().y);
        ASSERT_TRUE(topLeft);
        EXPECT_NEAR(topLeft->x, -c.width / 2, 0.01);
        EXPECT_NEAR(topLeft->y, -c.height / 2, 0.01);
        // The window lands where the table puts it, as the full-screen layers see the screen.
        const auto& screen = *page->frontLayers().back();
        const auto& v = layer.platformLayer().viewport();
        const auto at = screen.windowToWorld(v.x, v.y);
        const auto end = screen.windowToWorld(v.x + v.width, v.y + v.height);
        ASSERT_TRUE(at && end);
        // The screen's world is centred, while the table counts from the top left. Half the view
        // is added to convert: in a view 1024 wide, a world x of -300 becomes 212.
        EXPECT_NEAR(at->x + kit::KVN::getValueForViewportScaleX() / 2, layout->list.x, 0.01);
        EXPECT_NEAR(at->y + kit::KVN::getValueForViewportScaleY() / 2, layout->list.y, 0.01);
        EXPECT_NEAR(end->x - at->x, c.width, 0.01);
        EXPECT_NEAR(end->y - at->y, c.height, 0.01);
        // The first title starts at the list's top on every member, whatever the table's margins.
        const auto& first = *page->items()[0];
        // A title is placed by its centre, so half its drawn height is taken off to get its top.
        // The scale may be negative where y is flipped, hence the absolute value.
        const double top = first.getLoc().y + page->list()->getLoc().y - first.getHeight() * std::abs(first.getScl().y) / 2;
        EXPECT_NEAR(top, -c.height / 2, 0.5);
        page->onCloseClick();
    }
}

using HelpPictureTest = ModalFixture;

TEST_F(HelpPictureTest, TheHelpDimsTheGameAndShowsItsBoardAtEveryProfile) {
    for (const auto& [w, h] : {std::pair{1024, 768}, {960, 640}, {1280, 720}, {1280, 800}}) {
        SCOPED_TRACE(std::to_string(w));
        showScreen(w, h);
        openHelp();
        const engine::Color dimmed = render("help-" + std::to_string(w) + "x" + std::to_string(h));
        // The scene below is filled with (0.8, 0.6, 0.2), so these values mean that it is dimmed
        // to half.
        EXPECT_NEAR(dimmed.r, 0.4, 0.02);
        EXPECT_NEAR(dimmed.g, 0.3, 0.02);
        // The board's parchment lies under the list's centre.
        const engine::Color middle = window->pixel(w / 2, h / 2);
        // The dimmed scene alone would give 0.4 + 0.3 = 0.7, so a sum above 1 means that something
        // brighter covers it.
        EXPECT_GT(middle.r + middle.g, 1.0);
        help()->onCloseClick();
    }
}

}  // namespace
