#include "engine/render/FrameChange.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"

namespace engine {

void FrameChange::stampTextures(const DrawList& list, std::vector<TextureStamp>& out) {
    out.clear();
    for (const Batch& b : list.batches()) {
        if (b.state.texture == nullptr) {
            out.push_back({});
            continue;
        }
        const Texture& t = *b.state.texture;
        out.push_back({t.serial(), t.revision(), t.released(), b.state.program ? b.state.program->serial() : 0});
    }
}

namespace {

// The window pixels a rectangle of window units touches, grown by `margin`.
struct Bounds {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void add(const Vertex& v) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    bool empty() const { return x1 < x0; }
};

// Whether two batches draw with the same state, wherever their indices lie in their lists.
bool sameState(const Batch& a, const Batch& b) { return a.state == b.state && a.mesh == b.mesh; }

}  // namespace

// A batch whose triangles kept their count changed where a triangle's corners changed, old place
// and new; one whose count changed, anywhere it lay or lies. A changed area larger than half the
// window counts as the whole window: drawing it in part would save little.
FrameDamage FrameChange::damage(const DrawList& list, const FrameTarget& target) const {
    const FrameDamage whole{FrameDamage::Whole, {}};
    const auto& batches = list.batches();
    if (!recorded_ || !(target == target_) || batches.size() != batches_.size() || !(scratch_ == textures_)) return whole;
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    Bounds changed;
    for (std::size_t n = 0; n < batches.size(); ++n) {
        const Batch& now = batches[n];
        const Batch& before = batches_[n];
        if (!sameState(now, before)) return whole;
        if (now.mesh) continue;  // equal, state and all
        if (now.indexCount != before.indexCount) {
            for (std::uint32_t i = 0; i < now.indexCount; ++i) changed.add(vertices[indices[now.firstIndex + i]]);
            for (std::uint32_t i = 0; i < before.indexCount; ++i) changed.add(vertices_[indices_[before.firstIndex + i]]);
            continue;
        }
        for (std::uint32_t i = 0; i + 2 < now.indexCount; i += 3) {
            const Vertex* a[3];
            const Vertex* b[3];
            bool same = true;
            for (int k = 0; k < 3; ++k) {
                a[k] = &vertices[indices[now.firstIndex + i + k]];
                b[k] = &vertices_[indices_[before.firstIndex + i + k]];
                same = same && *a[k] == *b[k];
            }
            if (same) continue;
            for (int k = 0; k < 3; ++k) {
                changed.add(*a[k]);
                changed.add(*b[k]);
            }
        }
    }
    if (changed.empty()) return {FrameDamage::None, {}};
    // A pixel is drawn when its centre lies inside; a pixel more on each side spares rounding.
    const int x0 = std::max(0, static_cast<int>(std::floor(changed.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(changed.y0)) - 1);
    const int x1 = std::min(target.windowW, static_cast<int>(std::ceil(changed.x1)) + 1);
    const int y1 = std::min(target.windowH, static_cast<int>(std::ceil(changed.y1)) + 1);
    if (x1 <= x0 || y1 <= y0) return {FrameDamage::None, {}};
    const double share = static_cast<double>(x1 - x0) * (y1 - y0) / (static_cast<double>(target.windowW) * target.windowH);
    if (share > 0.5) return whole;
    return {FrameDamage::Area, {x0, y0, x1 - x0, y1 - y0}};
}

FrameDamage FrameChange::compare(const DrawList& list, const FrameTarget& target) {
    stampTextures(list, scratch_);
    const bool same = recorded_ && target == target_ && list.batches() == batches_ && scratch_ == textures_ &&
                      list.indices() == indices_ && list.vertices() == vertices_;
    if (same) return {FrameDamage::None, {}};
    FrameDamage result = damage(list, target);
    // Drawn the same though the batches differ (a flag of theirs): still drawn, as a whole.
    if (result.kind == FrameDamage::None) result = {FrameDamage::Whole, {}};
    recorded_ = true;
    target_ = target;
    vertices_ = list.vertices();
    indices_ = list.indices();
    batches_ = list.batches();
    std::swap(textures_, scratch_);
    return result;
}

}  // namespace engine
