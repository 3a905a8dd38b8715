/*
 * Shows the main menu, animates the blinking eye and sends each button to the game handler, a
 * dialog or a service. The menu is created locked; timers set at start unlock it and may bring up
 * one extra: a saved data notice, a reward screen or a sign-in invitation, in that order of
 * precedence. Clicks and timers reach the menu through weak pointers and do nothing once it is
 * destroyed. Dialogs opened here are recorded in the game globals, which is how a notice knows to
 * stay away while one is open.
 */
#include "screens/menu/MenuScene.h"

#include <string>
#include <utility>

#include "game/AdsManager.h"
#include "game/DialogParams.h"
#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "game/rules/LinesConstants.h"
#include "kit/Datablocks.h"
#include "kit/KVN.h"
#include "kit/SceneNames.h"
#include "kit/TexturePacker.h"
#include "kit/Utils.h"
#include "screens/ProfileLayout.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/display/Sprite.h"
#include "sv/factory/SceneFactory.h"
#include "sv/gui/Button2.h"
#include "sv/manager/SceneManager.h"

namespace screens {
namespace {

// clang-format off
constexpr MenuLayout kLayout4_3{
    {6, 88}, {-47, -70}, {180, -50}, {-55, 238}, {70, 238}, {400, 300}, {185, 220}, {2, -196}};
// Mostly the 4:3 numbers halved and rounded, as 6, 88 becomes 3, 44, but not throughout: 400, 300
// becomes 180, 128. A change to one row therefore has to be worked out separately for the other.
constexpr MenuLayout kLayoutIPhone{
    {3, 44}, {-24, -35}, {90, -25}, {-28, 119}, {35, 119}, {180, 128}, {92, 110}, {1, -98}};
// clang-format on

constexpr const char* GAME_CIRCLE_TITLE = "Amazon Game Circle";
constexpr const char* GAME_CIRCLE_TEXT =
    "Would you like to sign in to Game Circle? This will enable leader boards and the backup of your game "
    "progress to the Amazon cloud. Saving your game progress to the cloud is great! For example, it allows you to "
    "play on your iPhone on the bus in the morning, and then continue your game in the evening on a Kindle.";

// One generator for all menus, made on first use. The fixed seed gives the same sequence of blink
// pauses in every run until another generator is set.
std::shared_ptr<game::RulesRandom>& randomSlot() {
    static std::shared_ptr<game::RulesRandom> random = std::make_shared<game::RulesRandom>(7);
    return random;
}

std::shared_ptr<sv::Sprite> menuSprite(const std::string& frame, const std::shared_ptr<sv::Layer>& layer = nullptr) {
    return kit::newSpriteFromSheet(frame, kit::getMenuAssetId(), layer);
}

void logEvent(const std::string& name) { game::portOr(game::globals().analytics).logEvent(name, 0, {}); }

}  // namespace

// The table is built once, on the first call. A view of no profile group falls back to the 4:3
// row, so the caller gets usable positions in every case.
MenuLayout menuLayout() {
    static const auto table = ProfileLayout<MenuLayout>::sharingFourThree({kLayout4_3, {}}, {kLayoutIPhone, {}});
    return table.pick().value_or(kLayout4_3);
}

game::RulesRandom& MenuScene::presentationRandom() { return *randomSlot(); }

// Null puts a fresh generator with seed 7 in place, which restarts the sequence. The slot is thus
// never empty, and presentationRandom can dereference it without a test.
void MenuScene::setPresentationRandom(std::shared_ptr<game::RulesRandom> random) {
    randomSlot() = random ? std::move(random) : std::make_shared<game::RulesRandom>(7);
}

void MenuScene::onCreate(sv::SceneParams&) {
    kit::loadMenuAssets();
    const auto scene = getScene();
    bgLayer_ = sv::Layer::create();
    bgLayer_->setScene(scene);
    buttonLayer_ = sv::Layer::create();
    buttonLayer_->setScene(scene);
    buttonLayer_->setTouchEnabled(true);

    background_ = sv::Sprite::create("images/menu/menu-bg" + kit::ASSET_SUFFIX + ".jpg");
    background_->setLayer(bgLayer_);
    background_->setLoc(0, 0);
    // On these profiles the picture is fitted to the view; on the others it keeps its own size.
    if (kit::isGfx_16_10_800() || kit::isGfx_16_10_1600() || kit::isGfx_16_9_720() || kit::isGfx_16_9_1440() ||
        kit::isGfx_16_9_640())
        kit::scaleBackgroundToViewSize(*background_);

    const MenuLayout place = menuLayout();
    bramsel_ = menuSprite("bramsel.png", bgLayer_);
    bramsel_->setLoc(0, 0);
    bramselEye_ = menuSprite("eye-1.png", bgLayer_);
    bramselEye_->setLoc(place.eye.x, place.eye.y);
    logo_ = menuSprite("logo.png", bgLayer_);
    logo_->setLoc(place.title.x, place.title.y);
    logo_->setPriority(1);

    using game::GAME_MODE_ARCADE, game::GAME_MODE_CLASSIC;
    buttons_[ARCADE] = makeButton("ARCADE-BUTTON.png", place.play1, [](MenuScene& m) { m.onPlayClick(GAME_MODE_ARCADE); });
    buttons_[CLASSIC] =
        makeButton("CLASSIC-BUTTON.png", place.play2, [](MenuScene& m) { m.onPlayClick(GAME_MODE_CLASSIC); });
    buttons_[LEADERBOARDS] =
        makeButton("button-crow.png", place.leaderboard, [](MenuScene& m) { m.onLeaderboardsClick(); });
    buttons_[LEADERBOARDS]->expandTouchArea(1.7, 1.7);
    buttons_[OPTIONS] = makeButton("button-options.png", place.options, [](MenuScene& m) { m.onOptionsClick(); });
    buttons_[OPTIONS]->expandTouchArea(1.7, 1.5);
    buttons_[ABOUT] = makeButton("button-about-us.png", place.credits, [](MenuScene& m) { m.onCreditsClick(); });
    buttons_[ABOUT]->expandTouchArea(4, 1.5);
    buttons_[MORE_GAMES] =
        makeButton("button-more-games.png", place.moreGames, [](MenuScene& m) { m.onMoreGamesClick(); });
    if (const auto& pressed = buttons_[MORE_GAMES]->imagePressed()) pressed->setScale(0.8, 0.8);

    // The buttons are visible from now on, but their clicks are dropped until a timer set in
    // onStart unlocks the menu.
    lockMenu(true);
}

std::shared_ptr<sv::Button2> MenuScene::makeButton(const char* frame, MenuPlace place,
                                                   std::function<void(MenuScene&)> action) {
    // A second sprite of the same frame: tinting the one used as the normal image would colour the
    // button at rest as well.
    auto pressed = menuSprite(frame);
    pressed->setColor(0, 1, 0, 1);
    auto button = sv::Button2::create(
        {{"layer", buttonLayer_}, {"image", menuSprite(frame)}, {"imagePressed", pressed}, {"x", place.x}, {"y", place.y}});
    // The menu owns its buttons, so the handler holds it weakly to avoid a cycle. The destroyed_
    // test is still needed, since something else may keep the object alive after onDestroy.
    button->setOnClick([self = weak_from_this(), action = std::move(action)](sv::Event&) {
        const auto menu = self.lock();
        if (menu && !menu->destroyed_ && !menu->menuLocked_) action(*menu);
    });
    buttonLayer_->addButton(button);
    return button;
}

// Runs an action on the menu after a delay, unless the menu is gone or destroyed by then. Keep the
// returned record: cancelling through it is how onDestroy and the eye animation stop a pending
// timer.
kit::KVNTimer::Record MenuScene::after(double seconds, std::function<void(MenuScene&)> action) {
    return kit::KVNTimer::startTimer(seconds, [self = weak_from_this(), action = std::move(action)] {
        const auto menu = self.lock();
        if (menu && !menu->destroyed_) action(*menu);
    });
}

// The eye starts with a pause, not a blink. After that exactly one of three paths is taken, and
// each of them sets a timer that unlocks the menu; a path that left this out would leave the
// buttons dead.
void MenuScene::onStart() {
    playBramselAnim(false);
    auto& globals = game::globals();
    // Such a notice has this opening to itself: a due reward screen or invitation waits for the next.
    if (hasSavedDataNotice()) {
        // Unlocking comes first in the same callback, so the menu is already usable when the
        // player returns from the notice.
        startTimers_.push_back(after(UNLOCK_SECONDS, [](MenuScene& menu) {
            menu.lockMenu(false);
            menu.showSavedDataNotice();
        }));
        return;
    }
    std::vector<game::RewardOffer> rewards = game::portOr(globals.gameHandler).checkRewards();
    if (!rewards.empty()) {
        // The offers are moved into the timer, so they outlive this call. The unlock timer starts
        // only when the reward screen is shown, so the menu stays locked for REWARD_SECONDS plus
        // UNLOCK_SECONDS.
        startTimers_.push_back(after(REWARD_SECONDS, [rewards = std::move(rewards)](MenuScene& menu) {
            game::portOr(game::globals().gameHandler).showRewardScene(rewards);
            menu.startTimers_.push_back(menu.after(UNLOCK_SECONDS, [](MenuScene& m) { m.lockMenu(false); }));
        }));
        return;
    }
    startTimers_.push_back(after(UNLOCK_SECONDS, [](MenuScene& menu) { menu.lockMenu(false); }));
    // The invitation is for Android devices other than Amazon's own, and needs game data to
    // remember that it was shown.
    if (!kit::KVN::isAndroid() || kit::KVN::isAmazonDevice() || !globals.gameData) return;
    if (globals.gameData->state().showedGameCircleDialog) return;
    startTimers_.push_back(after(INVITATION_SECONDS, [](MenuScene& menu) { menu.showGameCircleInvitation(); }));
}

void MenuScene::showGameCircleInvitation() {
    auto params = std::make_shared<game::DialogParams>();
    params->animation = std::string("popIn");
    params->dialogId = "yesNo";
    params->title = GAME_CIRCLE_TITLE;
    params->msgTxt = GAME_CIRCLE_TEXT;
    // Both handlers are static, so the dialog holds no reference to this menu and may call them
    // after it has gone.
    params->onYesClick = &MenuScene::onGameCircleYesClick;
    params->onNoClick = &MenuScene::onGameCircleNoClick;
    // Counted as offered only once the player sees it: a menu left before, or a dialog the
    // scene manager refused, offers it again at the next opening.
    if (!openDialog(params)) return;
    if (game::GameData* data = game::globals().gameData) {
        data->state().showedGameCircleDialog = true;
        data->saveState();
    }
}

// The menu comes back from a dialog, the notice's own included, so the notices come one by one.
void MenuScene::onResume() {
    // A menu that is still locked is waiting for its onStart timer, which brings up the notice
    // itself; another timer here would be a second attempt at the same thing.
    if (menuLocked_ || !hasSavedDataNotice()) return;
    startTimers_.push_back(after(NOTICE_SECONDS, [](MenuScene& menu) { menu.showSavedDataNotice(); }));
}

// Only looks: the notice stays in the game data until showSavedDataNotice takes it.
bool MenuScene::hasSavedDataNotice() {
    const game::GameData* data = game::globals().gameData;
    return data && data->hasNotice();
}

// Needs game data to be present; the timers that lead here are set only after hasSavedDataNotice
// has found it.
void MenuScene::showSavedDataNotice() {
    const game::GameScenes& scenes = game::globals().gameScenes;
    // Tested before the notice is taken, because taking removes it from the game data. With a
    // dialog or reward screen open it stays there for a later resume or opening.
    if (!scenes.dialog.expired() || !scenes.reward.expired()) return;
    std::optional<game::SavedDataNotice> notice = game::globals().gameData->takeNotice();
    if (!notice) return;
    auto params = std::make_shared<game::DialogParams>();
    params->animation = std::string("popIn");
    params->dialogId = "message";
    params->isSmallBoard = true;
    params->title = notice->title;
    params->msgTxt = notice->text;
    openDialog(params);
}

// Uses the manager of the menu's own scene and falls back to the global one when the scene is gone
// or has none. The result is false when no dialog was opened, and the recorded dialog is then left
// as it was.
bool MenuScene::openDialog(const std::shared_ptr<sv::SceneParams>& params) {
    const auto scene = getScene();
    std::shared_ptr<sv::SceneManager> manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager) manager = sv::SceneManager::instance();
    auto dialog = manager->openScene(kit::DIALOG_SCENE, params);
    if (dialog) game::globals().gameScenes.dialog = dialog;
    return dialog != nullptr;
}

// Without a game to continue in this mode a new one starts at once; otherwise the player chooses.
// The two callbacks carry only the mode and call static methods, so they do not depend on the menu
// still existing.
void MenuScene::onPlayClick(int mode) {
    if (!game::portOr(game::globals().gameHandler).canContinue(mode)) {
        willStartNewGame(mode);
        return;
    }
    auto params = std::make_shared<game::DialogParams>();
    params->animation = std::string("popIn");
    params->dialogId = "newGameConfirm";
    params->mode = mode;
    params->onNewGameClick = [mode] { willStartNewGame(mode); };
    params->onContinueGameClick = [mode] { willContinueGame(mode); };
    openDialog(params);
}

void MenuScene::willStartNewGame(int mode) { game::portOr(game::globals().gameHandler).openGameScene(mode, true); }
void MenuScene::willContinueGame(int mode) { game::portOr(game::globals().gameHandler).openGameScene(mode, false); }

void MenuScene::onLeaderboardsClick() { game::portOr(game::globals().sgs).showLeaderboards(); }

void MenuScene::onOptionsClick() {
    auto params = std::make_shared<game::DialogParams>();
    params->animation = std::string("popIn");
    params->dialogId = "options";
    params->title = "Options";
    openDialog(params);
}

void MenuScene::onCreditsClick() {
    auto params = std::make_shared<game::DialogParams>();
    params->animation = std::string("popIn");
    params->dialogId = "credits";
    openDialog(params);
    logEvent("CLICK_CREDITS");
}

void MenuScene::onMoreGamesClick() {
    game::adsManager().showMoreGamesAds();
    logEvent("CLICK_MORE_GAMES");
}

void MenuScene::onGameCircleYesClick() {
    logEvent("CLICK_GAMECIRCLE_YES");
    game::portOr(game::globals().gameCircle).showLogin();
}

void MenuScene::onGameCircleNoClick() { logEvent("CLICK_GAMECIRCLE_NO"); }

// Each call cancels the running cycle timer and sets the next, so there is one cycle at a time
// however often it is called. With false it only draws the pause before the first blink; the timer
// then calls it with true, which blinks and draws again.
void MenuScene::playBramselAnim(bool notJustStart) {
    kit::KVNTimer::cancelTimer(cycleTimer_);
    if (!bramselEye_) return;
    if (notJustStart) {
        if (!eyeFrame_) eyeFrame_ = 1;
        blinkBramselEye();
    }
    const int seconds = presentationRandom().uniformInt(EYE_CYCLE_MIN_SECONDS, EYE_CYCLE_MAX_SECONDS);
    cycleTimer_ = after(seconds, [](MenuScene& menu) { menu.playBramselAnim(true); });
}

// Moves the eye one frame and sets a timer for the next step, up to the last frame and back. If
// EYE_FRAMES were 3, a blink from frame 1 would show 2, 3, 3, 2, 1 and then stop.
void MenuScene::blinkBramselEye() {
    kit::KVNTimer::cancelTimer(stepTimer_);
    if (!bramselEye_) return;
    int frame = eyeFrame_.value_or(1);
    if (!eyeClosing_) {
        // Stepping past the last frame turns the direction and shows that frame once more, so it
        // lasts two steps.
        if (++frame > EYE_FRAMES) {
            frame = EYE_FRAMES;
            eyeClosing_ = true;
        }
    } else if (--frame < 1) {
        // Back at the start: the state is reset for the next blink and no further step is timed,
        // which ends this one.
        eyeFrame_ = 1;
        eyeClosing_ = false;
        return;
    }
    eyeFrame_ = frame;
    kit::replaceImageForSprite(*bramselEye_, "eye-" + std::to_string(frame) + ".png", kit::getMenuAssetId());
    stepTimer_ = after(EYE_STEP_SECONDS, [](MenuScene& menu) { menu.blinkBramselEye(); });
}

void MenuScene::stopBramselAnim() {
    kit::KVNTimer::cancelTimer(cycleTimer_);
    kit::KVNTimer::cancelTimer(stepTimer_);
}

void MenuScene::onDestroy() {
    // Set before anything is torn down, so a callback that still gets through finds the menu
    // closed to it.
    destroyed_ = true;
    stopBramselAnim();
    // Includes timers added later by other timers or by onResume, since they are all kept in this
    // list.
    for (const auto& timer : startTimers_) kit::KVNTimer::cancelTimer(timer);
    startTimers_.clear();
    kit::safeDestroy(bramselEye_);
    // An empty eye pointer also makes both animation methods return before they set a timer.
    bramselEye_.reset();
    kit::safeDestroy(background_);
    kit::safeDestroy(bramsel_);
    kit::safeDestroy(logo_);
    for (auto& button : buttons_) {
        if (button) button->destroy();
        button.reset();
    }
    background_.reset();
    bramsel_.reset();
    logo_.reset();
    auto& scenes = game::globals().gameScenes;
    // A newer menu may already be recorded here, and its entry must stay.
    if (scenes.menu.lock() == getScene()) scenes.menu.reset();
    // Comes last, after the sprites and buttons that use the menu's images have been destroyed.
    kit::unloadMenuAssets();
}

void registerMenuScene() {
    // Every opening gets a fresh handler, held by a shared pointer from the start, as
    // weak_from_this requires.
    sv::SceneFactory::registerHandler(std::string(kit::MENU_SCENE), [] { return std::make_shared<MenuScene>(); });
}

}  // namespace screens
