/*
 * Renders a plain scene at four window sizes, then opens six kinds of dialog over it one at a time
 * and compares the colour each picture yields. The plain red of 0.8 must drop to 0.4 under each
 * dialog. A dialog is closed before the next one opens, so the dimming of one is not added to that
 * of another.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PictureFixture.h"

namespace {

using DialogPictureTest = PictureFixture;

TEST_F(DialogPictureTest, TheDialogsDimWhatLiesBelowToHalfBrightness) {
    struct Kind {
        const char* id;
        const char* title;
        const char* message;
        std::optional<bool> small;
    } kinds[] = {
        {"pauseGame", "Game Paused", "", std::nullopt},
        {"gameOver", "Game Over", "Would you like to play again?", true},
        {"options", "Options", "", std::nullopt},
        {"newGameConfirm", nullptr, "", std::nullopt},
        {"message", nullptr, "You need to match 5 pieces\nor more to remove them\nfrom now on.", true},
        {"yesNo", "Amazon Game Circle",
         "Would you like to sign in to Game Circle? This will enable leader boards and the backup of your game "
         "progress to the Amazon cloud. Saving your game progress to the cloud is great! For example, it allows you "
         "to play on your iPhone on the bus in the morning, and then continue your game in the evening on a Kindle.",
         std::nullopt},
    };
    for (const auto& [w, h] : {std::pair{1024, 768}, {960, 640}, {1280, 720}, {1280, 800}}) {
        showScreen(w, h);
        const engine::Color plain = render("plain");
        // Checked first, because the 0.4 expected below means half brightness only if the undimmed
        // red is 0.8.
        EXPECT_NEAR(plain.r, 0.8, 0.02);
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.id) + " " + std::to_string(w));
            auto params = std::make_shared<game::DialogParams>();
            params->dialogId = k.id;
            // A null title leaves the parameter unset, which is not the same as passing an empty
            // text.
            if (k.title) params->title = k.title;
            params->msgTxt = k.message;
            params->isSmallBoard = k.small;
            params->mode = 1;
            open(params);
            const engine::Color dimmed = render(std::string(k.id) + "-" + std::to_string(w) + "x" + std::to_string(h));
            EXPECT_NEAR(dimmed.r, 0.4, 0.02);
            EXPECT_NEAR(dimmed.g, 0.3, 0.02);
            EXPECT_NEAR(dimmed.b, 0.1, 0.02);
            manager->closeScene();
        }
    }
}

}  // namespace
