#pragma once

#include <optional>

#include "engine/graphics/Texture.h"
#include "engine/scene/Deck.h"
#include "sv/lang/Class.h"

namespace sv {

// The mixin of classes whose size is a centred rectangle of their own single-quad deck. The
// host offers ownDeck() (the quad) and getTexture() (none when it has no texture).
template <class Host>
class Resizable {
    // Its own reach to the host: a class takes in more than one mixin, so Mixin<Host> would be
    // an ambiguous base.
    Host& host() { return static_cast<Host&>(*this); }
    const Host& host() const { return static_cast<const Host&>(*this); }

  public:
    // A missing side is the texture's, when there is a texture, else the current one.
    void setSize(std::optional<double> width, std::optional<double> height) {
        Host& self = host();
        if (const auto& texture = self.getTexture()) {
            if (!width) width = texture->width();
            if (!height) height = texture->height();
        }
        const double w = width.value_or(self.getWidth());
        const double h = height.value_or(self.getHeight());
        self.ownDeck().setRect({static_cast<float>(-w / 2), static_cast<float>(-h / 2),
                                static_cast<float>(w / 2), static_cast<float>(h / 2)});
    }
    void setWidth(double w) { setSize(w, host().getHeight()); }
    void setHeight(double h) { setSize(host().getWidth(), h); }
    bool isResizable() const { return true; }
};

}  // namespace sv
