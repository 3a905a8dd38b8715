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

// Changed areas a few pixels apart are drawn as one; past that many, the two that grow least by
// joining are joined.
constexpr int kJoinDistance = 8;
constexpr std::size_t kMostAreas = 6;

// The changed areas of a frame in window pixels: each box added is taken to the pixels it
// touches, a pixel more on each side (a pixel is drawn when its centre lies inside; the margin
// spares rounding), and joined with the areas near it.
class ChangedAreas {
public:
    ChangedAreas(int windowW, int windowH) : w_(windowW), h_(windowH) {}

    void add(const Vertex* const* corners, int count) {
        float x0 = corners[0]->x, y0 = corners[0]->y, x1 = x0, y1 = y0;
        for (int k = 1; k < count; ++k) {
            x0 = std::min(x0, corners[k]->x);
            y0 = std::min(y0, corners[k]->y);
            x1 = std::max(x1, corners[k]->x);
            y1 = std::max(y1, corners[k]->y);
        }
        Box b{std::max(0, static_cast<int>(std::floor(x0)) - 1), std::max(0, static_cast<int>(std::floor(y0)) - 1),
              std::min(w_, static_cast<int>(std::ceil(x1)) + 1), std::min(h_, static_cast<int>(std::ceil(y1)) + 1)};
        if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
        for (auto it = boxes_.begin(); it != boxes_.end();) {
            if (near(*it, b)) {
                b = joined(*it, b);
                boxes_.erase(it);
                it = boxes_.begin();  // the grown box may reach others now
            } else {
                ++it;
            }
        }
        boxes_.push_back(b);
        if (boxes_.size() > kMostAreas) joinCheapestPair();
    }

    bool empty() const { return boxes_.empty(); }
    long long pixels() const {
        long long sum = 0;
        for (const Box& b : boxes_) sum += static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
        return sum;
    }
    std::vector<ScissorBox> areas() const {
        std::vector<ScissorBox> out;
        for (const Box& b : boxes_) out.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
        return out;
    }

private:
    struct Box {
        int x0, y0, x1, y1;
    };
    static bool near(const Box& a, const Box& b) {
        return a.x0 <= b.x1 + kJoinDistance && b.x0 <= a.x1 + kJoinDistance && a.y0 <= b.y1 + kJoinDistance &&
               b.y0 <= a.y1 + kJoinDistance;
    }
    static Box joined(const Box& a, const Box& b) {
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }
    static long long size(const Box& b) { return static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0); }
    void joinCheapestPair() {
        std::size_t bestI = 0, bestJ = 1;
        long long bestGrowth = -1;
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            for (std::size_t j = i + 1; j < boxes_.size(); ++j) {
                const long long growth = size(joined(boxes_[i], boxes_[j])) - size(boxes_[i]) - size(boxes_[j]);
                if (bestGrowth < 0 || growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
            }
        const Box b = joined(boxes_[bestI], boxes_[bestJ]);
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bestJ));
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bestI));
        // Joined, it may now lie near another: added again the same way.
        const Vertex corners[2] = {{static_cast<float>(b.x0 + 1), static_cast<float>(b.y0 + 1), 0, 0, 0},
                                   {static_cast<float>(b.x1 - 1), static_cast<float>(b.y1 - 1), 0, 0, 0}};
        const Vertex* pointers[2] = {&corners[0], &corners[1]};
        add(pointers, 2);
    }

    int w_, h_;
    std::vector<Box> boxes_;
};

// Whether two batches draw with the same state, wherever their indices lie in their lists.
bool sameState(const Batch& a, const Batch& b) { return a.state == b.state && a.mesh == b.mesh; }

}  // namespace

// A batch whose triangles kept their count changed where a triangle's corners changed, in its old
// place and its new; one whose count changed, wherever a triangle of it lay or lies. Changed areas larger
// than half the window count as the whole window: drawing them in part would save little.
FrameDamage FrameChange::damage(const DrawList& list, const FrameTarget& target) const {
    const FrameDamage whole{FrameDamage::Whole, {}};
    const auto& batches = list.batches();
    if (!recorded_ || !(target == target_) || batches.size() != batches_.size() || !(scratch_ == textures_)) return whole;
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    ChangedAreas changed(target.windowW, target.windowH);
    const auto addTriangles = [&](const std::vector<Vertex>& v, const std::vector<std::uint32_t>& idx, const Batch& b) {
        for (std::uint32_t i = 0; i + 2 < b.indexCount; i += 3) {
            const Vertex* corners[3] = {&v[idx[b.firstIndex + i]], &v[idx[b.firstIndex + i + 1]],
                                        &v[idx[b.firstIndex + i + 2]]};
            changed.add(corners, 3);
        }
    };
    for (std::size_t n = 0; n < batches.size(); ++n) {
        const Batch& now = batches[n];
        const Batch& before = batches_[n];
        if (!sameState(now, before)) return whole;
        if (now.mesh) continue;  // equal, state and all
        if (now.indexCount != before.indexCount) {
            addTriangles(vertices, indices, now);
            addTriangles(vertices_, indices_, before);
            continue;
        }
        for (std::uint32_t i = 0; i + 2 < now.indexCount; i += 3) {
            const Vertex* corners[6];
            bool same = true;
            for (int k = 0; k < 3; ++k) {
                corners[k] = &vertices[indices[now.firstIndex + i + k]];
                corners[k + 3] = &vertices_[indices_[before.firstIndex + i + k]];
                same = same && *corners[k] == *corners[k + 3];
            }
            if (same) continue;
            changed.add(corners, 3);
            changed.add(corners + 3, 3);
        }
    }
    if (changed.empty()) return {FrameDamage::None, {}};
    if (2 * changed.pixels() > static_cast<long long>(target.windowW) * target.windowH) return whole;
    return {FrameDamage::Area, changed.areas()};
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
