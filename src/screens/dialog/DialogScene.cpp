/*
 * Runs the life of the modal dialog scene. onCreate puts up the dim and dialog layers, loads the
 * art and builds the first dialog; onDestroy undoes this in reverse, dialogs first and art last.
 * Live dialogs sit in dialogs_, and those fading out move to leaving_ until their animation ends
 * or the scene goes. Both routes finish in destroyDialog, whose flag makes a second call do
 * nothing. Closing goes through the scene manager and may release this object, so methods that
 * continue afterwards hold a shared pointer to it.
 */
#include "screens/dialog/DialogScene.h"

#include <algorithm>

#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "kit/Datablocks.h"
#include "kit/SceneNames.h"
#include "kit/TexturePacker.h"
#include "kit/Utils.h"
#include "screens/dialog/DialogConstants.h"
#include "sv/display/Animation.h"
#include "sv/display/Graphics.h"
#include "sv/display/Group.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/display/Sprite.h"
#include "sv/display/TextLabel.h"
#include "sv/factory/SceneFactory.h"
#include "sv/gui/Button2.h"
#include "sv/manager/SceneManager.h"

namespace screens {
namespace {

constexpr double kPopOutSeconds = 0.3;

// The two dialogs that carry volume sliders.
bool savesSettings(std::string_view id) { return id == "options" || id == "pauseGame"; }

}  // namespace

void DialogScene::onCreate(sv::SceneParams& sceneParams) {
    const auto scene = getScene();
    const auto manager = scene ? scene->getSceneManager() : nullptr;
    backLayer_ = sv::Layer::create();
    backLayer_->setScene(scene);
    dialogLayer_ = sv::Layer::create();
    dialogLayer_->setScene(scene);
    dialogLayer_->setTouchEnabled(true);
    // The dim layer is added before the dialog layer. Both are recorded even without a manager, as
    // onDestroy walks the same list.
    for (const auto& layer : {backLayer_, dialogLayer_}) {
        if (manager) manager->addFrontLayer(layer);
        frontLayers_.push_back(layer);
    }
    // Must precede createDialog, whose sprites come from these sheets.
    kit::loadDialogAssets();

    auto* given = dynamic_cast<game::DialogParams*>(&sceneParams);
    if (given == nullptr) {
        // Opened without dialog parameters: the plain message, empty.
        auto params = std::make_shared<game::DialogParams>();
        if (auto dialog = createDialog(params)) dialogs_.push_back(dialog);
        return;
    }
    // Overwrites the caller's own record, so a value set there beforehand has no effect. The
    // dialog then works on a copy, and the titles and messages the builders write don't reach the
    // caller.
    given->showCloseButton = given->dialogId != "gameOver" && given->dialogId != "yesNo";
    if (auto dialog = createDialog(std::make_shared<game::DialogParams>(*given))) dialogs_.push_back(dialog);
}

void DialogScene::onDestroy() {
    while (!dialogs_.empty()) {
        const auto dialog = dialogs_.back();
        dialogs_.pop_back();
        destroyDialog(dialog);
    }
    // Walks a copy because destroyDialog erases from leaving_. The fade is stopped first so that
    // it no longer runs on a group being disposed.
    for (const auto& dialog : std::vector(leaving_)) {
        if (dialog->leaving) dialog->leaving->stop();
        destroyDialog(dialog);
    }
    leaving_.clear();
    const auto scene = getScene();
    if (const auto manager = scene ? scene->getSceneManager() : nullptr)
        for (const auto& layer : frontLayers_) manager->removeFrontLayer(layer);
    frontLayers_.clear();
    // Cleared only while it still names this scene, so the entry of a scene opened since is kept.
    if (game::globals().gameScenes.dialog.lock() == scene) game::globals().gameScenes.dialog.reset();
    kit::unloadDialogAssets();
}

bool DialogScene::hasCloseButton() const { return !dialogs_.empty() && dialogs_.back()->basicDialog.btnClose; }

void DialogScene::onCloseClick(const game::DialogParams& params) {
    // Also covers callers other than the button, such as the back key on a game-over dialog.
    if (!hasCloseButton()) return;
    // The record may go with its dialog.
    const auto callback = params.callback;
    // Read before anything closes, for the same reason as the callback. It takes effect only when
    // this is the last dialog on the stack.
    const bool resume = params.dialogId == "pauseGame";
    const auto self = shared_from_this();
    if (dialogs_.size() > 1) {
        const auto top = dialogs_.back();
        dialogs_.pop_back();
        popOutDialog(top);
    } else {
        if (resume)
            if (auto* handler = game::globals().gameHandler) handler->resumeGame();
        closeDialogScene();
    }
    if (callback) callback();
}

// Setting the layer is what shows a dialog: popInDialog hides a group by clearing it and
// popOutDialog sets it again.
std::shared_ptr<sv::Group> DialogScene::createDialogGroup() {
    auto group = sv::Group::create();
    group->setSize(dialogLayer_->getViewWidth(), dialogLayer_->getViewHeight());
    group->setLayer(dialogLayer_);
    return group;
}

DialogFrame DialogScene::createBasicDialog(const game::DialogParams& params, sv::Group& group, bool isSmallBoard) {
    const auto& c = dialogConstants();
    // Done once per scene, otherwise each stacked dialog would darken the background further. The
    // rectangle exceeds the view by 2 units each way, and the layer's colour makes it
    // half-transparent black.
    if (!didDimBg_) {
        didDimBg_ = true;
        auto dim = sv::Graphics::create();
        dim->setSize(backLayer_->getViewWidth() + 2, backLayer_->getViewHeight() + 2);
        dim->fillRect();
        dim->setLayer(backLayer_);
        backLayer_->setColor(0, 0, 0, 0.5);
    }
    DialogFrame frame;
    frame.board = kit::newSpriteFromSheet(isSmallBoard ? "board-1.png" : "board-2.png", kit::getDialogAssetId());
    frame.board->setLoc(0, 0);
    frame.textWidth = 0.8 * drawnWidth(*frame.board);
    group.addChild(frame.board);

    if (params.title) {
        auto title = newDialogLabel(*params.title, DIALOG_TITLE_FONT, c.DIALOG_TITLE_FONT_SIZE, DIALOG_TITLE_COLOR,
                                    0.75 * frame.board->getWidth(), 2 * c.DIALOG_TITLE_FONT_SIZE);
        if (isSmallBoard) {
            // Measured from the board's top edge: a board drawn 480 high puts the title at -240 +
            // 60 = -180 at full size.
            title->setLoc(c.DIALOG_TITLE_POS_X, -drawnHeight(*frame.board) / 2 + c.DIALOG_TITLE_TOP_GAP);
        } else {
            title->setLoc(c.DIALOG_LARGE_TITLE_POS_X, c.DIALOG_LARGE_TITLE_POS_Y);
        }
        frame.title = title;
        group.addChild(title);
    }

    if (params.showCloseButton) {
        auto image = kit::newSpriteFromSheet("close.png", kit::getDialogAssetId());
        auto pressed = kit::newSpriteFromSheet("close.png", kit::getDialogAssetId());
        // The pressed state is the same picture tinted green.
        pressed->setColor(0, 1, 0, 1);
        auto button = sv::Button2::create({{"layer", dialogLayer_}, {"image", image}, {"imagePressed", pressed}});
        button->expandTouchArea(1.8, 1.8);
        if (isSmallBoard) {
            button->setLoc(c.DIALOG_CLOSE_BTN_POS_X, c.DIALOG_CLOSE_BTN_POS_Y);
        } else {
            button->setLoc(c.DIALOG_LARGE_CLOSE_BTN_POS_X, c.DIALOG_LARGE_CLOSE_BTN_POS_Y);
        }
        // The dialog's own params, copied: the button must not keep the scene's handler alive.
        const std::weak_ptr<DialogScene> weak = weak_from_this();
        // The copy is taken now, so later changes to the dialog's params don't reach the close
        // button.
        const auto own = std::make_shared<game::DialogParams>(params);
        button->setOnClick([weak, own](sv::Event&) {
            if (const auto self = weak.lock()) self->onCloseClick(*own);
        });
        frame.btnClose = button;
        group.addChild(button);
    }
    return frame;
}

// Pass a pointer of your own, not the element inside leaving_: the erase below would change or
// remove what the reference points to while it is still in use.
void DialogScene::destroyDialog(const std::shared_ptr<Dialog>& dialog) {
    if (!dialog || dialog->destroyed) return;
    dialog->destroyed = true;
    std::erase(leaving_, dialog);
    if (savesSettings(dialog->id))
        if (auto* data = game::globals().gameData) data->saveConfig();
    if (dialog->group) dialog->group->dispose();
    auto& frame = dialog->basicDialog;
    kit::safeDestroy(frame.board);
    kit::safeDestroy(frame.title);
    if (frame.btnClose) frame.btnClose->destroy();
}

void DialogScene::popInDialog(const std::shared_ptr<Dialog>& dialog) {
    if (!dialog) return;
    // Has to come before the push, while back() is still the old dialog. The new dialog's group
    // was put on the layer when it was created.
    if (!dialogs_.empty() && dialogs_.back()->group) dialogs_.back()->group->setLayer(nullptr);
    dialogs_.push_back(dialog);
}

// Expects the dialog to be off dialogs_ already, because the last step shows whatever is then on
// top.
void DialogScene::popOutDialog(const std::shared_ptr<Dialog>& dialog) {
    if (!dialog) return;
    if (dialog->group) {
        auto colour = sv::Animation::create(dialog->group, kPopOutSeconds);
        colour->seekColor(0, 0, 0, 0).setVisible(false);
        auto scale = sv::Animation::create(dialog->group, kPopOutSeconds);
        scale->seekScl(0.5, 0.5, 1);
        auto both = sv::Animation::create();
        both->parallel({colour, scale});
        both->autoRelease();
        dialog->leaving = both;
        // Keeps the dialog alive during the fade. The completion handler holds it weakly, since
        // the dialog owns the animation and a strong pointer would close a cycle.
        leaving_.push_back(dialog);
        const std::weak_ptr<DialogScene> weak = weak_from_this();
        const std::weak_ptr<Dialog> weakDialog = dialog;
        both->play([weak, weakDialog](sv::Animation&, sv::AnimationContext&) {
            const auto self = weak.lock();
            const auto leaving = weakDialog.lock();
            if (self && leaving) self->destroyDialog(leaving);
        });
    } else {
        destroyDialog(dialog);
    }
    if (!dialogs_.empty() && dialogs_.back()->group) dialogs_.back()->group->setLayer(dialogLayer_);
}

// Does nothing without a scene manager. With no animation given, the params keep their default.
void DialogScene::closeDialogScene(std::optional<std::string> animation) {
    const auto scene = getScene();
    const auto manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager) return;
    auto params = std::make_shared<sv::SceneParams>();
    params->closingScene = scene;
    if (animation) params->animation = *animation;
    manager->closeScene(params);
}

// The callback is taken by value because it usually lives in the dialog's params, which closing
// may release.
void DialogScene::closeThenCall(std::function<void()> callback) {
    const auto self = shared_from_this();
    closeDialogScene();
    if (callback) callback();
}

// Every opening gets a new handler with empty stacks and the dim not yet drawn. It must be held by
// a shared_ptr for shared_from_this and weak_from_this to work.
void registerDialogScene() {
    sv::SceneFactory::registerHandler(std::string(kit::DIALOG_SCENE), [] { return std::make_shared<DialogScene>(); });
}

}  // namespace screens
