#include "engine/platform/DrawList.h"

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    kept_.clear();
}

void DrawList::add(const DrawState& state, const Vertex* vertices, std::size_t vertexCount,
                   const std::uint32_t* indices, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    if (batches_.empty() || !(batches_.back().state == state)) {
        batches_.push_back({state, static_cast<std::uint32_t>(indices_.size()), 0});
    }
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    batches_.back().indexCount += static_cast<std::uint32_t>(indexCount);
}

void DrawList::addQuad(const DrawState& state, const Vertex (&corners)[4]) {
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    add(state, corners, 4, kQuad, 6);
}

void DrawList::keep(std::shared_ptr<const Texture> texture) {
    if (texture && (kept_.empty() || kept_.back() != texture)) kept_.push_back(std::move(texture));
}

}  // namespace engine
