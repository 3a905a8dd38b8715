#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "sv/layout/BaseLayout.h"

namespace sv {

// Stacks the children of a component in one direction with gaps between them, paddings
// around them and an alignment across the stack, and resizes the component to fit, at least
// to the layout box (w by h, centred on the component's origin).
class BoxLayout : public BaseLayout {
  public:
    static constexpr std::string_view HORIZOTAL_LEFT = "left";
    static constexpr std::string_view HORIZOTAL_CENTER = "center";
    static constexpr std::string_view HORIZOTAL_RIGHT = "right";
    static constexpr std::string_view VERTICAL_TOP = "top";
    static constexpr std::string_view VERTICAL_CENTER = "center";
    static constexpr std::string_view VERTICAL_BOTTOM = "bottom";
    static constexpr std::string_view DIRECTION_VERTICAL = "vertical";
    static constexpr std::string_view DIRECTION_HORIZOTAL = "horizotal";

    static std::shared_ptr<BoxLayout> create(const Params& params);

    void update(Component& parent) override;
    std::optional<std::pair<double, double>> getLayoutSize(const Children& children) const override;
    std::pair<double, double> getVerticalLayoutSize(const Children& children) const;
    std::pair<double, double> getHorizotalLayoutSize(const Children& children) const;
    // The left or top edge of a child of that size; an unknown alignment word raises
    // "Not found direction!".
    double getChildX(double parentWidth, double childWidth) const;
    double getChildY(double parentHeight, double childHeight) const;

    // A missing value keeps the current one.
    void setPadding(std::optional<double> left, std::optional<double> top, std::optional<double> right,
                    std::optional<double> bottom);
    std::tuple<double, double, double, double> getPadding() const {
        return {paddingLeft_, paddingTop_, paddingRight_, paddingBottom_};
    }
    void setAlign(std::string horizotalAlign, std::string verticalAlign);
    std::pair<std::string, std::string> getAlign() const { return {horizotalAlign_, verticalAlign_}; }
    void setGap(double horizotalGap, double verticalGap);
    std::pair<double, double> getGap() const { return {horizotalGap_, verticalGap_}; }
    void setDirection(std::string direction) { direction_ = std::move(direction); }
    const std::string& getDirection() const { return direction_; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  protected:
    // Sets the fields, reading w and h.
    virtual void initInternal(const Params& params);
    template <class T>
    static std::shared_ptr<T> make(const Params& params) {
        auto layout = std::make_shared<T>();
        static_cast<BoxLayout&>(*layout).initInternal(params);
        layout->copyParams(params);
        return layout;
    }

  private:
    static std::pair<double, double> laidOutSize(const DisplayObject& child);
    std::pair<double, double> stackSize(const Children& children, bool vertical) const;
    void stack(Component& parent, bool vertical) const;
    static double edge(std::string_view align, std::string_view start, std::string_view end, double diff,
                       double startPadding, double endPadding);

    std::string horizotalAlign_{HORIZOTAL_LEFT};
    double horizotalGap_ = 5;
    std::string verticalAlign_{VERTICAL_TOP};
    double verticalGap_ = 5;
    double paddingTop_ = 0, paddingBottom_ = 0, paddingLeft_ = 0, paddingRight_ = 0;
    std::string direction_{DIRECTION_VERTICAL};
    bool parentResizable_ = true;
    double w_ = 0, h_ = 0;
};

}  // namespace sv
