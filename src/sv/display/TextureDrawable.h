#pragma once

#include <memory>
#include <string>
#include <variant>

#include "engine/graphics/Texture.h"
#include "sv/lang/Class.h"
#include "sv/manager/TextureManager.h"
#include "sv/util/Failure.h"
#include "sv/util/PropertyUtil.h"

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
    // A path: the shared texture of TextureManager.
    void setTexture(const std::string& path) { apply(TextureManager::request(path), path); }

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

// The "texture" parameter of a TextureDrawable class C: a path (the shared texture of
// TextureManager) or a texture; and its getters.
template <class C>
void addTextureProperties(PropertyTable& t) {
    t.template setter<C>("setTexture", [](C& s, const Arguments& a) {
        if (const auto* path = a[0].text()) {
            s.setTexture(*path);
        } else if (const auto* texture = a[0].as<std::shared_ptr<engine::Texture>>()) {
            s.setTexture(*texture);
        } else {
            s.setTexture(std::shared_ptr<engine::Texture>());
        }
    });
    t.template getter<C>("getTexture", [](C& s) { return s.getTexture(); });
    t.template getter<C>("getTexturePath", [](C& s) {
        const TextureSource& source = s.getTexturePath();
        if (const auto* path = std::get_if<std::string>(&source)) return Value(*path);
        if (const auto* texture = std::get_if<std::shared_ptr<engine::Texture>>(&source)) return Value(*texture);
        return Value();
    });
}

}  // namespace sv
