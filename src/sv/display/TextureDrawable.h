#pragma once

#include <memory>
#include <string>
#include <variant>

#include "engine/platform/Texture.h"
#include "sv/lang/Class.h"
#include "sv/util/Failure.h"

namespace sv {

// What setTexture was last given: a path or a texture.
using TextureSource = std::variant<std::monostate, std::string, std::shared_ptr<engine::Texture>>;

// The mixin of classes that draw a texture on their own quad. The host keeps the fields
// (textureField(), texturePathField()) and offers ownDeck() and, when it is Resizable, setSize.
template <class Host>
class TextureDrawable {
    // Its own reach to the host: a class takes in more than one mixin, so Mixin<Host> would be
    // an ambiguous base.
    Host& host() { return static_cast<Host&>(*this); }
    const Host& host() const { return static_cast<const Host&>(*this); }

  public:
    void setTexture(const std::shared_ptr<engine::Texture>& texture) { apply(texture, texture); }

    const std::shared_ptr<engine::Texture>& getTexture() const { return host().textureField(); }
    const TextureSource& getTexturePath() const { return host().texturePathField(); }

  protected:
    // The first texture sizes the object to the texture's pixels; a later one keeps the size.
    void apply(const std::shared_ptr<engine::Texture>& texture, TextureSource source) {
        assertThat(texture != nullptr, "texture nil value!");
        Host& self = host();
        self.texturePathField() = std::move(source);
        if (texture == self.textureField()) return;
        const bool sizeToTexture = self.textureField() == nullptr;
        self.textureField() = texture;
        self.ownDeck().setTexture(texture);
        if (sizeToTexture) self.setSize(texture->width(), texture->height());
    }
};

}  // namespace sv
