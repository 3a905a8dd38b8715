#pragma once

#include <memory>
#include <string>

#include "sv/display/DisplayObject.h"
#include "sv/util/PropertyUtil.h"

namespace sv {

// The skins of the skinned widgets: a display class named by a theme ("NinePatch" or
// "Sprite") made with a texture path, and the few operations the widgets need of either.
namespace Skin {

// An unknown class name logs a warning and makes a nine-patch.
std::shared_ptr<DisplayObject> create(const Value& skinClass, const std::string& texturePath);
void setTexture(DisplayObject& skin, const std::string& texturePath);
void setSize(DisplayObject& skin, double width, double height);
// The skin texture's pixel size; (0, 0) without one.
std::pair<double, double> textureSize(const DisplayObject& skin);
// A list of numbers (r, g, b, a); anything else leaves the colour.
void applyColor(DisplayObject& target, const Value& color);
// Places an object by its top-left corner in its parent's coordinates.
void placeTopLeft(DisplayObject& object, double left, double top);
std::string text(const Value& value);
// (left, top, right, bottom); zeros for anything but a list of numbers.
struct Padding {
    double left = 0, top = 0, right = 0, bottom = 0;
};
Padding padding(const Value& value);

}  // namespace Skin
}  // namespace sv
