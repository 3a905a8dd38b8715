/*
 * Converts a finished draw list once, in the constructor, into SDL textures and a flat vector of
 * ready quads, then replays that vector in order on each call to `frame`. Batches sharing an
 * engine texture share one SDL texture, found through the `textures_` map. If the window or
 * renderer can't be made, `error` holds the reason and no quads exist, so callers check it before
 * drawing.
 */
#include "SdlBaseline.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"

namespace bench {
namespace {

// The shader is tested first: TextureOnly overwrites the target whatever `state.blend` says. The
// default adds the source at full strength, which suits colours already multiplied by their alpha.
SDL_BlendMode sdlBlend(const engine::Material& state) {
    if (state.shader == engine::Shader::TextureOnly) return SDL_BLENDMODE_NONE;
    const auto compose = [](SDL_BlendFactor src, SDL_BlendFactor dst) {
        return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, src, dst, SDL_BLENDOPERATION_ADD);
    };
    switch (state.blend) {
        case engine::BlendMode::Add: return compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE);
        case engine::BlendMode::AlphaAdd: return compose(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE);
        default: return compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace

SdlBaseline::SdlBaseline(const engine::DrawList& list, int width, int height) : width_(width), height_(height) {
    // SDL reads the driver hint when the renderer is created, so the hints come first.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    window_ = SDL_CreateWindow("sdl baseline", 0, 0, width, height, SDL_WINDOW_OPENGL);
    r_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (r_ == nullptr) {
        error = SDL_GetError();
        return;
    }
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (const engine::Batch& b : list.batches()) {
        const engine::Texture* t = b.state.texture;
        // A reference into the map: the first sight of a texture inserts a null entry, which the
        // branch below fills in place.
        SDL_Texture*& st = textures_[t];
        if (st == nullptr) {
            st = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
            SDL_UpdateTexture(st, nullptr, t->pixels().data(), t->width() * 4);
        }
        // Quads are four vertices and six indices each; the first index is the first corner.
        for (std::uint32_t i = b.firstIndex; i + 6 <= b.firstIndex + b.indexCount; i += 6)
            quads_.push_back(quadOf(&v[idx[i]], *t, st, b.state));
    }
}

SdlBaseline::~SdlBaseline() {
    // Textures go before the renderer, which would free them itself and leave these pointers
    // dangling.
    for (const auto& [t, st] : textures_) SDL_DestroyTexture(st);
    if (r_) SDL_DestroyRenderer(r_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlBaseline::frame(void (*finish)()) {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    for (const SdlQuad& q : quads_) {
        if (q.scissor) {
            const SDL_Rect clip{q.scissor->x, q.scissor->y, q.scissor->w, q.scissor->h};
            SDL_RenderSetClipRect(r_, &clip);
        } else {
            SDL_RenderSetClipRect(r_, nullptr);
        }
        // Blend, colour and alpha belong to the texture, not the copy, so they're set again for
        // each quad.
        SDL_SetTextureBlendMode(q.texture, q.blend);
        // Red is the lowest byte: 0x80FF4020 gives red 0x20, green 0x40, blue 0xFF and alpha 0x80.
        SDL_SetTextureColorMod(q.texture, q.rgba & 0xff, (q.rgba >> 8) & 0xff, (q.rgba >> 16) & 0xff);
        SDL_SetTextureAlphaMod(q.texture, q.rgba >> 24);
        SDL_RenderCopyExF(r_, q.texture, &q.src, &q.dst, q.angle, nullptr, q.flip);
    }
    // Batched copies may still be queued in SDL; they must reach GL before `finish` can wait for
    // them.
    SDL_RenderFlush(r_);
    finish();
}

void SdlBaseline::saveShot(const char* file) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch);
    IMG_SavePNG(s, file);
    SDL_FreeSurface(s);
}

SdlQuad SdlBaseline::quadOf(const engine::Vertex* c, const engine::Texture& t, SDL_Texture* st,
                            const engine::Material& state) {
    // The corner showing the texels' top left, its neighbours along u and along v.
    int k = 0;
    // On a tie the earlier corner stays. The four corners must run round the outline, so k+1 and
    // k+3 are its neighbours.
    for (int j = 1; j < 4; ++j)
        if (c[j].u + c[j].v < c[k].u + c[k].v) k = j;
    const engine::Vertex& o = c[k];
    const engine::Vertex& n1 = c[(k + 1) % 4];
    const engine::Vertex& n3 = c[(k + 3) % 4];
    const bool n1AlongU = std::abs(n1.u - o.u) > std::abs(n1.v - o.v);
    const engine::Vertex& alongU = n1AlongU ? n1 : n3;
    const engine::Vertex& alongV = n1AlongU ? n3 : n1;
    const float ux = alongU.x - o.x, uy = alongU.y - o.y, vx = alongV.x - o.x, vy = alongV.y - o.y;
    const float w = std::hypot(ux, uy), h = std::hypot(vx, vy);
    const float cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
    const auto texels = [](float a, int side) { return static_cast<int>(std::lround(a * static_cast<float>(side))); };
    // For example, u from 0.25 to 0.5 on a texture 128 wide gives x 32 and width 32. A span
    // rounding to zero, or a negative one, becomes one texel.
    const SDL_Rect src{texels(o.u, t.width()), texels(o.v, t.height()),
                       std::max(1, texels(alongU.u - o.u, t.width())), std::max(1, texels(alongV.v - o.v, t.height()))};
    // With y down, u along (10, 0) and v along (0, 10) give +100, no flip; v along (0, -10) gives
    // -100, a mirrored quad.
    const SDL_RendererFlip flip = ux * vy - uy * vx < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    return {st, sdlBlend(state), state.scissor, src, SDL_FRect{cx - w / 2, cy - h / 2, w, h},
            std::atan2(uy, ux) * 180.0 / M_PI, flip, c[0].rgba};
}

}  // namespace bench
