/*
 * Turns a dialog id into a finished dialog and carries out what its buttons do. createDialog picks
 * the builder; each builder calls newDialog for the group, board, title and close button, then
 * adds its message, sliders or buttons. Button clicks arrive as plain functions that receive the
 * scene and the dialog's params, and they close the scene around a call to the game handler or to
 * a callback from the params. The layers made in onCreate must exist before any builder runs.
 */
#include <cmath>

#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "kit/Datablocks.h"
#include "kit/KvnAudio.h"
#include "kit/TexturePacker.h"
#include "screens/dialog/DialogConstants.h"
#include "screens/dialog/DialogScene.h"
#include "screens/dialog/VolumeSlider.h"
#include "sv/display/Group.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/display/TextLabel.h"
#include "sv/gui/Button2.h"

namespace screens {
namespace {

constexpr double kRetryDelaySeconds = 1;
constexpr double kSmallButtonScale = 0.7;

// Any other mode gives an empty title, which still counts as set.
std::string newGameTitle(int mode) {
    if (mode == 1) return "Arcade";
    if (mode == 0) return "Classic";
    return "";
}

}  // namespace

std::shared_ptr<Dialog> DialogScene::createDialog(const std::shared_ptr<game::DialogParams>& params) {
    const std::string& id = params->dialogId;
    std::shared_ptr<Dialog> dialog;
    if (id == "options") {
        dialog = createOptionsDialog(params);
    } else if (id == "pauseGame") {
        dialog = createPauseGameDialog(params);
    } else if (id == "gameOver") {
        dialog = createGameOverDialog(params);
    } else if (id == "yesNo") {
        dialog = createYesNoDialog(params);
    } else if (id == "newGameConfirm") {
        dialog = createNewGameConfirmationDialog(params);
    } else {
        // An unknown or empty id ends up here, which is what onCreate relies on when it is opened
        // without dialog parameters.
        dialog = createMessageDialog(params);
    }
    // Set after the builder returns, so builders can't read it from the dialog. destroyDialog
    // needs it later to decide whether the settings are saved.
    dialog->id = id;
    return dialog;
}

// The title and the close-button flag must be final in params by now, because createBasicDialog
// reads them once. The group comes first since the frame's parts are added to it.
std::shared_ptr<Dialog> DialogScene::newDialog(const std::shared_ptr<game::DialogParams>& params, bool isSmallBoard) {
    auto dialog = std::make_shared<Dialog>();
    dialog->params = params;
    dialog->group = createDialogGroup();
    dialog->basicDialog = createBasicDialog(*params, *dialog->group, isSmallBoard);
    return dialog;
}

// The action is a bare function pointer, so the lambdas passed in can't capture anything; what
// they need arrives as the scene and the params. The handler shares ownership of the params but
// holds the scene weakly, and a click after the scene has gone does nothing.
std::shared_ptr<sv::Button2> DialogScene::addButton(Dialog& dialog, std::string_view name, double x, double y,
                                                    double scale, ButtonAction action) {
    const std::string base(name);
    auto image = kit::newSpriteFromSheet(base + "-yellow.png", kit::getDialogAssetId());
    auto pressed = kit::newSpriteFromSheet(base + "-blue.png", kit::getDialogAssetId());
    auto button = sv::Button2::create(
        {{"layer", dialogLayer_}, {"image", image}, {"imagePressed", pressed}, {"x", x}, {"y", y}});
    if (scale != 1) button->setScale(scale, scale);
    const std::weak_ptr<DialogScene> weak = weak_from_this();
    const std::shared_ptr<game::DialogParams> params = dialog.params;
    button->setOnClick([weak, params, action](sv::Event&) {
        if (const auto self = weak.lock()) action(*self, *params);
    });
    dialog.group->addChild(button);
    return button;
}

// The box is centred on the text position: at full size a height of 140 around y = -40 covers -110
// to 30, above the button row centred at 105.
std::shared_ptr<sv::TextLabel> DialogScene::addMessage(Dialog& dialog, double width, double height) {
    const auto& c = dialogConstants();
    auto label = newDialogLabel(dialog.params->msgTxt, DIALOG_TEXT_FONT, c.DIALOG_TEXT_FONT_SIZE, DIALOG_TEXT_COLOR,
                                width, height);
    label->setLoc(c.DIALOG_TEXT_POS_X, c.DIALOG_TEXT_POS_Y);
    dialog.group->addChild(label);
    return label;
}

std::shared_ptr<Dialog> DialogScene::createOptionsDialog(const std::shared_ptr<game::DialogParams>& params) {
    auto dialog = newDialog(params, true);
    createOptionsControls(*dialog);
    return dialog;
}

// The menu button ends the game, whereas the close button resumes it.
std::shared_ptr<Dialog> DialogScene::createPauseGameDialog(const std::shared_ptr<game::DialogParams>& params) {
    const auto& c = dialogConstants();
    auto dialog = newDialog(params, true);
    createOptionsControls(*dialog);
    addButton(*dialog, "menu", c.DIALOG_BTN_MIDDLE_POS_X, c.DIALOG_BTN_POS_Y, 1,
              [](DialogScene& self, const game::DialogParams&) { self.onMenuClick(); });
    return dialog;
}

// onCreate turns the close button off for this id, so the player leaves through one of these two
// buttons.
std::shared_ptr<Dialog> DialogScene::createGameOverDialog(const std::shared_ptr<game::DialogParams>& params) {
    const auto& c = dialogConstants();
    auto dialog = newDialog(params, true);
    addMessage(*dialog, dialog->basicDialog.textWidth, c.DIALOG_TEXT_SIZE_H);
    addButton(*dialog, "menu", c.DIALOG_BTN_LEFT_POS_X, c.DIALOG_BTN_POS_Y, 1,
              [](DialogScene& self, const game::DialogParams&) { self.onMenuClick(); });
    addButton(*dialog, "retry", c.DIALOG_BTN_RIGHT_POS_X, c.DIALOG_BTN_POS_Y, 1,
              [](DialogScene& self, const game::DialogParams&) { self.onRetryClick(); });
    return dialog;
}

std::shared_ptr<Dialog> DialogScene::createYesNoDialog(const std::shared_ptr<game::DialogParams>& params) {
    const auto& c = dialogConstants();
    const bool small = params->isSmallBoard == true;
    auto dialog = newDialog(params, small);
    const auto& board = *dialog->basicDialog.board;
    // 0.8 / 1.2 makes the message two thirds of the board's width. The doubled height, 280 at full
    // size, reaches down to y = 100, nearly to the usual button row at 105. On a board drawn 600
    // high, dy is 60 and moves the buttons to 165.
    addMessage(*dialog, dialog->basicDialog.textWidth / 1.2, small ? c.DIALOG_TEXT_SIZE_H : 2 * c.DIALOG_TEXT_SIZE_H);
    // On the large board the buttons spread apart and keep below the taller message.
    const double dx = small ? 0 : drawnWidth(board) / 10;
    const double dy = small ? 0 : drawnHeight(board) / 10;
    addButton(*dialog, "yes", c.DIALOG_BTN_LEFT_POS_X - dx, c.DIALOG_BTN_POS_Y + dy, kSmallButtonScale,
              [](DialogScene& self, const game::DialogParams& p) { self.onYesClick(p); });
    addButton(*dialog, "no", c.DIALOG_BTN_RIGHT_POS_X + dx, c.DIALOG_BTN_POS_Y + dy, kSmallButtonScale,
              [](DialogScene& self, const game::DialogParams& p) { self.onNoClick(p); });
    return dialog;
}

std::shared_ptr<Dialog> DialogScene::createNewGameConfirmationDialog(
    const std::shared_ptr<game::DialogParams>& params) {
    const auto& c = dialogConstants();
    // Both texts replace whatever the caller supplied. The title has to be written before
    // newDialog and the message before addMessage, as each is copied into its label at that point.
    params->title = newGameTitle(params->mode);
    params->msgTxt = "Continue the previous game\nor start a new game?";
    auto dialog = newDialog(params, true);
    addMessage(*dialog, dialog->basicDialog.textWidth, c.DIALOG_TEXT_SIZE_H);
    addButton(*dialog, "continue", c.DIALOG_BTN_LEFT_POS_X, c.DIALOG_BTN_POS_Y, kSmallButtonScale,
              [](DialogScene& self, const game::DialogParams& p) { self.onDialogContClick(p); });
    addButton(*dialog, "newgame", c.DIALOG_BTN_RIGHT_POS_X, c.DIALOG_BTN_POS_Y, kSmallButtonScale,
              [](DialogScene& self, const game::DialogParams& p) { self.onDialogNewGameClick(p); });
    return dialog;
}

std::shared_ptr<Dialog> DialogScene::createMessageDialog(const std::shared_ptr<game::DialogParams>& params) {
    const auto& c = dialogConstants();
    auto dialog = newDialog(params, params->isSmallBoard == true);
    addMessage(*dialog, dialog->basicDialog.textWidth, c.DIALOG_TEXT_SIZE_H);
    return dialog;
}

// The dialog keeps the sliders in its own list, so they live as long as it does.
void DialogScene::createOptionsControls(Dialog& dialog) {
    dialog.sliders.push_back(VolumeSlider::create(VolumeSlider::Kind::Music, *dialog.group));
    dialog.sliders.push_back(VolumeSlider::create(VolumeSlider::Kind::Sound, *dialog.group));
}

// The game ends before the scene closes, and the menu opens after it. Closing may release the
// scene, so self keeps this object alive to the end. The handler is looked up again afterwards
// because closing may have changed it; without one, the dialog just closes.
void DialogScene::onMenuClick() {
    const auto self = shared_from_this();
    if (auto* handler = game::globals().gameHandler) handler->endGame(true);
    closeDialogScene();
    if (auto* handler = game::globals().gameHandler) handler->openMenuScene(true);
}

void DialogScene::onRetryClick() {
    // Closes with a named transition, where the other buttons close at once.
    closeDialogScene("popOut");
    // The game control owns the wait, so leaving the game screen meanwhile cancels the retry.
    if (auto* handler = game::globals().gameHandler) handler->retryGameAfter(kRetryDelaySeconds);
}

// These four differ only in the callback they pick; an empty one leaves just the closing.
void DialogScene::onYesClick(const game::DialogParams& params) { closeThenCall(params.onYesClick); }
void DialogScene::onNoClick(const game::DialogParams& params) { closeThenCall(params.onNoClick); }
void DialogScene::onDialogContClick(const game::DialogParams& params) { closeThenCall(params.onContinueGameClick); }
void DialogScene::onDialogNewGameClick(const game::DialogParams& params) { closeThenCall(params.onNewGameClick); }

}  // namespace screens
