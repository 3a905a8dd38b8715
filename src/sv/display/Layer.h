#pragma once

#include <memory>
#include <vector>

#include "engine/platform/Layer.h"
#include "sv/display/DisplayObject.h"

namespace sv {

// A drawing surface: a platform render layer and the display objects it draws, which it
// keeps alive while they are in it. Objects join and leave it through their setLayer.
class Layer : public DisplayObject {
  public:
    Layer();
    static std::shared_ptr<Layer> create(const Params& params = {});

    engine::Layer& platformLayer() const;
    // The layer is its own layer.
    std::shared_ptr<Layer> getLayer() const override;
    void setLayer(const std::shared_ptr<Layer>&) override {}
    bool takesLayer() const override { return false; }

    // Empties the draw list, then puts each object into the layer.
    void setProps(const std::vector<std::shared_ptr<DisplayObject>>& objects);
    const std::vector<std::shared_ptr<DisplayObject>>& getProps() const { return objects_; }
    // The topmost visible object drawn at a world point, or null.
    std::shared_ptr<DisplayObject> objectAt(double worldX, double worldY) const;
    // Window pixels to world coordinates; none when the view cannot be inverted.
    std::optional<Point3> windowToWorld(double windowX, double windowY) const;

    // Empties the draw list.
    void dispose() override;

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    friend class DisplayObject;
    void insertObject(const std::shared_ptr<DisplayObject>& object);
    void removeObject(const DisplayObject& object);

    std::vector<std::shared_ptr<DisplayObject>> objects_;
};

}  // namespace sv
