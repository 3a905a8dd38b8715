/*
 * Builds one volume slider and turns touches on its bar and knob into a volume. create() places
 * the parts and wires the listeners. A touch that passes the band test goes through
 * updateVolumeByPos(), which moves the knob, writes the settings and sets the mixer in one go. The
 * dragging flag links the knob handlers: moves count only between a touch-down on the knob and its
 * release, or until the finger leaves the band. The caller has to keep the returned pointer,
 * because the listeners hold the slider weakly.
 */
#include "screens/dialog/VolumeSlider.h"

#include <cmath>

#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "kit/Datablocks.h"
#include "kit/KvnAudio.h"
#include "kit/TexturePacker.h"
#include "sv/display/Group.h"
#include "sv/display/Sprite.h"
#include "sv/display/TextLabel.h"
#include "sv/display/TouchProcessor.h"

namespace screens {
namespace {

// The slider owns its sprites, so a listener holding it strongly would form a cycle and neither
// would be freed. Events that arrive after the slider has gone, or that are not touch events, are
// ignored.
template <class Handler>
void listen(sv::Sprite& sprite, std::string_view type, const std::weak_ptr<VolumeSlider>& weak, Handler handler) {
    sprite.addEventListener(type, [weak, handler](sv::Event& e) {
        const auto slider = weak.lock();
        const auto* touch = dynamic_cast<const sv::TouchEvent*>(&e);
        if (slider && touch) ((*slider).*handler)(*touch);
    });
}

}  // namespace

std::shared_ptr<VolumeSlider> VolumeSlider::create(Kind kind, sv::Group& group) {
    const auto& c = dialogConstants();
    const bool music = kind == Kind::Music;
    auto slider = std::make_shared<VolumeSlider>();
    slider->kind = kind;
    slider->geometry = music ? musicSlider() : soundSlider();
    slider->rowY = music ? c.DIALOG_MUSIC_SLIDER_POS_Y : c.DIALOG_SOUND_SLIDER_POS_Y;

    auto label = newDialogLabel(std::string(music ? MUSIC_OPTION_TEXT : SOUND_OPTION_TEXT), DIALOG_TEXT_FONT,
                                c.DIALOG_TEXT_FONT_SIZE, DIALOG_TEXT_COLOR, c.DIALOG_CHECKBOX_TEXT_SIZE_W,
                                2 * c.DIALOG_TEXT_FONT_SIZE, "left");
    label->setLoc(music ? c.DIALOG_MUSIC_TEXT_POS_X : c.DIALOG_SOUND_TEXT_POS_X,
                  music ? c.DIALOG_MUSIC_TEXT_POS_Y : c.DIALOG_SOUND_TEXT_POS_Y);
    slider->label = label;

    slider->bar = kit::newSpriteFromSheet("board-music.png", kit::getDialogAssetId());
    slider->bar->setScale(0.7, 0.8);
    slider->bar->setLoc(slider->geometry.centre, slider->rowY);
    slider->knob = kit::newSpriteFromSheet("eye.png", kit::getDialogAssetId());
    slider->knob->setScale(0.7, 0.8);
    slider->knob->setName(music ? "musicVolumeKnob" : "soundVolumeKnob");
    // Needs kind, geometry, rowY and knob, so it comes after all four are set.
    slider->placeKnobByValue(slider->storedVolume());

    // The knob joins after its bar, so it is drawn and found above it.
    group.addChild(label);
    group.addChild(slider->bar);
    group.addChild(slider->knob);

    const std::weak_ptr<VolumeSlider> weak = slider;
    listen(*slider->bar, sv::Event::TOUCH_DOWN, weak, &VolumeSlider::onVolumeBarTouchDown);
    listen(*slider->knob, sv::Event::TOUCH_DOWN, weak, &VolumeSlider::onKnobTouchDown);
    listen(*slider->knob, sv::Event::TOUCH_UP, weak, &VolumeSlider::onKnobTouchUp);
    listen(*slider->knob, sv::Event::TOUCH_MOVE, weak, &VolumeSlider::onKnobTouchMove);
    return slider;
}

double VolumeSlider::storedVolume() const {
    const auto* data = game::globals().gameData;
    // Without game data the knob is placed at full volume.
    if (!data) return 1;
    return kind == Kind::Music ? data->config().musicVolume : data->config().sfxVolume;
}

void VolumeSlider::placeKnobByValue(double volume) { knob->setLoc(geometry.knobFor(volume), rowY); }

void VolumeSlider::updateVolumeByPos(double x) {
    // The volume is worked out from the clamped position, not the finger's, so a finger past an
    // end gives that end's volume and knob and setting agree.
    const double knobX = geometry.clampKnob(x);
    knob->setLoc(knobX, rowY);
    const double volume = geometry.volumeAt(knobX);
    auto* data = game::globals().gameData;
    if (kind == Kind::Music) {
        // Without game data the setting is skipped, but the mixer still gets the volume.
        if (data) data->config().musicVolume = volume;
        kit::KvnAudio::setMasterMusicVolume(volume);
    } else {
        if (data) data->config().sfxVolume = volume;
        kit::KvnAudio::setMasterSoundVolume(volume);
    }
}

bool VolumeSlider::inBand(double x, double y) const {
    const auto& c = dialogConstants();
    // The band is centred on the knob's present place, so it travels with the knob during a drag.
    const auto at = knob->getLoc();
    return std::abs(x - at.x) <= c.DIALOG_SLIDER_SLIDE_AREA_X && std::abs(y - at.y) <= c.DIALOG_SLIDER_SLIDE_AREA_Y;
}

void VolumeSlider::onVolumeBarTouchDown(const sv::TouchEvent& e) {
    if (e.touchingProp() != bar) return;
    // A tap on the bar far from the knob does nothing, and a near one moves the knob without
    // starting a drag.
    if (inBand(e.x(), e.y())) updateVolumeByPos(e.x());
}

void VolumeSlider::onKnobTouchDown(const sv::TouchEvent& e) {
    if (e.touchingProp() == knob) dragging = true;
}

void VolumeSlider::onKnobTouchUp(const sv::TouchEvent& e) {
    if (e.touchingProp() == knob) dragging = false;
}

void VolumeSlider::onKnobTouchMove(const sv::TouchEvent& e) {
    if (e.touchingProp() != knob || !dragging) return;
    // Each move is measured from where the last one left the knob. At an end the knob stays put,
    // so the finger may run past it by DIALOG_SLIDER_SLIDE_AREA_X before the drag stops.
    if (inBand(e.x(), e.y())) {
        updateVolumeByPos(e.x());
    } else {
        // Coming back into the band does not resume the drag; it takes a new touch-down on the
        // knob.
        dragging = false;
    }
}

}  // namespace screens
