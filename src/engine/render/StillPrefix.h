#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/DrawList.h"

namespace engine {

// Tells how many of a frame's first batches draw exactly what they drew in the frame before:
// the same state, the same triangles at the same places in the same colours, the same pixels of
// the same textures. Those can come from a copy kept of them instead of being drawn again.
class StillPrefix {
public:
    // How many first batches of `list` equal those of the frame last recorded; records `list`.
    std::size_t compareAndRecord(const DrawList& list);
    void forget() { batches_.clear(); }

private:
    struct Stamp {
        std::uint64_t texture = 0, revision = 0, program = 0;
        bool released = false;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const Batch& b);
    bool sameBatch(const DrawList& list, std::size_t n) const;

    std::vector<Batch> batches_;
    std::vector<Stamp> stamps_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
