#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

class Canvas;
class Texture;

// What a prop draws: one or more entries, addressed by an index from 1.
class Deck {
public:
    virtual ~Deck() = default;
    virtual std::optional<Rect> bounds(int index) const = 0;
    virtual void draw(int index, Canvas& canvas) const = 0;
};

// One textured rectangle. The texture rectangle spans the geometry corner to corner:
// (x0, y0) shows (u0, v0) and (x1, y1) shows (u1, v1).
class Quad : public Deck {
public:
    void setTexture(std::shared_ptr<const Texture> t) { texture_ = std::move(t); }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    void setRect(const Rect& r) { rect_ = r; }
    const Rect& rect() const { return rect_; }
    void setUVRect(const Rect& uv) { uv_ = uv; }
    const Rect& uvRect() const { return uv_; }

    std::optional<Rect> bounds(int index) const override;
    void draw(int index, Canvas& canvas) const override;

private:
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Rect uv_{0, 0, 1, 1};
};

// N entries on one texture, each with a rectangle and four free texture corners. The corners
// belong, in order, to the geometry corners (x0, y1), (x1, y1), (x1, y0), (x0, y0): top left,
// top right, bottom right, bottom left of a rectangle whose y grows upwards.
class QuadList : public Deck {
public:
    explicit QuadList(int count);
    void setTexture(std::shared_ptr<const Texture> t) { texture_ = std::move(t); }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    int count() const { return static_cast<int>(entries_.size()); }
    // Out-of-range indices are ignored.
    void setRect(int index, const Rect& r);
    void setUVQuad(int index, const Vec2 (&corners)[4]);

    std::optional<Rect> bounds(int index) const override;
    void draw(int index, Canvas& canvas) const override;

private:
    struct Entry {
        Rect rect;
        Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    };
    std::shared_ptr<const Texture> texture_;
    std::vector<Entry> entries_;
};

// Drawn by a callback with the pen operations of the canvas; its rectangle answers hit tests.
class ScriptDeck : public Deck {
public:
    using DrawFunction = std::function<void(int index, Canvas& canvas)>;
    void setDrawFunction(DrawFunction f) { draw_ = std::move(f); }
    void setRect(const Rect& r) { rect_ = r; }
    const Rect& rect() const { return rect_; }

    std::optional<Rect> bounds(int index) const override;
    void draw(int index, Canvas& canvas) const override;

private:
    DrawFunction draw_;
    Rect rect_;
};

}  // namespace engine
