#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/animation/Ease.h"
#include "sv/gui/Component.h"

namespace engine {
class Action;
}

namespace sv {

class Animation;
class Sprite;

// What the scroll bar is sized and placed by: facts of the screen profile, set by the kit at
// start-up (the desktop's own until then).
struct ScrollBarMetrics {
    // View pixels per screen pixel (the kit's scale factors).
    double viewScaleX = 1, viewScaleY = 1;
    // The profile's adjusted lengths of 5, 30 and 5.
    double thickness = 5, length = 30, margin = 5;
    // The bar's own scale on this profile.
    double scaleX = 1, scaleY = 1;
};

// The content of a scrolling list: a component inside a view whose location is its scroll
// offset, dragged by the finger, stretching like a rubber band beyond its bounds, gliding
// after a flick with friction, and sliding back when it rests out of bounds. Its per-frame
// task runs from its construction until it is disposed or destroyed.
class Scroller : public Component {
  public:
    static constexpr double SLIDE_BACK_SECONDS = 0.5;
    static constexpr double OUT_OF_BOUNDS_RATE = 0.35;
    // The rubber band: a move beyond a bound by d is scaled by d^-BAND_POWER, never above 1.
    static constexpr double BAND_POWER = 0.667;

    Scroller();
    ~Scroller() override;
    static std::shared_ptr<Scroller> create(const Params& params = {});

    static void setScrollBarMetrics(const ScrollBarMetrics& metrics);
    static const ScrollBarMetrics& scrollBarMetrics();

    // Joins the parent group, then adjusts its size.
    void setParent(const std::shared_ptr<DisplayObject>& parent);
    void updateLayout() override;

    void setAutoResizing(bool value) { autoResizing_ = value; }
    bool isAutoResizing() const { return autoResizing_; }
    void setHScrollEnabled(bool value) { hScrollEnabled_ = value; }
    bool isHScrollEnabled() const { return hScrollEnabled_; }
    void setVScrollEnabled(bool value) { vScrollEnabled_ = value; }
    bool isVScrollEnabled() const { return vScrollEnabled_; }
    void setHBounceEnabled(bool value) { hBounceEnabled_ = value; }
    bool isHBouncelEnabled() const { return hBounceEnabled_; }
    void setVBounceEnabled(bool value) { vBounceEnabled_ = value; }
    bool isVBounceEnabled() const { return vBounceEnabled_; }
    void setFriction(double value) { friction_ = value; }
    double getFriction() const { return friction_; }

    // Off axes get 0, values below the minimum 0, values beyond the maximum the maximum.
    void setScrollingForce(double x, double y);
    std::pair<double, double> getScrollingForce() const { return {forceX_, forceY_}; }
    void setMaxScrollingForce(double x, double y);
    std::pair<double, double> getMaxScrollingForce() const { return {maxForceX_, maxForceY_}; }
    void setMinScrollingForce(double x, double y);
    std::pair<double, double> getMinScrollingForce() const { return {minForceX_, minForceY_}; }

    // The content glides or is dragged.
    bool isScrolling() const { return forceX_ != 0 || forceY_ != 0; }
    bool isTouching() const { return touchDownFlag_; }
    bool wasScrolling() const { return wasMoving_; }

    // To the clipped point over `sec` seconds with the ease (sharp ease-in when none), first
    // stopping a running scroll animation.
    void scrollTo(double x, double y, double sec, std::optional<engine::EaseType> mode = std::nullopt,
                  std::function<void()> callback = {});
    bool isAnimating() const;
    void stopAnimation();

    void ajustScrollPosition();
    void ajustScrollSize();
    struct Boundaries {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    Boundaries scrollBoundaries() const;
    bool isPositionOutOfBounds(double left, double top) const;
    std::pair<double, double> clipScrollPosition(double left, double top) const;
    // d^-BAND_POWER, at most 1.
    static double bandAttenuation(double d);

    // Flashes the bar: shown, then faded out after a second.
    void fadeScrollBars();
    void setScrollBarsEnabled(bool value);
    const std::shared_ptr<Sprite>& getScrollBar() const { return bar_; }
    // Only off the scale-1 profiles: widens the bounds of one axis by `adjust` and starts at
    // the top of the widened range.
    void fixScale(double adjust, bool horizontal = false);

    // One frame of the glide and the slide back.
    void updateFrame();

    void dispose() override;

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  protected:
    void initInternal() override;
    void initComponent(const Params& params) override;
    void touchDownHandler(Event& e) override;
    void touchMoveHandler(Event& e) override;
    void touchUpHandler(Event& e) override;
    void touchCancelHandler(Event& e) override;

  private:
    std::pair<double, double> parentSize() const;
    void endFrameTask();

    bool autoResizing_ = true;
    double friction_ = 0.1;
    bool hScrollEnabled_ = true, vScrollEnabled_ = true;
    double forceX_ = 0, forceY_ = 0;
    double maxForceX_ = 100, maxForceY_ = 100;
    double minForceX_ = 0.1, minForceY_ = 0.1;
    bool touchDownFlag_ = false;
    std::optional<int> touchDownIndex_;
    std::shared_ptr<Animation> scrollToAnimation_;
    bool hBounceEnabled_ = true, vBounceEnabled_ = true;
    double fixScaleAdjustX_ = 0, fixScaleAdjustY_ = 0;
    bool scrollBarsEnabled_ = true;
    bool wasMoving_ = false;
    std::shared_ptr<Sprite> bar_;
    std::shared_ptr<Animation> anim_;
    std::shared_ptr<engine::Action> frameTask_;
};

}  // namespace sv
