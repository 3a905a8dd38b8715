#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Prop.h"

namespace engine {

class DrawList;

// Maps a world onto a rectangle of the window. The world is `scaleX` by `scaleY` units across
// the viewport; a negative scaleY makes y grow downwards. The offset moves the world's origin in
// half-viewports, x to the right and y upwards: (0, 0) is the centre, (-1, 1) the top left.
struct Viewport {
    float x = 0, y = 0;  // top left, window pixels
    float width = 1024, height = 768;
    float scaleX = 1024, scaleY = -768;
    float offsetX = 0, offsetY = 0;
};

// An orthographic camera that layers may share: the world point it looks at and a zoom. The
// planes bound the depths it shows; every prop lies at depth 0, between the defaults.
struct Camera {
    Vec2 location;
    float scale = 1;
    float nearPlane = 1, farPlane = -1;
};

// A render layer: a prop (it follows its parent's transform and colour, as a scene's layers
// follow the scene) with a viewport, an optional camera, and the props it draws, lowest draw
// priority first and, among equals, in insertion order. Its partition answers the topmost
// visible prop at a world point in the same order.
class Layer : public Prop {
public:
    void setViewport(const Viewport& v) { viewport_ = v; }
    const Viewport& viewport() const { return viewport_; }
    void setCamera(std::shared_ptr<const Camera> c) { camera_ = std::move(c); }
    const std::shared_ptr<const Camera>& camera() const { return camera_; }

    // A prop is in at most one layer: inserting it here takes it out of its old one.
    void insertProp(const std::shared_ptr<Prop>& prop);
    void removeProp(const std::shared_ptr<Prop>& prop);
    void clear();
    // The props in draw order; a copy, so changes while walking it are safe.
    std::vector<std::shared_ptr<Prop>> propsInDrawOrder() const;
    std::size_t propCount() const { return props_.size(); }

    // World units (of the props, before the layer's own transform) to window pixels.
    Affine worldToWindow() const;
    std::optional<Vec2> windowToWorld(Vec2 windowPoint) const;
    // The viewport's rectangle holds the window point (left and top edges included).
    bool inViewport(Vec2 windowPoint) const;
    std::shared_ptr<Prop> propAt(Vec2 worldPoint) const;

    // Appends everything the layer shows this frame.
    void drawInto(DrawList& list) const;

private:
    friend class Prop;

    Viewport viewport_;
    std::shared_ptr<const Camera> camera_;
    std::vector<std::shared_ptr<Prop>> props_;
    std::uint64_t nextInsertion_ = 1;
    // The draw order, sorted again only after an insertion, a removal or a change of priority.
    mutable std::vector<std::shared_ptr<Prop>> ordered_;
    mutable bool orderDirty_ = false;
};

// What the window draws each frame: layers and nested lists, in order.
struct RenderList {
    struct Entry {
        std::shared_ptr<Layer> layer;
        std::shared_ptr<const RenderList> list;
    };
    std::vector<Entry> entries;

    void add(std::shared_ptr<Layer> layer) { entries.push_back({std::move(layer), nullptr}); }
    void add(std::shared_ptr<const RenderList> list) { entries.push_back({nullptr, std::move(list)}); }
    void drawInto(DrawList& list) const;
};

}  // namespace engine
