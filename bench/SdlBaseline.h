#pragma once

// A frame of our draw list replayed through SDL_Renderer on a window of its own: one
// SDL_RenderCopyExF per quad, with textures made from the same pixels. The baseline the frame
// benches measure our renderer beside.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/DrawList.h"

namespace engine {
class Texture;
}

namespace bench {

// One quad of our draw list as SDL_RenderCopyExF takes it: the texels it shows, where, turned
// how much about its centre, flipped or not, and its colour.
struct SdlQuad {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    std::optional<engine::ScissorBox> scissor;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    std::uint32_t rgba;
};

class SdlBaseline {
public:
    SdlBaseline(const engine::DrawList& list, int width, int height);
    ~SdlBaseline();
    SdlBaseline(const SdlBaseline&) = delete;
    SdlBaseline& operator=(const SdlBaseline&) = delete;

    std::size_t quads() const { return quads_.size(); }
    // Draws the frame and waits for it with `finish` (glFinish).
    void frame(void (*finish)());
    void saveShot(const char* file) const;

    std::string error;

private:
    static SdlQuad quadOf(const engine::Vertex* c, const engine::Texture& t, SDL_Texture* st,
                          const engine::Material& state);

    int width_, height_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* r_ = nullptr;
    std::map<const engine::Texture*, SDL_Texture*> textures_;
    std::vector<SdlQuad> quads_;
};

}  // namespace bench
