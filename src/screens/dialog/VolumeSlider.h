#pragma once

#include <memory>

#include "screens/dialog/DialogConstants.h"

namespace sv {
class Group;
class Layer;
class Sprite;
class TextLabel;
class TouchEvent;
}  // namespace sv

namespace screens {

// One volume slider of the options and pause dialogs: a label, a bar and a knob that the finger
// drags within a band around it. Moving the knob stores the volume in the settings and hands it
// to the mixer at once; nothing is saved here.
struct VolumeSlider {
    enum class Kind { Music, Sound };

    // Made in `group` at the slider's row, the knob placed from the stored volume.
    static std::shared_ptr<VolumeSlider> create(Kind kind, sv::Group& group);

    // The knob at the place of a volume; the stored volume is left as it is.
    void placeKnobByValue(double volume);
    // The knob at x (held to the slider's ends), and its volume applied.
    void updateVolumeByPos(double x);
    // Whether a world point lies in the band around the knob, bounds included.
    bool inBand(double x, double y) const;
    double storedVolume() const;

    void onVolumeBarTouchDown(const sv::TouchEvent& e);
    void onKnobTouchDown(const sv::TouchEvent& e);
    void onKnobTouchUp(const sv::TouchEvent& e);
    void onKnobTouchMove(const sv::TouchEvent& e);

    Kind kind = Kind::Music;
    SliderGeometry geometry{};
    double rowY = 0;
    std::shared_ptr<sv::TextLabel> label;
    std::shared_ptr<sv::Sprite> bar, knob;
    bool dragging = false;
};

}  // namespace screens
