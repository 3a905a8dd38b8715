/*
 * Sizes a component to its children, then sets the location of the counted ones along one axis.
 * The direction word picks the axis; stack measures through stackSize, resizes the parent and
 * walks the children, while edge turns alignment and padding into coordinates. Measuring and
 * placing share one child filter and one scaled size, so the two must stay in step. During
 * creation initInternal runs before the parameters reach the setters.
 */
#include "sv/layout/BoxLayout.h"

#include <algorithm>
#include <cmath>

#include "sv/gui/Component.h"
#include "sv/util/Failure.h"

namespace sv {

std::shared_ptr<BoxLayout> BoxLayout::create(const Params& params) { return make<BoxLayout>(params); }

void BoxLayout::initInternal(const Params& params) {
    // A missing key or a value that is not a number counts as 0, which sets no minimum size.
    const auto side = [&](std::string_view key) {
        const auto* v = params.find(key);
        return v ? v->number().value_or(0) : 0.0;
    };
    w_ = side("w");
    h_ = side("h");
}

std::pair<double, double> BoxLayout::laidOutSize(const DisplayObject& child) {
    // The absolute scale keeps a mirrored child's size positive: 100 wide at scale -0.5 takes 50.
    const Point3 s = child.getScl();
    return {child.getWidth() * std::fabs(s.x), child.getHeight() * std::fabs(s.y)};
}

std::optional<std::pair<double, double>> BoxLayout::getLayoutSize(const Children& children) const {
    if (direction_ == DIRECTION_VERTICAL) return getVerticalLayoutSize(children);
    if (direction_ == DIRECTION_HORIZOTAL) return getHorizotalLayoutSize(children);
    return std::nullopt;
}

namespace {

// The children that count: a component's hit surface never does, nor an excluded component.
std::vector<std::shared_ptr<DisplayObject>> countedChildren(const BaseLayout::Children& children) {
    std::vector<std::shared_ptr<DisplayObject>> counted;
    for (const auto& child : children) {
        if (!child) continue;
        // If the parent is not a Component the cast gives null and the hit surface test is
        // skipped.
        const auto parent = std::dynamic_pointer_cast<Component>(child->getParent());
        if (parent && child == parent->hitSurface()) continue;
        if (const auto c = std::dynamic_pointer_cast<Component>(child); c && !c->isIncludeLayout()) continue;
        counted.push_back(child);
    }
    return counted;
}

}  // namespace

std::pair<double, double> BoxLayout::stackSize(const Children& children, bool vertical) const {
    // Along the stack the lengths and gaps add up; across it the widest child or the paddings.
    double along = vertical ? paddingTop_ + paddingBottom_ : paddingLeft_ + paddingRight_;
    // Two children 20 and 30 high with gap 5 and no paddings give 55 along a vertical stack.
    double across = vertical ? paddingLeft_ + paddingRight_ : paddingTop_ + paddingBottom_;
    const auto counted = countedChildren(children);
    for (const auto& child : counted) {
        const auto [cw, ch] = laidOutSize(*child);
        along += vertical ? ch : cw;
        across = std::max(across, vertical ? cw : ch);
    }
    // The count is unsigned, so without the empty check 0 - 1 would wrap to a huge number of gaps.
    if (!counted.empty()) along += (vertical ? verticalGap_ : horizotalGap_) * static_cast<double>(counted.size() - 1);
    return vertical ? std::pair{across, along} : std::pair{along, across};
}

std::pair<double, double> BoxLayout::getVerticalLayoutSize(const Children& children) const {
    return stackSize(children, true);
}

std::pair<double, double> BoxLayout::getHorizotalLayoutSize(const Children& children) const {
    return stackSize(children, false);
}

// A direction that is neither of the two words leaves the parent's size and its children
// untouched.
void BoxLayout::update(Component& parent) {
    if (direction_ == DIRECTION_VERTICAL) {
        stack(parent, true);
    } else if (direction_ == DIRECTION_HORIZOTAL) {
        stack(parent, false);
    }
}

void BoxLayout::stack(Component& parent, bool vertical) const {
    const auto [contentWidth, contentHeight] = stackSize(parent.getChildren(), vertical);
    // The layout box is a minimum: content 55 high in a box 100 high gives a parent height of 100,
    // leaving 45 for the alignment to share out.
    const double parentWidth = std::max(contentWidth, w_);
    const double parentHeight = std::max(contentHeight, h_);
    parent.setSize(parentWidth, parentHeight);
    double at = vertical ? getChildY(parentHeight, contentHeight) : getChildX(parentWidth, contentWidth);
    const double gap = vertical ? verticalGap_ : horizotalGap_;
    // This has to be the filter stackSize used, or the positions would not match the measured
    // length. Children it drops keep their location and take no gap.
    for (const auto& child : countedChildren(parent.getChildren())) {
        const auto [cw, ch] = laidOutSize(*child);
        const double length = vertical ? ch : cw;
        // A location is the child's centre, so the cursor advances half a length before placing
        // and the other half plus the gap after. Heights 20 and 30 with gap 5, starting at 0, put
        // the centres at 10 and 40.
        at += length / 2;
        const double x = vertical ? getChildX(parentWidth, cw) + cw / 2 : at;
        const double y = vertical ? at : getChildY(parentHeight, ch) + ch / 2;
        child->setLoc(x, y, child->getLoc().z);
        at += length / 2 + gap;
    }
}

double BoxLayout::edge(std::string_view align, std::string_view start, std::string_view end, double diff,
                       double startPadding, double endPadding) {
    // Here diff is the room left over, parent size minus child size, and the result is measured
    // from the parent's start edge.
    if (align == start) return startPadding;
    // Rounded down to a whole number: diff 45 with paddings 10 and 0 gives 27, not 27.5.
    if (align == "center") return std::floor((diff + startPadding - endPadding) / 2);
    if (align == end) return diff - endPadding;
    raiseError("Not found direction!");
}

double BoxLayout::getChildX(double parentWidth, double childWidth) const {
    // Subtracting half the box width moves the origin from the box's left edge to its centre: with
    // w 200, left alignment and no padding the edge is at -100.
    return edge(horizotalAlign_, HORIZOTAL_LEFT, HORIZOTAL_RIGHT, parentWidth - childWidth, paddingLeft_,
                paddingRight_) -
           w_ / 2;
}

double BoxLayout::getChildY(double parentHeight, double childHeight) const {
    return edge(verticalAlign_, VERTICAL_TOP, VERTICAL_BOTTOM, parentHeight - childHeight, paddingTop_,
                paddingBottom_) -
           h_ / 2;
}

void BoxLayout::setPadding(std::optional<double> left, std::optional<double> top, std::optional<double> right,
                           std::optional<double> bottom) {
    paddingLeft_ = left.value_or(paddingLeft_);
    paddingTop_ = top.value_or(paddingTop_);
    paddingRight_ = right.value_or(paddingRight_);
    paddingBottom_ = bottom.value_or(paddingBottom_);
}

void BoxLayout::setAlign(std::string horizotalAlign, std::string verticalAlign) {
    horizotalAlign_ = std::move(horizotalAlign);
    verticalAlign_ = std::move(verticalAlign);
}

void BoxLayout::setGap(double horizotalGap, double verticalGap) {
    horizotalGap_ = horizotalGap;
    verticalGap_ = verticalGap;
}

const PropertyTable& BoxLayout::classProperties() {
    using A = const Arguments&;
    using B = BoxLayout;
    static const PropertyTable table = [] {
        // Starts from a copy of the base table, so the setters below add to it without changing
        // the table of BaseLayout.
        PropertyTable t = BaseLayout::classProperties();
        // An argument that is not text becomes an empty word. Alignment words are not checked when
        // set; edge raises on an unknown one only when a layout pass uses it.
        const auto word = [](A a, std::size_t i) {
            const auto* text = a[i].text();
            return text ? *text : std::string();
        };
        t.setter<B>("setAlign", [word](B& b, A a) { b.setAlign(word(a, 0), word(a, 1)); });
        t.setter<B>("setPadding", [](B& b, A a) { b.setPadding(a.number(0), a.number(1), a.number(2), a.number(3)); });
        t.setter<B>("setGap", [](B& b, A a) {
            // The current gaps serve as fallbacks, so giving one gap leaves the other as it was.
            const auto [h, v] = b.getGap();
            b.setGap(a.number(0, h), a.number(1, v));
        });
        t.setter<B>("setDirection", [word](B& b, A a) { b.setDirection(word(a, 0)); });
        // The box's own size, read first by initInternal; known here so the keys are.
        t.setter<B>("setW", [](B& b, A a) { b.w_ = a.number(0, 0); });
        t.setter<B>("setH", [](B& b, A a) { b.h_ = a.number(0, 0); });
        return t;
    }();
    return table;
}

}  // namespace sv
