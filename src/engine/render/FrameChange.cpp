#include "engine/render/FrameChange.h"

#include <algorithm>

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

bool FrameChange::changed(const DrawList& list, const FrameTarget& target) {
    stampTextures(list, scratch_);
    const bool same = recorded_ && target == target_ && list.batches() == batches_ && scratch_ == textures_ &&
                      list.indices() == indices_ && list.vertices() == vertices_;
    if (same) return false;
    recorded_ = true;
    target_ = target;
    vertices_ = list.vertices();
    indices_ = list.indices();
    batches_ = list.batches();
    std::swap(textures_, scratch_);
    return true;
}

}  // namespace engine
