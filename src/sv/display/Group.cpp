/*
 * Keeps an ordered list of children and passes visibility, priority, layer, disposal and hit tests
 * on to them. The group itself enters no draw list: it records its layer and hands it to the
 * children. Adding and removing update the list first and then the child's parent and layer, so
 * calls that come back from the child find the list already changed. Walks that call into children
 * use a copy of the list, because such calls may alter it.
 */
#include "sv/display/Group.h"

#include <algorithm>

#include "sv/display/Layer.h"

namespace sv {

std::shared_ptr<Group> Group::create(const Params& params) { return construct<Group>(params); }

// The bounds come from the stored size, not from the children; they change with setSize or
// resizeForChildren.
std::optional<Bounds> Group::getBounds() const { return Bounds{0, 0, 0, width_, height_, 0}; }

void Group::setSize(double width, double height) {
    width_ = width;
    height_ = height;
}

void Group::resizeForChildren() {
    // Starting at 0 keeps the size from going negative, and a group without children becomes 0 by
    // 0. Right edges 30 and 50 with bottoms 20 and 10 give 50 by 20.
    double w = 0, h = 0;
    for (const auto& child : children_) {
        w = std::max(w, child->getRight());
        h = std::max(h, child->getBottom());
    }
    setSize(w, h);
}

void Group::setVisible(bool visible) {
    DisplayObject::setVisible(visible);
    // Overwrites each child's own flag: a child hidden separately shows again when its group is
    // shown.
    for (const auto& child : getChildrenCopy()) child->setVisible(visible);
}

void Group::setPriority(int priority) {
    DisplayObject::setPriority(priority);
    for (const auto& child : getChildrenCopy()) child->setPriority(priority);
}

std::shared_ptr<DisplayObject> Group::getChildAt(int i) const {
    // Positions count from 1, so the last valid one equals the number of children; anything else
    // gives null.
    if (i < 1 || i > getNumChildren()) return nullptr;
    return children_[static_cast<std::size_t>(i - 1)];
}

std::shared_ptr<DisplayObject> Group::getChildByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->getName() == name) return child;
        if (child->isGroup()) {
            // Searches a child's whole subtree before its next sibling, so a match deep in the
            // first child wins over the second child. The cast relies on isGroup() being true only
            // for a Group.
            if (auto found = std::static_pointer_cast<Group>(child)->getChildByName(name)) return found;
        }
    }
    return nullptr;
}

bool Group::addChild(const std::shared_ptr<DisplayObject>& child) {
    if (!child || std::find(children_.begin(), children_.end(), child) != children_.end()) return false;
    // Listed before setParent, so an addChild call coming back from there finds the child and
    // returns false instead of recursing.
    children_.push_back(child);
    // Needs the group to be owned by a shared pointer already, so children cannot be added in a
    // constructor.
    child->setParent(sharedFromThis<DisplayObject>());
    if (const auto layer = getLayer()) child->setLayer(layer);
    return true;
}

void Group::addChildren(const std::vector<std::shared_ptr<DisplayObject>>& children) {
    for (const auto& child : children) addChild(child);
}

bool Group::removeChild(const std::shared_ptr<DisplayObject>& child) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return false;
    // The argument may refer to the very element erased next; this copy keeps the child alive and
    // reachable afterwards.
    const auto kept = child;
    children_.erase(it);
    kept->setParent(nullptr);
    if (getLayer()) kept->setLayer(nullptr);
    return true;
}

void Group::removeChildAt(int i) {
    if (auto child = getChildAt(i)) removeChild(child);
}

void Group::removeChildren() {
    for (const auto& child : getChildrenCopy()) removeChild(child);
}

void Group::setChildren(const std::vector<std::shared_ptr<DisplayObject>>& children) {
    removeChildren();
    addChildren(children);
}

void Group::setLayer(const std::shared_ptr<Layer>& layer) {
    // Only records the layer, since the children are what gets drawn. A null layer takes them out
    // of theirs.
    recordLayer(layer);
    for (const auto& child : getChildrenCopy()) child->setLayer(layer);
}

void Group::dispose() {
    DisplayObject::dispose();
    // Disposing a child makes it leave this group, which shortens the list during the walk; hence
    // the copy.
    for (const auto& child : getChildrenCopy()) child->dispose();
    children_.clear();
}

bool Group::hitTestScreen(double screenX, double screenY, double screenZ) {
    const auto layer = getLayer();
    assertThat(layer != nullptr);
    const auto world = layer->windowToWorld(screenX, screenY);
    for (const auto& child : getChildrenCopy()) {
        // A nested group gets the screen point and converts it through its own layer; other
        // children get the world point converted here, and miss when there is none. The group's
        // own size plays no part, so an empty group is not hit.
        if (child->isGroup() ? child->hitTestScreen(screenX, screenY, screenZ)
                             : (world && child->hitTestWorld(world->x, world->y, screenZ)))
            return true;
    }
    return false;
}

bool Group::hitTestWorld(double worldX, double worldY, double worldZ) {
    for (const auto& child : getChildrenCopy()) {
        if (child->hitTestWorld(worldX, worldY, worldZ)) return true;
    }
    return false;
}

const PropertyTable& Group::classProperties() {
    using A = const Arguments&;
    static const PropertyTable table = [] {
        PropertyTable t = DisplayObject::classProperties();
        t.setter<Group>("setSize", [](Group& g, A a) { g.setSize(a.number(0, 0), a.number(1, 0)); });
        // Reads the other side back from the group so that it stays as it is.
        t.setter<Group>("setWidth", [](Group& g, A a) { g.setSize(a.number(0, 0), g.getHeight()); });
        t.setter<Group>("setHeight", [](Group& g, A a) { g.setSize(g.getWidth(), a.number(0, 0)); });
        t.setter<Group>("setChildren", [](Group& g, A a) { g.setChildren(a[0].objects<DisplayObject>()); });
        t.getter<Group>("getChildren", [](Group& g) {
            // Fills a new list, so changing the result does not add or remove children.
            List children;
            for (const auto& child : g.getChildren()) children.items.emplace_back(child);
            return children;
        });
        t.getter<Group>("getNumChildren", [](Group& g) { return g.getNumChildren(); });
        return t;
    }();
    return table;
}

}  // namespace sv
