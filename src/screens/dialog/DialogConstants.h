#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

// The look the dialog scene shares with the screens built like it (help, reward): fonts, text
// sizes and colours, the volume labels and the places of a dialog's parts, in world units from
// the centre of the view, y down. The values are written for the 1024x768-class worlds and are
// halved on the iPhone-size profiles when the constants are loaded.
namespace sv {
class Button2;
class DisplayObject;
class Layer;
class Scene;
class TextLabel;
}  // namespace sv

namespace screens {

inline constexpr std::string_view DIALOG_TITLE_FONT = "fonts/[z] Arista.ttf";
inline constexpr std::string_view DIALOG_TEXT_FONT = "fonts/[z] Arista.ttf";
inline constexpr std::string_view MUSIC_OPTION_TEXT = "Music";
inline constexpr std::string_view SOUND_OPTION_TEXT = "Sounds";
inline constexpr engine::Color DIALOG_TITLE_COLOR{0.184f, 0.420f, 0.122f, 1};
inline constexpr engine::Color DIALOG_TEXT_COLOR{0.247f, 0.478f, 0.165f, 1};

struct DialogConstants {
    double DIALOG_TITLE_FONT_SIZE;
    double DIALOG_TEXT_FONT_SIZE;

    double DIALOG_MUSIC_SLIDER_POS_X, DIALOG_MUSIC_SLIDER_POS_Y;
    double DIALOG_SOUND_SLIDER_POS_X, DIALOG_SOUND_SLIDER_POS_Y;
    double DIALOG_SLIDER_SLIDE_WIDTH;
    double DIALOG_SLIDER_SLIDE_AREA_X, DIALOG_SLIDER_SLIDE_AREA_Y;

    double DIALOG_TITLE_POS_X;
    // Below the small board's top edge.
    double DIALOG_TITLE_TOP_GAP;
    double DIALOG_LARGE_TITLE_POS_X, DIALOG_LARGE_TITLE_POS_Y;
    double DIALOG_CLOSE_BTN_POS_X, DIALOG_CLOSE_BTN_POS_Y;
    double DIALOG_LARGE_CLOSE_BTN_POS_X, DIALOG_LARGE_CLOSE_BTN_POS_Y;
    double DIALOG_TEXT_POS_X, DIALOG_TEXT_POS_Y, DIALOG_TEXT_SIZE_H;
    double DIALOG_BTN_LEFT_POS_X, DIALOG_BTN_MIDDLE_POS_X, DIALOG_BTN_RIGHT_POS_X, DIALOG_BTN_POS_Y;
    double DIALOG_MUSIC_TEXT_POS_X, DIALOG_MUSIC_TEXT_POS_Y;
    double DIALOG_SOUND_TEXT_POS_X, DIALOG_SOUND_TEXT_POS_Y;
    double DIALOG_CHECKBOX_TEXT_SIZE_W;
};

// Computes the constants for the device profile of this moment; start-up calls it once the
// profile is known. Until then the first use loads them.
void loadDialogConstants();
const DialogConstants& dialogConstants();

// A volume slider: its bar centred at x = S with a scale W long. The knob runs from
// L = S - 3 - W/2 to R = S - 8 + W/2 (the 3 and the 8 are never halved), so no knob position
// gives a volume of 1.
struct SliderGeometry {
    double centre;  // S
    double width;   // W

    double left() const { return centre - 3 - width / 2; }
    double right() const { return centre - 8 + width / 2; }
    double clampKnob(double x) const { return x < left() ? left() : (x > right() ? right() : x); }
    // The volume of the knob placed at the requested x.
    double volumeAt(double x) const { return (clampKnob(x) - left()) / width; }
    // Where a stored volume shows the knob; the volume itself is left as it is.
    double knobFor(double volume) const { return clampKnob(left() + volume * width); }
};

// A text of the dialogs' look: a box of the given size centred on its location, the text laid
// out crisply on the half-scale profiles.
std::shared_ptr<sv::TextLabel> newDialogLabel(const std::string& text, std::string_view font, double size,
                                              const engine::Color& color, double width, double height,
                                              std::string_view horizontalAlign = "center",
                                              std::string_view verticalAlign = "center");

// The dim of a modal screen: a black rectangle one unit larger than the view each way on the
// layer, which draws it at half opacity, so everything below shows at half brightness.
void dimBelow(const std::shared_ptr<sv::Layer>& layer);

// A modal screen's layers join the scene manager's front layers when it is made and leave them
// when it is destroyed.
void showInFront(const std::shared_ptr<sv::Scene>& scene, const std::vector<std::shared_ptr<sv::Layer>>& layers,
                 bool show);
// Closes the modal screen's own scene, at once or with the named transition.
void closeModalScene(const std::shared_ptr<sv::Scene>& scene, std::optional<std::string> animation = std::nullopt);

// The close button "close.png" on the layer at (x, y). `marked` gives it the dialogs' look: the
// pressed image tinted green and a touch area 1.8 times larger each way.
std::shared_ptr<sv::Button2> newCloseButton(const std::shared_ptr<sv::Layer>& layer, double x, double y,
                                            bool marked);

// The size an object is drawn at, in world units (an atlas frame's height is negative, y up).
double drawnWidth(const sv::DisplayObject& object);
double drawnHeight(const sv::DisplayObject& object);

SliderGeometry musicSlider();
SliderGeometry soundSlider();

}  // namespace screens
