#pragma once

#include <memory>

#include "sv/gui/Component.h"

namespace sv {

class Layer;
class Scene;

// The visible window of a scrolling list: a component with a layer of its own, which the
// screen sizes and places. Laying it out renumbers the drawing priorities of everything in it,
// depth first, so that a child draws above its parent and above its earlier siblings.
class View : public Component {
  public:
    static std::shared_ptr<View> create(const Params& params = {});

    const std::shared_ptr<Layer>& layer() const { return layer_; }
    void setScene(const std::shared_ptr<Scene>& scene);
    void updateLayout() override;
    void setPriorityUpdateEnabled(bool value) { priorityUpdateEnabled_ = value; }
    bool isPriorityUpdateEnabled() const { return priorityUpdateEnabled_; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  protected:
    void initInternal() override;

  private:
    bool priorityUpdateEnabled_ = true;
    std::shared_ptr<Layer> layer_;
};

}  // namespace sv
