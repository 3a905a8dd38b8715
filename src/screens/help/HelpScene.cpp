/*
 * Builds the help page as a stack: a back layer that dims what lies below, a view with the board
 * picture, a view with the scrolling list, and a top layer that takes the touches of the close
 * button. The list's items are made from the rules in force when the page opens and sized from the
 * layout row of the current screen profile. Closing goes through one method that shuts the scene
 * and then runs the opener's callback; destruction takes the stack down and gives the dialog
 * assets back.
 */
#include "screens/help/HelpScene.h"

#include "game/GameGlobals.h"
#include "game/rules/LinesEngine.h"
#include "kit/Datablocks.h"
#include "kit/SceneNames.h"
#include "kit/TexturePacker.h"
#include "kit/Utils.h"
#include "screens/ProfileLayout.h"
#include "screens/dialog/DialogConstants.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/display/Sprite.h"
#include "sv/display/TextLabel.h"
#include "sv/factory/SceneFactory.h"
#include "sv/gui/Button2.h"
#include "sv/gui/Scroller.h"
#include "sv/gui/View.h"
#include "sv/manager/SceneManager.h"

namespace screens {
namespace {

constexpr double kBoardScale = 1.17;
constexpr double kPictureScale = 0.8;
// In title font sizes: a title of size 40 gets a box 64 high.
constexpr double kTitleBoxHeight = 1.6;
// Share of the list's width that a label takes: 540 of 600.
constexpr double kItemWidth = 0.9;

const ProfileLayout<HelpLayout>& helpTable() {
    static const ProfileLayout<HelpLayout> table{
        {{40, 28, {220, 145, 600, 520, 0, 0, 20, 20}, 344, -296},
         [](HelpLayout& r) { r.list.top = r.list.bottom = 200; }},
        {{22, 14, {100, 40, 300, 260, 0, 0, 10, 10}, 172, -148},
         [](HelpLayout& r) { r.list.top = r.list.bottom = 100; }},
        {{44, 34, {360, 120, 600, 520, 0, 0, 20, 20}, 344, -296},
         [](HelpLayout& r) { r.list.top = r.list.bottom = 200; }},
        {{44, 34, {360, 160, 600, 520, 0, 0, 20, 20}, 344, -296},
         [](HelpLayout& r) { r.list.top = r.list.bottom = 200; }},
        [](HelpLayout& r) { r.list.x = 145; }};
    return table;
}

// While the globals hold no engine, the one from linesEngine() answers, so the page can be built
// either way.
game::LE& rules() { return game::globals().linesEngine ? *game::globals().linesEngine : game::linesEngine(); }

}  // namespace

std::optional<HelpLayout> helpLayout() { return helpTable().pick(); }

void HelpScene::onCreate(sv::SceneParams& params) {
    const auto scene = getScene();
    const auto* given = dynamic_cast<game::HelpSceneParams*>(&params);
    // The params are copied, and an empty set stands in for any other kind, so params_ is never
    // null once the page is created.
    params_ = given ? std::make_shared<game::HelpSceneParams>(*given) : std::make_shared<game::HelpSceneParams>();
    // A view of no profile group gets a row of zeros.
    layout_ = helpLayout().value_or(HelpLayout{});
    kit::loadDialogAssets();

    backLayer_ = sv::Layer::create();
    backLayer_->setScene(scene);
    dimBelow(backLayer_);
    frontLayers_.push_back(backLayer_);

    bgView_ = sv::View::create();
    bgView_->setScene(scene);
    board_ = kit::newSpriteFromSheet("board-2.png", kit::getDialogAssetId());
    // The factor multiplies the scale the sprite came with instead of replacing it.
    const auto scl = board_->getScl();
    board_->setScl(scl.x * kBoardScale, scl.y * kBoardScale);
    board_->setLoc(0, 0);
    bgView_->addChild(board_);

    listView_ = newListView(scene, layout_.list);
    items_ = createHelpChildren();
    list_ = fillListView(listView_, layout_.list, items_);

    topLayer_ = sv::Layer::create();
    topLayer_->setScene(scene);
    topLayer_->setTouchEnabled(true);
    btnClose_ = newCloseButton(topLayer_, layout_.HELP_CLOSE_BTN_POS_X, layout_.HELP_CLOSE_BTN_POS_Y, false);
    // The scene owns the button, so a shared pointer in the click handler would keep both alive
    // for good.
    const std::weak_ptr<HelpScene> weak = weak_from_this();
    btnClose_->setOnClick([weak](sv::Event&) {
        if (const auto self = weak.lock()) self->onCloseClick(self->params_.get());
    });

    // The order runs from the dimming layer up to the close button's; onDestroy passes the same
    // list to take them back.
    for (const auto& layer : {bgView_->layer(), listView_->layer(), topLayer_}) frontLayers_.push_back(layer);
    showInFront(scene, frontLayers_, true);
}

std::vector<std::shared_ptr<sv::DisplayObject>> HelpScene::createHelpChildren() {
    // One test picks both the number and the picture, so the text and the image cannot disagree.
    const bool five = rules().isClear5();
    const std::string count = five ? "5" : "4";
    pictureFrame_ = five ? "match-5.png" : "match-4.png";
    auto picture = kit::newSpriteFromSheet(pictureFrame_, kit::getDialogAssetId());
    const auto scl = picture->getScl();
    picture->setScl(scl.x * kPictureScale, scl.y * kPictureScale);

    std::vector<std::shared_ptr<sv::DisplayObject>> items;
    insertItemHelpChildren(items, picture, "Game Play",
                           "Line up " + count + " pieces or more of the same type to remove them. " +
                               "Lines can be horizontal, vertical or diagonal." +
                               "\n\nTry to keep the board from filling with pieces as long as possible.",
                           7);
    insertItemHelpChildren(items, nullptr, "Control", "Drag the piece to new position and let go...", 7);
    insertItemHelpChildren(items, nullptr, "Power-ups", "Double tap to activate.", 6);
    insertItemHelpChildren(items, nullptr, "Classic mode", "Original Lines style game play.", 6);
    insertItemHelpChildren(items, nullptr, "Arcade mode",
                           "This mode has special pieces and power ups that will help you complete the game.", 6);
    return items;
}

void HelpScene::insertItemHelpChildren(std::vector<std::shared_ptr<sv::DisplayObject>>& items,
                                       const std::shared_ptr<sv::DisplayObject>& icon, const std::string& title,
                                       const std::string& text, int lines) const {
    const double width = kItemWidth * layout_.list.width;
    const double titleSize = layout_.HELP_TITLE_FONT_SIZE, textSize = layout_.HELP_TEXT_FONT_SIZE;
    // The order of the pushes is the order on the page: title, picture if there is one, then text.
    items.push_back(newDialogLabel(title, DIALOG_TITLE_FONT, titleSize, DIALOG_TITLE_COLOR, width,
                                   kTitleBoxHeight * titleSize, "center", "top"));
    if (icon) items.push_back(icon);
    // Seven lines at text size 28 start as a box 196 high, which fitHeight then adjusts.
    auto label = newDialogLabel(text, DIALOG_TEXT_FONT, textSize, DIALOG_TEXT_COLOR, width, lines * textSize, "left",
                                "top");
    label->fitHeight();
    items.push_back(label);
}

void HelpScene::onCloseClick(const game::HelpSceneParams* params) {
    // Closing may drop the last outside reference to this handler, so `self` holds it until the
    // callback has returned. The callback is copied out first for the same reason: it no longer
    // depends on the params when it runs.
    const auto self = shared_from_this();
    const auto callback = params ? params->onCloseCallback : nullptr;
    closeModalScene(getScene());
    if (callback) callback();
}

// The tests let parts that were never made be skipped.
void HelpScene::onDestroy() {
    if (board_) board_->setLayer(nullptr);
    if (btnClose_) btnClose_->destroy();
    // The scroller goes before the view whose items it scrolls.
    if (list_) list_->dispose();
    const auto scene = getScene();
    // Needs the layer list still filled and the views not yet disposed, so it comes before both
    // steps below.
    showInFront(scene, frontLayers_, false);
    frontLayers_.clear();
    if (listView_) listView_->dispose();
    if (bgView_) bgView_->dispose();
    // Cleared only while it still names this scene, so a help page opened since keeps its entry.
    if (game::globals().gameScenes.help.lock() == scene) game::globals().gameScenes.help.reset();
    kit::unloadDialogAssets();
}

void registerHelpScene() {
    sv::SceneFactory::registerHandler(std::string(kit::HELP_SCENE), [] { return std::make_shared<HelpScene>(); });
}

}  // namespace screens
