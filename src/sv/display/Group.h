#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "sv/display/DisplayObject.h"

namespace sv {

// A container: its children follow its transform and colour and draw in its layer. The group
// itself never enters a layer. Its bounds run from its location to its size, not centred.
class Group : public DisplayObject {
  public:
    Group() = default;
    static std::shared_ptr<Group> create(const Params& params = {});

    std::optional<Bounds> getBounds() const override;
    double getWidth() const { return width_; }
    double getHeight() const { return height_; }
    // Only stores the size.
    void setSize(double width, double height);
    // The size reaching the largest right and bottom of the children, at least 0.
    void resizeForChildren();

    void setVisible(bool visible) override;
    void setPriority(int priority) override;

    const std::vector<std::shared_ptr<DisplayObject>>& getChildren() const { return children_; }
    int getNumChildren() const { return static_cast<int>(children_.size()); }
    // From 1; null outside.
    std::shared_ptr<DisplayObject> getChildAt(int i) const;
    // Depth first: a child's descendants are searched before the next child.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;

    // False when the child is in the list already.
    virtual bool addChild(const std::shared_ptr<DisplayObject>& child);
    void addChildren(const std::vector<std::shared_ptr<DisplayObject>>& children);
    // False when it is not a child.
    virtual bool removeChild(const std::shared_ptr<DisplayObject>& child);
    void removeChildAt(int i);
    void removeChildren();
    void setChildren(const std::vector<std::shared_ptr<DisplayObject>>& children);

    // Records the layer and passes it to every child.
    void setLayer(const std::shared_ptr<Layer>& layer) override;
    void dispose() override;
    bool hitTestScreen(double screenX, double screenY, double screenZ = 0) override;
    bool hitTestWorld(double worldX, double worldY, double worldZ = 0) override;

    bool isGroup() const override { return true; }
    bool takesLayer() const override { return false; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    // Walks over a copy: a child may leave the group meanwhile.
    std::vector<std::shared_ptr<DisplayObject>> getChildrenCopy() const { return children_; }

    std::vector<std::shared_ptr<DisplayObject>> children_;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace sv
