/*
 * Holds one shared set of dialog measurements, scaled for the device profile, and the helpers that
 * turn them into labels, drawn sizes and slider ranges. Readers go through dialogConstants(),
 * which fills the set on first use; loadDialogConstants() refills the same object, so references
 * already handed out see the new values.
 */
#include "screens/dialog/DialogConstants.h"

#include <cmath>

#include "kit/Utils.h"
#include "sv/display/Sprite.h"
#include "sv/display/TextLabel.h"

namespace screens {
namespace {

// Each literal goes through the profile adjustment once: the title size 40 becomes 20 on a halved
// profile. A field added to the struct but not assigned here reads as 0.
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
    c.DIALOG_LARGE_TITLE_POS_Y = a(-230);
    c.DIALOG_CLOSE_BTN_POS_X = a(260);
    c.DIALOG_CLOSE_BTN_POS_Y = a(-202);
    c.DIALOG_LARGE_CLOSE_BTN_POS_X = a(323);
    c.DIALOG_LARGE_CLOSE_BTN_POS_Y = a(-267);
    c.DIALOG_TEXT_POS_X = a(0);
    c.DIALOG_TEXT_POS_Y = a(-40);
    c.DIALOG_TEXT_SIZE_H = a(140);
    c.DIALOG_BTN_LEFT_POS_X = a(-115);
    c.DIALOG_BTN_MIDDLE_POS_X = a(0);
    c.DIALOG_BTN_RIGHT_POS_X = a(115);
    c.DIALOG_BTN_POS_Y = a(105);
    c.DIALOG_CHECKBOX_TEXT_SIZE_W = a(150);
    c.DIALOG_MUSIC_TEXT_POS_X = a(-125);
    // Copied after the slider's own value is set and already adjusted; a second pass through a()
    // would turn -50 into -12.5 instead of -25.
    c.DIALOG_MUSIC_TEXT_POS_Y = c.DIALOG_MUSIC_SLIDER_POS_Y;
    c.DIALOG_SOUND_TEXT_POS_X = a(-125);
    c.DIALOG_SOUND_TEXT_POS_Y = c.DIALOG_SOUND_SLIDER_POS_Y;
    return c;
}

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
    constants() = makeConstants();
    loaded() = true;
}

const DialogConstants& dialogConstants() {
    if (!loaded()) loadDialogConstants();
    return constants();
}

// The label belongs to no group yet and has no location set; the caller does both.
std::shared_ptr<sv::TextLabel> newDialogLabel(const std::string& text, std::string_view font, double size,
                                              const engine::Color& color, double width, double height,
                                              std::string_view horizontalAlign) {
    auto label = sv::TextLabel::create();
    label->setFont(font);
    label->setTextSize(size);
    label->setSize(width, height);
    label->setAlign(horizontalAlign, "center");
    label->setColor(color.r, color.g, color.b, color.a);
    label->setText(text);
    label->fixScale();
    return label;
}

// Anything other than a sprite measures 0. The absolute value covers mirrored scales and negative
// frame sizes.
double drawnWidth(const sv::DisplayObject& object) {
    const auto* sprite = dynamic_cast<const sv::Sprite*>(&object);
    return sprite ? std::abs(sprite->getWidth() * sprite->getScl().x) : 0;
}

double drawnHeight(const sv::DisplayObject& object) {
    const auto* sprite = dynamic_cast<const sv::Sprite*>(&object);
    return sprite ? std::abs(sprite->getHeight() * sprite->getScl().y) : 0;
}

// With the full-size values, S = 70 and W = 140, the knob runs from -3 to 132, so the highest
// volume is 135 / 140, about 0.96. The result is a copy and doesn't follow a later reload of the
// constants.
SliderGeometry musicSlider() {
    const auto& c = dialogConstants();
    return {c.DIALOG_MUSIC_SLIDER_POS_X, c.DIALOG_SLIDER_SLIDE_WIDTH};
}

SliderGeometry soundSlider() {
    const auto& c = dialogConstants();
    return {c.DIALOG_SOUND_SLIDER_POS_X, c.DIALOG_SLIDER_SLIDE_WIDTH};
}

}  // namespace screens
