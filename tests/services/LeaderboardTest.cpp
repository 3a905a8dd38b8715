/*
 * Checks that scores reach the right leaderboard through the social gaming port, whatever the
 * platform behind it. One sequence of calls runs on each brand in a table, and the calls recorded
 * by that platform's layer are compared with the expected list. A second test covers what the
 * desktop offers without such a layer.
 */
#include "ServicesFixture.h"
#include "game/rules/LinesConstants.h"
#include "services/SocialGamingService.h"
#include "services/android/KVNEXTAmazonGameCircle.h"
#include "services/ios/GameCenterBinding.h"

namespace {

using Strings = std::vector<std::string>;

// What the platform's leaderboard layer was asked, whichever it is; none on the desktop.
Strings leaderboardCalls(services::Services& s) {
    // A null pointer means that the installed platform lacks that layer.
    if (s.gameCenterBinding()) return s.gameCenterBinding()->calls();
    if (s.amazonGameCircle()) return s.amazonGameCircle()->calls();
    return {};
}

TEST_F(ServicesTest, ScoresGoToTheModesBoardInThePlatformsArgumentOrder) {
    struct Case {
        const char* brand;
        const char* maker;
        Strings expected;
    };
    // iOS takes the score first and then the board, Android the board first. Both Android makers
    // expect the same calls.
    const Case cases[] = {
        {"iOS", "", {"authenticateLocalPlayer(grp.dk.arcade)", "reportScore(250, grp.dk.classic)", "reportScore(40, grp.dk.arcade)",
                     "showDefaultLeaderboard()"}},
        {"Android", "", {"setConflictListener()", "submitScore(qz_lb_classic, 250)", "submitScore(qz_lb_arcade, 40)",
                         "showLeaderboard(qz_lb_arcade)"}},
        {"Android", "Amazon", {"setConflictListener()", "submitScore(qz_lb_classic, 250)", "submitScore(qz_lb_arcade, 40)",
                               "showLeaderboard(qz_lb_arcade)"}},
        {"Desktop", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.brand) + " " + c.maker);
        auto& s = install(c.brand, c.maker);
        // Fetched after install(), within the loop, because each case installs its own services.
        game::SocialGamingPort& sgs = *game::globals().sgs;
        sgs.init();
        sgs.submitScore(sgs.leaderboardId(game::GAME_MODE_CLASSIC), 250);
        sgs.submitScore(sgs.leaderboardId(game::GAME_MODE_ARCADE), 40);
        // A score of 0 never reaches a board.
        sgs.submitScore(sgs.leaderboardId(game::GAME_MODE_ARCADE), 0);
        sgs.showLeaderboards();
        // The whole list is compared, so order counts too, and the third submission must leave no
        // trace: three are made, two are recorded.
        EXPECT_EQ(leaderboardCalls(s), c.expected);
    }
}

TEST_F(ServicesTest, TheDesktopKeepsGameCentersBoardNamesAndNoGameCircle) {
    install("Desktop");
    game::GameGlobals& g = game::globals();
    EXPECT_EQ(g.sgs->leaderboardId(game::GAME_MODE_ARCADE), "grp.dk.arcade");
    EXPECT_EQ(g.sgs->leaderboardId(game::GAME_MODE_CLASSIC), "grp.dk.classic");
    EXPECT_EQ(g.gameCircle, nullptr);
    // The desktop still has a gameCenter() object, although gameCircle is null.
    EXPECT_NE(services::installedServices()->gameCenter(), nullptr);
}

}  // namespace
