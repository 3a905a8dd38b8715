/*
 * Builds the modal reward screen, keeps its list of offers current and takes it down again.
 * onCreate loads the dialog assets, stacks a dimmed back layer, the board, the list and a top
 * layer for the close button, and calls refresh for the first list. A click on an offer passes
 * through onRewardClick to the reward helper and starts a timer that ends in refresh, so the list
 * follows what the helper then reports. Click handlers and timers hold weak pointers to the screen
 * and do nothing once it has gone.
 */
#include "screens/reward/RewardScene.h"

#include "game/GameGlobals.h"
#include "game/GameSceneParams.h"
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

// Relative to the intro's font size: 24 gives a thank-you line of 33.6, and 12 gives 16.8.
constexpr double kThanksScale = 1.4;
// The share of the list's width that both texts may fill: a list 780 wide leaves them 702.
constexpr double kTextWidth = 0.9;
// The table's intro reaches into the board's top border: it is placed lower by as much, which
// still leaves it above the list.
constexpr double kIntroDrop = 7;

// The numbers are positional and follow the field order of RewardLayout. Nearly all are doubles,
// so reordering those fields would still compile and quietly move parts of the screen. The table
// is built once, on the first call.
const ProfileLayout<RewardLayout>& rewardTable() {
    static const ProfileLayout<RewardLayout> table{
        {{24, 10, -250, 0, 292, {120, 195, 780, 445, 0, 0, 20, 20}, 295, -305},
         [](RewardLayout& r) { r.list.top = 100; }},
        {{12, 5, -125, 0, 146, {50, 65, 390, 220, 0, 0, 10, 10}, 148, -150},
         [](RewardLayout& r) { r.list.top = 80; }},
        {{24, 10, -250, 0, 292, {248, 171, 780, 445, 0, 0, 20, 20}, 295, -305},
         [](RewardLayout& r) { r.list.top = 100; }},
        {{24, 10, -250, 0, 292, {248, 211, 780, 445, 0, 0, 20, 20}, 295, -305},
         [](RewardLayout& r) { r.list.top = 100; }},
        [](RewardLayout& r) { r.list.x = 94; }};
    return table;
}

// A text of the screen: centred and top-aligned, grown to fit, centred on its place.
std::shared_ptr<sv::TextLabel> newRewardText(const std::string& text, double size, double width, double x,
                                             double y) {
    // The font size also serves as the starting height, one line, and fitHeight then makes room
    // for the rest before the label is placed.
    auto label = newDialogLabel(text, DIALOG_TEXT_FONT, size, DIALOG_TITLE_COLOR, width, size, "center", "top");
    label->fitHeight();
    label->setLoc(x, y);
    return label;
}

// Makes a new sprite at each call, so tinting one button state leaves the others alone. Without a
// tint the picture keeps its own colours.
std::shared_ptr<sv::Sprite> offerImage(const game::RewardOffer& offer, std::optional<engine::Color> tint) {
    auto image = kit::newSpriteFromSheet(offer.imgFile, kit::getDialogAssetId());
    if (tint) image->setColor(tint->r, tint->g, tint->b, tint->a);
    return image;
}

}  // namespace

std::optional<RewardLayout> rewardLayout() { return rewardTable().pick(); }

void RewardScene::onCreate(sv::SceneParams& params) {
    const auto scene = getScene();
    // With no layout for the view, a default one stands in, whose own positions and font size are
    // zero.
    layout_ = rewardLayout().value_or(RewardLayout{});
    // Must come before the first sprite is made from the dialog sheet; onDestroy ends with the
    // matching unload.
    kit::loadDialogAssets();

    backLayer_ = sv::Layer::create();
    backLayer_->setScene(scene);
    dimBelow(backLayer_);

    bgView_ = sv::View::create();
    bgView_->setScene(scene);
    board_ = kit::newSpriteFromSheet("board-2.png", kit::getDialogAssetId());
    // Multiplies the scale the sprite already has instead of replacing it, so a y scale of 0.5
    // becomes 0.6.
    const auto scl = board_->getScl();
    board_->setScl(scl.x * REWARD_BOARD_SCALE_X, scl.y * REWARD_BOARD_SCALE_Y);
    board_->setLoc(0, 0);
    bgView_->addChild(board_);
    const double size = layout_.REWARD_TEXT_FONT_SIZE;
    const double width = kTextWidth * layout_.list.width;
    const std::string name = game::portOr(game::globals().appDelegate).name;
    intro_ = newRewardText("Enjoying " + name +
                               "  by Amberleaf?\nIf you are, then we'd be really pleased\nif you could support us by "
                               "clicking on these\nbuttons.",
                           size, width, layout_.REWARD_INTRO_POS_X,
                           layout_.REWARD_INTRO_POS_Y + kit::iPhoneAdjust(kIntroDrop));
    bgView_->addChild(intro_);
    thanks_ = newRewardText("Thank You!", kThanksScale * size, width, layout_.REWARD_THANKS_POS_X,
                            layout_.REWARD_THANKS_POS_Y);
    bgView_->addChild(thanks_);

    listView_ = newListView(scene, layout_.list);
    // Parameters of another type make the cast yield null, and refresh then asks the reward
    // helper. A given list is used as it is, even when empty.
    const auto* given = dynamic_cast<game::RewardSceneParams*>(&params);
    refresh(given ? &given->rewards : nullptr);

    topLayer_ = sv::Layer::create();
    topLayer_->setScene(scene);
    topLayer_->setTouchEnabled(true);
    // Kept as a member because onDestroy hands the same layers back to showInFront.
    frontLayers_ = {backLayer_, bgView_->layer(), listView_->layer(), topLayer_};
    showInFront(scene, frontLayers_, true);
    btnClose_ = newCloseButton(topLayer_, layout_.REWARD_CLOSE_BTN_POS_X, layout_.REWARD_CLOSE_BTN_POS_Y, true);
    // The screen owns the button and the button owns this handler, so a strong pointer here would
    // close a cycle and neither would be freed.
    const std::weak_ptr<RewardScene> weak = weak_from_this();
    btnClose_->setOnClick([weak](sv::Event&) {
        if (const auto self = weak.lock()) self->onCloseClick();
    });
}

// Replaces the whole list instead of patching it: the old scroller is disposed of before the new
// one is filled, and the first call simply finds none.
void RewardScene::refresh(const std::vector<game::RewardOffer>* rewards) {
    buttons_.clear();
    if (list_) list_->dispose();
    list_.reset();
    offers_ = rewards ? *rewards : game::portOr(game::globals().rewardHelper).getAvailableRewards();

    std::vector<std::shared_ptr<sv::DisplayObject>> items;
    const std::weak_ptr<RewardScene> weak = weak_from_this();
    for (const auto& offer : offers_) {
        auto button = sv::Button2::create({{"image", offerImage(offer, std::nullopt)},
                                           {"imagePressed", offerImage(offer, engine::Color{1, 0, 0, 1})},
                                           {"imageDisabled", offerImage(offer, engine::Color{0.3f, 0.3f, 0.3f, 1})}});
        // An offer that is not enabled still gets its place in the list, but cannot be clicked.
        if (!offer.enable) button->disable();
        const std::weak_ptr<sv::Button2> weakButton = button;
        // The offer is captured by value because the next refresh overwrites offers_. The button
        // is captured weakly, since it would otherwise own itself through its handler.
        button->setOnClick([weak, weakButton, offer](sv::Event&) {
            const auto self = weak.lock();
            const auto clicked = weakButton.lock();
            if (self && clicked) self->onRewardClick(clicked, offer);
        });
        buttons_.push_back(button);
        items.push_back(button);
    }
    list_ = fillListView(listView_, layout_.list, items);
    list_->fadeScrollBars();
}

void RewardScene::onRewardClick(const std::shared_ptr<sv::Button2>& button, const game::RewardOffer& offer) {
    // Disabled before the offer is taken, so a second tap cannot take it again while the rebuild
    // is pending.
    if (button) button->disable(true);
    const bool succeeded = game::portOr(game::globals().rewardHelper).takeReward(offer);
    const std::weak_ptr<RewardScene> weak = weak_from_this();
    // Drops the timers that have already run, so the vector holds pending ones. Several may wait
    // together: a success at 0 s and a failure on another offer at 0.5 s rebuild the list at 2 s
    // and 1.5 s.
    std::erase_if(refreshTimers_, [](const kit::KVNTimer::Record& r) { return !r || !r->isArmed(); });
    refreshTimers_.push_back(
        kit::KVNTimer::startTimer(succeeded ? REFRESH_AFTER_SUCCESS : REFRESH_AFTER_FAILURE, [weak] {
            if (const auto self = weak.lock()) self->refresh();
        }));
}

void RewardScene::onCloseClick() {
    // Closing may release the scene's hold on this handler, so this pointer keeps it alive until
    // the function returns.
    const auto self = shared_from_this();
    for (const auto& timer : refreshTimers_) kit::KVNTimer::cancelTimer(timer);
    refreshTimers_.clear();
    closeModalScene(getScene());
    // The menu's onRewardClosed does nothing.
}

// Cancels the timers here too, since the scene may end without a click on the close button. After
// onCloseClick the vector is already empty.
void RewardScene::onDestroy() {
    for (const auto& timer : refreshTimers_) kit::KVNTimer::cancelTimer(timer);
    refreshTimers_.clear();
    kit::safeDestroy(board_);
    kit::safeDestroy(thanks_);
    buttons_.clear();
    if (list_) list_->dispose();
    if (btnClose_) btnClose_->destroy();
    const auto scene = getScene();
    // Has to run before the layers are disposed of below, as it still works on them.
    showInFront(scene, frontLayers_, false);
    frontLayers_.clear();
    if (topLayer_) topLayer_->dispose();
    if (listView_) listView_->dispose();
    if (bgView_) bgView_->dispose();
    if (backLayer_) backLayer_->dispose();
    // Clears the shared entry only while it still names this scene, so an entry that already
    // belongs to another opening survives.
    if (game::globals().gameScenes.reward.lock() == scene) game::globals().gameScenes.reward.reset();
    kit::unloadDialogAssets();
}

void registerRewardScene() {
    // Must be make_shared: weak_from_this and shared_from_this work only on an object owned by a
    // shared_ptr.
    sv::SceneFactory::registerHandler(std::string(kit::REWARD_SCENE), [] { return std::make_shared<RewardScene>(); });
}

}  // namespace screens
