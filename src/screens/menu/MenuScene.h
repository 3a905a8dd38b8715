#pragma once

#include <array>
#include <memory>
#include <functional>
#include <optional>
#include <vector>

#include "game/rules/RewardOffer.h"
#include "game/rules/RulesRandom.h"
#include "kit/KVNTimer.h"
#include "sv/display/SceneHandler.h"

namespace sv {
class Button2;
class Layer;
class Sprite;
}  // namespace sv

namespace screens {

// A place relative to the centre of the view, y down, in the world units of the profile.
struct MenuPlace {
    double x = 0, y = 0;
};

// Where the menu puts its parts on the profile at hand.
struct MenuLayout {
    MenuPlace title, play1, play2, options, credits, moreGames, leaderboard, eye;
};
// The 4:3 places serve the wide profiles as well, and a view of no profile (which would otherwise
// get no layout at all); the iPhone profiles take about half of each.
MenuLayout menuLayout();

// The main menu: background, the mascot with its blinking eye, the logo and six buttons (the two
// modes, leaderboards, options, about, more games). It may open the reward screen or, once per
// installation on Android devices not made by Amazon, the invitation to sign in to GameCircle;
// before either, it tells the player of saved files that could not be read or written.
// Its buttons do nothing for the first second, and while a due reward screen is on its way.
class MenuScene final : public sv::SceneHandler, public std::enable_shared_from_this<MenuScene> {
  public:
    static constexpr int EYE_FRAMES = 4;
    static constexpr double EYE_STEP_SECONDS = 0.05;
    static constexpr int EYE_CYCLE_MIN_SECONDS = 2;
    static constexpr int EYE_CYCLE_MAX_SECONDS = 10;
    static constexpr double UNLOCK_SECONDS = 1;
    static constexpr double REWARD_SECONDS = 2;
    static constexpr double INVITATION_SECONDS = 2;
    // How long after the menu comes back from a dialog the next notice about the saved files opens.
    static constexpr double NOTICE_SECONDS = 0.2;

    void onCreate(sv::SceneParams& params) override;
    void onStart() override;
    void onResume() override;
    void onDestroy() override;

    void lockMenu(bool lock) { menuLocked_ = lock; }
    bool isMenuLocked() const { return menuLocked_; }

    void onPlayClick(int mode);
    void onLeaderboardsClick();
    void onOptionsClick();
    void onCreditsClick();
    void onMoreGamesClick();
    // The dialogs' callbacks need nothing of the menu, which may have gone when they run.
    static void willStartNewGame(int mode);
    static void willContinueGame(int mode);
    // Called by the reward screen once it has closed.
    static void onRewardClosed() {}
    static void onGameCircleYesClick();
    static void onGameCircleNoClick();

    void playBramselAnim(bool notJustStart);
    void blinkBramselEye();
    void stopBramselAnim();

    enum Button { ARCADE, CLASSIC, LEADERBOARDS, OPTIONS, ABOUT, MORE_GAMES, BUTTON_COUNT };
    const std::shared_ptr<sv::Button2>& button(Button which) const { return buttons_[which]; }
    const std::shared_ptr<sv::Sprite>& bramselEye() const { return bramselEye_; }
    const std::shared_ptr<sv::Sprite>& background() const { return background_; }
    // 1 to 4; none before the first blink.
    std::optional<int> eyeFrame() const { return eyeFrame_; }

    // The presentation's generator of the eye's cycles, shared by every opening; tests script it.
    static game::RulesRandom& presentationRandom();
    static void setPresentationRandom(std::shared_ptr<game::RulesRandom> random);

  private:
    // A timer whose action runs only while this opening of the menu still lives: the screen's
    // timers never reach its objects once it has gone.
    kit::KVNTimer::Record after(double seconds, std::function<void(MenuScene&)> action);
    std::shared_ptr<sv::Button2> makeButton(const char* frame, MenuPlace place, std::function<void(MenuScene&)> action);
    // Whether the scene manager opened it.
    bool openDialog(const std::shared_ptr<sv::SceneParams>& params);
    void showGameCircleInvitation();
    // What the player must be told about the saved files, one message dialog at a time.
    static bool hasSavedDataNotice();
    void showSavedDataNotice();

    bool menuLocked_ = true;
    bool destroyed_ = false;
    std::shared_ptr<sv::Layer> bgLayer_, buttonLayer_;
    std::shared_ptr<sv::Sprite> background_, bramsel_, bramselEye_, logo_;
    std::array<std::shared_ptr<sv::Button2>, BUTTON_COUNT> buttons_;
    kit::KVNTimer::Record cycleTimer_, stepTimer_;
    std::vector<kit::KVNTimer::Record> startTimers_;
    std::optional<int> eyeFrame_;
    bool eyeClosing_ = false;
};

// Registers the handler under MENU_SCENE.
void registerMenuScene();

}  // namespace screens
