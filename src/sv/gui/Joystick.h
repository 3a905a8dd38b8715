#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sv/gui/Component.h"

namespace sv {

class Sprite;

// What every "stickChanged" event carries in its data: the input rates of the knob's old and
// new positions (-1 to 1 on each axis), the new position's direction and whether a touch is held.
struct StickChange {
    double oldX = 0, oldY = 0, newX = 0, newY = 0;
    std::string direction;
    bool down = false;
};

// An on-screen stick of the theme's "Joystick" entry: a knob over a base, deflected by a touch.
// In analog mode the knob follows the finger within the ellipse that fills the base; in digital
// mode it snaps to the centre or to the middle of one side.
class Joystick : public Component {
  public:
    static constexpr std::string_view EVENT_STICK_CHANGED = "stickChanged";
    static constexpr std::string_view STICK_CENTER = "center";
    static constexpr std::string_view STICK_LEFT = "left";
    static constexpr std::string_view STICK_TOP = "top";
    static constexpr std::string_view STICK_RIGHT = "right";
    static constexpr std::string_view STICK_BOTTOM = "bottom";
    static constexpr std::string_view MODE_ANALOG = "analog";
    static constexpr std::string_view MODE_DIGITAL = "digital";
    static constexpr double RANGE_OF_CENTER_RATE = 0.5;

    static std::shared_ptr<Joystick> create(const Params& params = {}) { return make<Joystick>(params); }

    const std::string& getStickMode() const { return stickMode_; }
    void setStickMode(std::string value) { stickMode_ = std::move(value); }
    void setOnStickChanged(EventCallback func) { setEventListener(EVENT_STICK_CHANGED, std::move(func)); }

    std::pair<double, double> getCenterLoc() const { return {getWidth() / 2, getHeight() / 2}; }
    void setCenterKnob();
    std::pair<double, double> getKnobInputRate(double x, double y) const;
    // Of the knob's current position.
    std::string_view getStickDirection() const;
    std::string_view getStickDirection(double x, double y) const;
    std::pair<double, double> getKnobNewLoc(double x, double y) const;
    std::pair<double, double> getKnobNewLocForAnalog(double x, double y) const;
    std::pair<double, double> getKnobNewLocForDigital(double x, double y) const;
    // The knob's position in the joystick's own coordinates.
    std::pair<double, double> getKnobLoc() const;

    const std::shared_ptr<Sprite>& baseSprite() const { return baseSprite_; }
    const std::shared_ptr<Sprite>& knobSprite() const { return knobSprite_; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  protected:
    void initInternal() override;
    void createChildren() override;
    void updateDisplay() override;
    void touchDownHandler(Event& e) override;
    void touchUpHandler(Event& e) override;
    void touchMoveHandler(Event& e) override;
    void touchCancelHandler(Event& e) override;

  private:
    void updateKnob(double x, double y);
    std::pair<double, double> toOwn(double worldX, double worldY) const;

    bool touchDownFlag_ = false;
    int touchIndex_ = 0;
    double rangeOfCenterRate_ = RANGE_OF_CENTER_RATE;
    std::string stickMode_{MODE_ANALOG};
    std::shared_ptr<Event> changedEvent_;
    std::shared_ptr<Sprite> baseSprite_, knobSprite_;
};

}  // namespace sv
