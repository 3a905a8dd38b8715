#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "sv/display/TouchProcessor.h"
#include "sv/gui/Component.h"

namespace sv {

class Scroller;

// The image button of every screen: a normal image, optionally a pressed and a disabled one,
// and overlays kept above them. It clicks on touch-up, or on touch-down as a toggle, playing
// the game's button sound on every click. Inside a scroller it ignores touch-downs while the
// list glides and clicks only when the touch-up comes within a clock second and 6 world units
// of the touch-down.
class Button2 : public Component, public TouchReleasable {
  public:
    static constexpr std::string_view STATE_SELECTED = "selected";
    static constexpr std::string_view STATE_OVER = "over";
    static constexpr std::string_view EVENT_CLICK = "click";
    static constexpr std::string_view EVENT_CANCEL = "cancel";
    static constexpr std::string_view EVENT_BUTTON_UP = "buttonUp";
    static constexpr std::string_view EVENT_BUTTON_DOWN = "buttonDown";
    static constexpr double CLICK_DISTANCE = 6;
    static constexpr std::int64_t CLICK_SECONDS = 1;
    static constexpr double DEFAULT_TOUCH_AREA_SCALE = 1.3;

    // Reads layer, image, imagePressed, imageDisabled, enabled, x, y, onClick and
    // autoPlayButtonSound; every other key is ignored.
    static std::shared_ptr<Button2> create(const Params& params = {});

    // Absolute, not multiplied.
    void setScale(double x, double y);
    void enable();
    void disable(bool permanent = false);
    void disableWithColor(double r, double g, double b, double a = 1);
    void setButtonImage(const std::shared_ptr<DisplayObject>& img);
    void setButtonImagePressed(const std::shared_ptr<DisplayObject>& img);
    void setButtonImageDisabled(const std::shared_ptr<DisplayObject>& img);
    void doDownButton();
    void doUpButton();
    bool isButtonDown() const { return selected_; }
    bool isSelected() const { return selected_; }
    void reposition(double x, double y);
    void setToggle(bool value) { toggle_ = value; }
    bool isToggle() const { return toggle_; }
    void setForceOnToggle(bool value) { forceToggle_ = value; }
    void setOnClick(EventCallback func) { setEventListener(EVENT_CLICK, std::move(func)); }
    void setOnButtonDown(EventCallback func) { setEventListener(EVENT_BUTTON_DOWN, std::move(func)); }
    void setOnButtonUp(EventCallback func) { setEventListener(EVENT_BUTTON_UP, std::move(func)); }
    void addOverlayChild(const std::shared_ptr<DisplayObject>& child);
    void removeOverlayChild(const std::shared_ptr<DisplayObject>& child);
    const std::vector<std::shared_ptr<DisplayObject>>& getOverlays() const { return overlays_; }
    void playButtonSound();
    void bounce(int force = 100);
    void autoTransformColor();
    void expandTouchArea(double scaleWidth = DEFAULT_TOUCH_AREA_SCALE, double scaleHeight = DEFAULT_TOUCH_AREA_SCALE);
    void destroy();
    void dispose() override;

    // Held touches are forgotten when the flag goes off.
    void setEnabled(bool value) override;

    const std::shared_ptr<DisplayObject>& image() const { return image_; }
    const std::shared_ptr<DisplayObject>& imagePressed() const { return imagePressed_; }
    const std::shared_ptr<DisplayObject>& imageDisabled() const { return imageDisabled_; }
    // The scroller that holds the button; none outside lists.
    void setContainer(const std::shared_ptr<Scroller>& scroller) { container_ = scroller; }
    std::shared_ptr<Scroller> getContainer() const { return container_.lock(); }

    // Also called with no event by the layer's button registry when the last touch ends.
    void touchCancelHandler(Event* e) override;

  protected:
    void touchDownHandler(Event& e) override;
    void touchUpHandler(Event& e) override;
    void touchMoveHandler(Event& e) override;
    void touchCancelHandler(Event& e) override { touchCancelHandler(&e); }

  private:
    void readParams(const Params& params);
    void show(const std::shared_ptr<DisplayObject>& img);
    void hide(const std::shared_ptr<DisplayObject>& img);
    // The new image is added hidden.
    void replaceHidden(std::shared_ptr<DisplayObject>& slot, const std::shared_ptr<DisplayObject>& img);
    // Takes each overlay out and adds it again, so it draws above the images; the priority is
    // cleared for the re-adding and, with `restore`, put back.
    void readdOverlays(bool restore);
    void click();
    void releaseOverlays();
    bool isDisabledState() const { return getCurrentState() == STATE_DISABLED; }

    std::shared_ptr<DisplayObject> image_, imagePressed_, imageDisabled_;
    bool selected_ = false;
    bool touching_ = false;
    int touchIndex_ = 0;
    bool toggle_ = false, forceToggle_ = false;
    bool autoPlayButtonSound_ = true;
    std::weak_ptr<Scroller> container_;
    std::optional<std::int64_t> touchTime_;
    double touchPosX_ = 0, touchPosY_ = 0;
    std::vector<std::shared_ptr<DisplayObject>> overlays_;
    int bounceForce_ = 100;
    bool isBouncing_ = false, isTransformColor_ = false;
};

}  // namespace sv
