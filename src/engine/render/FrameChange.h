#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/DrawList.h"
#include "engine/math/Color.h"

namespace engine {

// What a frame is drawn into besides its draw list.
struct FrameTarget {
    // The picture: the coordinates its draw list uses, and its size in pixels (HiDPI aware).
    int windowW = 0, windowH = 0;
    int drawableW = 0, drawableH = 0;
    Color clear;
    // A framebuffer of another shape shows the picture letterboxed: the picture's lower left
    // corner in it (GL pixels, y up) and its whole size. The bars show the clear colour.
    int pictureX = 0, pictureY = 0;
    int framebufferW = 0, framebufferH = 0;
    bool operator==(const FrameTarget&) const = default;
};

// How a frame differs from the one last recorded: not at all, only inside `areas` (window
// pixels, apart from each other: every pixel outside them is drawn as before), or anywhere.
struct FrameDamage {
    enum Kind { None, Area, Whole };
    Kind kind = Whole;
    std::vector<ScissorBox> areas;
};

// Tells whether a frame would show anything else than the frame last shown, so that an idle
// program neither renders nor presents. The frame is compared as it is drawn: its draw list
// (every vertex, index and batch state), the identity and pixel revision of each texture it
// samples and the identity of each shader program it uses, and its target; whatever changed in the scene graph, text or render list shows there.
class FrameChange {
public:
    // How the frame differs from the one last recorded; records it either way.
    FrameDamage compare(const DrawList& list, const FrameTarget& target);
    // The next frame counts as changed (the window was uncovered, or drawn outside this record).
    void invalidate() { recorded_ = false; }

private:
    struct TextureStamp {
        std::uint64_t serial = 0;
        std::uint64_t revision = 0;
        bool released = false;
        // A program a batch is drawn with: a later one may take the address of a freed one.
        std::uint64_t program = 0;
        bool operator==(const TextureStamp&) const = default;
    };
    static void stampTextures(const DrawList& list, std::vector<TextureStamp>& out);
    // Where the frame differs from the record of the same batches and textures.
    FrameDamage damage(const DrawList& list, const FrameTarget& target) const;

    bool recorded_ = false;
    FrameTarget target_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<TextureStamp> textures_;
    std::vector<TextureStamp> scratch_;
};

}  // namespace engine
