#pragma once

#include <memory>
#include <optional>

#include "engine/graphics/Mesh.h"
#include "engine/scene/Deck.h"

namespace engine {

// A mesh as a prop's deck. Made shared, it is retained by the renderer: uploaded once for each
// change of its vertices, and drawn with its prop's transform and colour.
class VertexMesh : public Deck, public Mesh, public std::enable_shared_from_this<VertexMesh> {
public:
    // The box of the vertices; none without vertices.
    std::optional<Rect> bounds(int index) const override;
    void draw(int index, Canvas& canvas) const override;
};

}  // namespace engine
