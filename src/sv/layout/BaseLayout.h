#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "sv/lang/Class.h"
#include "sv/util/PropertyUtil.h"

namespace sv {

class Component;
class DisplayObject;

// The root of the layout classes: places the children of a component and may resize it.
class BaseLayout : public Object, public HasProperties {
  public:
    using Children = std::vector<std::shared_ptr<DisplayObject>>;

    // Does nothing here.
    virtual void update(Component& parent);
    // The content size of the children; none when the layout has no notion of one.
    virtual std::optional<std::pair<double, double>> getLayoutSize(const Children& children) const;

    // Each key calls its setter, a plain list spread over the arguments.
    void copyParams(const Params& params);

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();
};

}  // namespace sv
