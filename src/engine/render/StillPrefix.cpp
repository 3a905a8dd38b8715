/*
 * Compares a frame's draw list with a recorded copy of the one before, batch by batch from the
 * front, and stops at the first difference. The new list then replaces the copy, so each call sets
 * the base for the next.
 */
#include "engine/render/StillPrefix.h"

#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"

namespace engine {

StillPrefix::Stamp StillPrefix::stampOf(const Batch& b) {
    Stamp s;
    if (b.state.texture != nullptr) {
        s.texture = b.state.texture->serial();
        s.revision = b.state.texture->revision();
        s.released = b.state.texture->released();
    }
    if (b.state.program != nullptr) s.program = b.state.program->serial();
    return s;
}

bool StillPrefix::sameBatch(const DrawList& list, std::size_t n) const {
    const Batch& b = list.batches()[n];
    // The size test comes first because it guards both lookups at n. After forget() it fails at
    // once, so the next count is 0.
    if (n >= batches_.size() || !(b == batches_[n]) || !(stampOf(b) == stamps_[n])) return false;
    const auto& indices = list.indices();
    const auto& vertices = list.vertices();
    if (b.firstIndex + b.indexCount > indices_.size()) return false;
    for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
        const std::uint32_t v = indices[i];
        if (v != indices_[i] || v >= vertices_.size() || !(vertices[v] == vertices_[v])) return false;
    }
    return true;
}

std::size_t StillPrefix::compareAndRecord(const DrawList& list) {
    const auto& batches = list.batches();
    std::size_t same = 0;
    while (same < batches.size() && sameBatch(list, same)) ++same;
    // Recording waits until the count is done, since sameBatch reads the old copies.
    batches_ = batches;
    stamps_.clear();
    for (const Batch& b : batches) stamps_.push_back(stampOf(b));
    vertices_ = list.vertices();
    indices_ = list.indices();
    return same;
}

}  // namespace engine
