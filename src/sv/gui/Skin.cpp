/*
 * Builds and adjusts the display object that draws a widget's skin, so that widgets can hold it as
 * a plain DisplayObject. Operations that differ between a nine-patch and a sprite find the
 * concrete class by dynamic cast, and an object of neither class is left as it is. Style values
 * arrive as loosely typed Values, and the helpers here turn them into text, colours and paddings
 * with fallbacks instead of errors.
 */
#include "sv/gui/Skin.h"

#include "sv/display/NinePatch.h"
#include "sv/display/Sprite.h"
#include "sv/util/Logger.h"

namespace sv::Skin {

std::shared_ptr<DisplayObject> create(const Value& skinClass, const std::string& texturePath) {
    const std::string name = text(skinClass);
    if (name == "Sprite") return Sprite::create(texturePath);
    // The warning doesn't stop the call; a value that isn't text reads as an empty name and also
    // ends up here.
    if (name != "NinePatch") Logger::warn("Skin", "create()", "unknown skin class", name);
    return NinePatch::create(texturePath);
}

void setTexture(DisplayObject& skin, const std::string& texturePath) {
    if (texturePath.empty()) return;
    if (auto* patch = dynamic_cast<NinePatch*>(&skin)) {
        patch->setTexture(texturePath);
    } else if (auto* sprite = dynamic_cast<Sprite*>(&skin)) {
        sprite->setTexture(texturePath);
    }
}

void setSize(DisplayObject& skin, double width, double height) {
    if (auto* patch = dynamic_cast<NinePatch*>(&skin)) {
        // A nine-patch is sized only once it has a texture, while a sprite is sized regardless.
        if (patch->getTexture()) patch->setSize(width, height);
    } else if (auto* sprite = dynamic_cast<Sprite*>(&skin)) {
        sprite->setSize(width, height);
    }
}

std::pair<double, double> textureSize(const DisplayObject& skin) {
    std::shared_ptr<engine::Texture> texture;
    if (const auto* patch = dynamic_cast<const NinePatch*>(&skin)) texture = patch->getTexture();
    if (const auto* sprite = dynamic_cast<const Sprite*>(&skin)) texture = sprite->getTexture();
    if (!texture) return {0, 0};
    return {texture->width(), texture->height()};
}

void applyColor(DisplayObject& target, const Value& color) {
    const auto* list = color.list();
    if (!list || list->items.size() < 3) return;
    // A missing or non-numeric entry takes the fallback, so {0.5, 0.5, 0.5} gets alpha 1.
    const auto at = [&](std::size_t i, double missing) {
        return i < list->items.size() ? list->items[i].number().value_or(missing) : missing;
    };
    target.setColor(at(0, 1), at(1, 1), at(2, 1), at(3, 1));
}

void placeTopLeft(DisplayObject& object, double left, double top) {
    object.setLeft(left);
    object.setTop(top);
}

std::string text(const Value& value) {
    const auto* t = value.text();
    return t ? *t : std::string();
}

Padding padding(const Value& value) {
    Padding p;
    const auto* list = value.list();
    if (!list) return p;
    // The order of this array fixes the meaning of list positions: {10, 5} gives left 10, top 5
    // and zeros for the rest, and entries after the fourth are ignored.
    double* sides[4] = {&p.left, &p.top, &p.right, &p.bottom};
    for (std::size_t i = 0; i < 4 && i < list->items.size(); ++i) *sides[i] = list->items[i].number().value_or(0);
    return p;
}

}  // namespace sv::Skin
