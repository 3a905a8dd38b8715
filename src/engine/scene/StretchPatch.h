#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Deck.h"

namespace engine {

// One texture drawn on a grid of rows and columns: the stretching ones take up the prop's own
// scale, the others keep their size (in the prop's parent's units) as the prop is scaled. The
// proportions of each axis divide the texture rectangle; with no stretching part on an axis,
// the whole axis scales.
class StretchPatch : public Deck {
public:
    struct Span {
        float proportion = 0;
        bool stretch = false;
    };

    // Three rows and three columns of a third each, the middle ones stretching.
    StretchPatch();

    void setTexture(std::shared_ptr<const Texture> t) { texture_ = std::move(t); }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    void setRect(const Rect& r) { rect_ = r; }
    const Rect& rect() const { return rect_; }
    void setUVRect(const Rect& uv) { uv_ = uv; }
    const Rect& uvRect() const { return uv_; }

    // Replaces an axis's spans; negative proportions count as 0.
    void setColumns(std::vector<Span> columns);
    void setRows(std::vector<Span> rows);
    const std::vector<Span>& columns() const { return columns_; }
    const std::vector<Span>& rows() const { return rows_; }

    // The edges of the parts along an axis, in local units, for a rectangle side from `from`
    // to `to` drawn at `scale`: one more edge than spans.
    static std::vector<float> edges(const std::vector<Span>& spans, float from, float to, float scale);

    std::optional<Rect> bounds(int index) const override;
    void draw(int index, Canvas& canvas) const override;

private:
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Rect uv_{0, 0, 1, 1};
    std::vector<Span> columns_;
    std::vector<Span> rows_;
};

}  // namespace engine
