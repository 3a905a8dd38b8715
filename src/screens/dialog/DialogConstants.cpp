/*
 * Holds the dialogs' measurements for the current device profile and builds the parts that
 * dialog-like screens share: labels, the dim, the close button and the slider geometry. The
 * measurements sit in one static object, filled by an explicit load or by the first read, and the
 * sliders take theirs from it on each call. The scene helpers reach the scene manager through the
 * scene and do nothing when either is missing.
 */
#include "screens/dialog/DialogConstants.h"

#include <cmath>

#include "kit/Datablocks.h"
#include "kit/TexturePacker.h"
#include "kit/Utils.h"
#include "sv/display/Graphics.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/gui/Button2.h"
#include "sv/manager/SceneManager.h"
#include "sv/display/Sprite.h"
#include "sv/display/TextLabel.h"

namespace screens {
namespace {

// Each literal is a full-size value that passes through the halving once: a text size of 24
// becomes 12 on the iPhone views. A value entered without it would keep its full size there.
DialogConstants makeConstants() {
    const auto a = [](double v) { return kit::iPhoneAdjust(v); };
    DialogConstants c{};
    c.DIALOG_TITLE_FONT_SIZE = a(40);
    c.DIALOG_TEXT_FONT_SIZE = a(24);
    c.DIALOG_MUSIC_SLIDER_POS_X = a(70);
    c.DIALOG_MUSIC_SLIDER_POS_Y = a(-50);
    c.DIALOG_SOUND_SLIDER_POS_X = a(70);
    c.DIALOG_SOUND_SLIDER_POS_Y = a(20);
    c.DIALOG_SLIDER_SLIDE_WIDTH = a(140);
    c.DIALOG_SLIDER_SLIDE_AREA_X = a(600);
    c.DIALOG_SLIDER_SLIDE_AREA_Y = a(50);
    // The places the board art leaves for the parts.
    c.DIALOG_TITLE_POS_X = a(0);
    c.DIALOG_TITLE_TOP_GAP = a(60);
    c.DIALOG_LARGE_TITLE_POS_X = a(0);
    // Inside the parchment's top edge, its letters just clear of the wood.
    c.DIALOG_LARGE_TITLE_POS_Y = a(-237);
    c.DIALOG_CLOSE_BTN_POS_X = a(260);
    c.DIALOG_CLOSE_BTN_POS_Y = a(-202);
    c.DIALOG_LARGE_CLOSE_BTN_POS_X = a(323);
    c.DIALOG_LARGE_CLOSE_BTN_POS_Y = a(-267);
    c.DIALOG_TEXT_POS_X = a(0);
    c.DIALOG_TEXT_POS_Y = a(-40);
    c.DIALOG_TEXT_SIZE_H = a(140);
    // The outer buttons stand 115 units either side of the middle one, and all three share one y.
    c.DIALOG_BTN_LEFT_POS_X = a(-115);
    c.DIALOG_BTN_MIDDLE_POS_X = a(0);
    c.DIALOG_BTN_RIGHT_POS_X = a(115);
    c.DIALOG_BTN_POS_Y = a(105);
    c.DIALOG_CHECKBOX_TEXT_SIZE_W = a(150);
    c.DIALOG_MUSIC_TEXT_POS_X = a(-125);
    // Copied from the slider so that the label stays on its row. The slider's value must be set
    // first, and it is already halved, so it must not be halved again.
    c.DIALOG_MUSIC_TEXT_POS_Y = c.DIALOG_MUSIC_SLIDER_POS_Y;
    c.DIALOG_SOUND_TEXT_POS_X = a(-125);
    c.DIALOG_SOUND_TEXT_POS_Y = c.DIALOG_SOUND_SLIDER_POS_Y;
    return c;
}

// Tells whether the constants have been computed, since the zeros they start with cannot be told
// from real values such as a title x of 0.
bool& loaded() {
    static bool value = false;
    return value;
}

DialogConstants& constants() {
    static DialogConstants value{};
    return value;
}

}  // namespace

void loadDialogConstants() {
    // Assigns into the same object, so references handed out earlier stay valid and show the new
    // values. Values already copied from it, such as a SliderGeometry, do not change.
    constants() = makeConstants();
    loaded() = true;
}

const DialogConstants& dialogConstants() {
    // Only the first read computes; after a later change of profile the old values stay until
    // loadDialogConstants is called again.
    if (!loaded()) loadDialogConstants();
    return constants();
}

std::shared_ptr<sv::TextLabel> newDialogLabel(const std::string& text, std::string_view font, double size,
                                              const engine::Color& color, double width, double height,
                                              std::string_view horizontalAlign, std::string_view verticalAlign) {
    auto label = sv::TextLabel::create();
    label->setFont(font);
    label->setTextSize(size);
    label->setSize(width, height);
    label->setAlign(horizontalAlign, verticalAlign);
    label->setColor(color.r, color.g, color.b, color.a);
    label->setText(text);
    label->fixScale();
    return label;
}

void dimBelow(const std::shared_ptr<sv::Layer>& layer) {
    auto dim = sv::Graphics::create();
    // The 2 extra units are one for each side.
    dim->setSize(layer->getViewWidth() + 2, layer->getViewHeight() + 2);
    dim->fillRect();
    dim->setLayer(layer);
    // The colour and the half opacity are set on the layer, not on the rectangle.
    layer->setColor(0, 0, 0, 0.5);
}

void showInFront(const std::shared_ptr<sv::Scene>& scene, const std::vector<std::shared_ptr<sv::Layer>>& layers,
                 bool show) {
    const auto manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager) return;
    for (const auto& layer : layers) {
        if (show) {
            manager->addFrontLayer(layer);
        } else {
            manager->removeFrontLayer(layer);
        }
    }
}

void closeModalScene(const std::shared_ptr<sv::Scene>& scene, std::optional<std::string> animation) {
    const auto manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager) return;
    auto params = std::make_shared<sv::SceneParams>();
    params->closingScene = scene;
    // Without a name the field keeps the default that SceneParams gives it.
    if (animation) params->animation = *animation;
    manager->closeScene(params);
}

std::shared_ptr<sv::Button2> newCloseButton(const std::shared_ptr<sv::Layer>& layer, double x, double y,
                                            bool marked) {
    // Two sprites of the same frame, because the tint below must reach only the pressed one; a
    // shared sprite would be green at rest too.
    auto image = kit::newSpriteFromSheet("close.png", kit::getDialogAssetId());
    auto pressed = kit::newSpriteFromSheet("close.png", kit::getDialogAssetId());
    if (marked) pressed->setColor(0, 1, 0, 1);
    auto button = sv::Button2::create({{"layer", layer}, {"image", image}, {"imagePressed", pressed}});
    if (marked) button->expandTouchArea(1.8, 1.8);
    button->setLoc(x, y);
    return button;
}

double drawnWidth(const sv::DisplayObject& object) {
    const auto* sprite = dynamic_cast<const sv::Sprite*>(&object);
    // Only sprites are measured; an object of another type counts as 0 wide.
    return sprite ? std::abs(sprite->getWidth() * sprite->getScl().x) : 0;
}

double drawnHeight(const sv::DisplayObject& object) {
    const auto* sprite = dynamic_cast<const sv::Sprite*>(&object);
    // The absolute value matters here because an atlas frame's height is negative: -80 at scale
    // 0.5 gives 40.
    return sprite ? std::abs(sprite->getHeight() * sprite->getScl().y) : 0;
}

SliderGeometry musicSlider() {
    const auto& c = dialogConstants();
    // At full size S = 70 and W = 140, so the knob runs from -3 to 132 and the volume ends at
    // 135/140, about 0.96. Halved, S = 35 and W = 70 give -3 to 62 and 65/70, about 0.93.
    return {c.DIALOG_MUSIC_SLIDER_POS_X, c.DIALOG_SLIDER_SLIDE_WIDTH};
}

SliderGeometry soundSlider() {
    const auto& c = dialogConstants();
    // The same centre and width as the music slider at present; the two differ only in y, which
    // the geometry does not carry.
    return {c.DIALOG_SOUND_SLIDER_POS_X, c.DIALOG_SLIDER_SLIDE_WIDTH};
}

}  // namespace screens
