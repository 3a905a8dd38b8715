#include <string>
#include <vector>

#include "engine/text/TextBox.h"
#include "game/GameGlobals.h"
#include "kit/Utils.h"
#include "screens/ProfileLayout.h"
#include "screens/ScrollList.h"
#include "screens/dialog/DialogConstants.h"
#include "screens/dialog/DialogScene.h"
#include "sv/display/Graphics.h"
#include "sv/display/Group.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/display/Sprite.h"
#include "sv/display/TextLabel.h"
#include "sv/gui/Button2.h"
#include "sv/gui/Scroller.h"
#include "sv/gui/View.h"

namespace screens {
namespace {

constexpr double kIntroWidth = 0.8;
constexpr double kLogoWidth = 0.6;
constexpr double kPlateWidth = 0.84;
constexpr int kPlateLines = 2;  // the caption and the address
constexpr double kTitleClearance = 22;

const ProfileLayout<ListPlace>& creditsTable() {
    // Margins count from a layout box twice the list's size on the half-scale members.
    static const ProfileLayout<ListPlace> table{
        {{178, 160, 660, 480, 30, 30, 20, 0}, [](ListPlace& p) { p.top = p.bottom = 270; }},
        {{73, 48, 330, 232, 15, 15, 10, 0}, [](ListPlace& p) { p.top = p.bottom = 135; }},
        {{306, 136, 660, 480, 30, 30, 20, 0}, [](ListPlace& p) { p.top = p.bottom = 270; }},
        {{306, 176, 660, 480, 30, 30, 20, 0}, [](ListPlace& p) { p.top = p.bottom = 270; }},
        [](ListPlace& p) { p.x = 117; }};
    return table;
}

// The caption and the address are settings: shown as written, they cannot add markup of their own.
std::string linkText(const std::string& caption, const std::string& address) {
    return "<c:cccccc>" + engine::escapeMarkup(caption) + "</>\n<c:ffff00>" + engine::escapeMarkup(address) + "</>";
}

// The captions' grey and the addresses' yellow are light colours that the parchment would swallow:
// each link stands on a dark plate of its own under its caption and address. A label's box and a
// drawing's both centre on their location, so the plate takes the label's.
std::shared_ptr<sv::Graphics> linkPlate(const sv::TextLabel& label, double textWidth, double boxLines, double textSize) {
    const int lines = kPlateLines;
    const double pad = 0.2 * textSize;
    const double width = kPlateWidth * textWidth;
    const double height = lines * textSize + 2 * pad;
    auto plate = sv::Graphics::create();
    plate->setSize(width, height);
    plate->setPenColor(0.24, 0.15, 0.08, 0.82);
    plate->fillRoundRect(0, 0, width, height, 2 * pad, 2 * pad);
    const auto at = label.getLoc();
    // The label is top-aligned in its box: the plate moves up from the box's middle to its lines.
    plate->setLoc(at.x, at.y + ((lines - boxLines) / 2 + 0.3) * textSize);
    return plate;
}

}  // namespace

std::optional<ListPlace> creditsListPlace() { return creditsTable().pick(); }

EngineCredit engineCredit() {
    return {LINES_ENGINE_CREDIT_LOGO, LINES_ENGINE_CREDIT_NAME, LINES_ENGINE_CREDIT_URL, LINES_ENGINE_CREDIT_NOTICE};
}

std::shared_ptr<Dialog> DialogScene::createCreditsDialog(const std::shared_ptr<game::DialogParams>& params) {
    const auto& c = dialogConstants();
    const double textSize = c.DIALOG_TEXT_FONT_SIZE;
    params->title = "About Us";
    auto dialog = newDialog(params, false);
    const double textWidth = dialog->basicDialog.textWidth;
    // The title's letters reach below the top of the table's list window; the window starts
    // lower by as much, its bottom kept, so that scrolled text stops short of the title.
    ListPlace place = creditsListPlace().value_or(ListPlace{});
    place.y += kit::iPhoneAdjust(kTitleClearance);
    place.height -= kit::iPhoneAdjust(kTitleClearance);
    const auto scene = getScene();
    const auto& delegate = game::portOr(game::globals().appDelegate);

    std::vector<std::shared_ptr<sv::DisplayObject>> items;
    items.push_back(newDialogLabel(
        "Amberleaf are a small group of independant developers who enjoy making fun games.\n"
        "Feedback from our customers is very important and we'd love to hear from you, good or bad.",
        DIALOG_TEXT_FONT, textSize, DIALOG_TEXT_COLOR, kIntroWidth * textWidth, 7 * textSize, "center", "top"));

    const std::weak_ptr<DialogScene> weak = weak_from_this();
    const auto addLink = [&](const std::string& text, const std::string& opened, double lines) {
        auto label = newDialogLabel(text, DIALOG_TITLE_FONT, textSize, DIALOG_TITLE_COLOR, textWidth,
                                    lines * textSize, "center", "top");
        auto button = sv::Button2::create({{"image", label}});
        button->removeChild(label);
        button->addChild(linkPlate(*label, textWidth, lines, textSize));
        button->addChild(label);
        button->setOnClick([weak, opened](sv::Event&) {
            if (const auto self = weak.lock()) self->onCreditsUrlClick(opened);
        });
        creditsLinks_.push_back(button);
        items.push_back(button);
    };
    addLink(linkText("Our Website", delegate.amberleafUrl()), delegate.amberleafUrl(), 3);
    addLink(linkText("Find us on Facebook", delegate.fbUrl()), delegate.fbUrl(), 3);
    addLink(linkText("Follow us on Twitter", delegate.twitterUrl()), delegate.twitterUrl(), 3);
    addLink(linkText("Like " + delegate.name, delegate.getFBUrlText()), delegate.getFBUrl(), 3);

    items.push_back(newDialogLabel("Thanks for playing!", DIALOG_TEXT_FONT, textSize, DIALOG_TEXT_COLOR, textWidth,
                                   3 * textSize));

    const EngineCredit engine = engineCredit();
    auto logo = sv::Sprite::create(engine.logoFile);
    if (logo->getWidth() > 0) {
        const double scale = kLogoWidth * place.width / logo->getWidth();
        logo->setScl(scale, scale);
    }
    items.push_back(logo);
    addLink(linkText(engine.name, engine.address) + "\n" + engine::escapeMarkup(engine.notice), engine.address, 5);

    creditsView_ = newListView(scene, place);
    creditsList_ = fillListView(creditsView_, place, items);
    const auto& layer = creditsView_->layer();
    showInFront(scene, {layer}, true);
    frontLayers_.push_back(layer);
    return dialog;
}

// The dialog stays open behind the opened page, since nothing here closes the scene.
void DialogScene::onCreditsUrlClick(const std::string& address) {
    game::portOr(game::globals().gameAudio).playButtonSound();
    game::portOr(game::globals().appDelegate).openUrl(address);
}

}  // namespace screens
