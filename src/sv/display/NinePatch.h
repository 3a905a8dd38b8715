#pragma once

#include <memory>
#include <string>

#include "engine/animation/Ease.h"
#include "engine/scene/StretchPatch.h"
#include "sv/display/DisplayObject.h"
#include "sv/display/TextureDrawable.h"

namespace engine {
class Action;
}

namespace sv {

// An image on a 3 by 3 grid whose corners keep their size while the middle row and column
// stretch, so one small skin backs a button or panel of any size. The deck stays the texture's
// size; the size is a scale on top of the user's own.
class NinePatch : public DisplayObject, public TextureDrawable<NinePatch> {
  public:
    NinePatch();

    static std::shared_ptr<NinePatch> create(const Params& params = {});
    // The same as {texture = texturePath}.
    static std::shared_ptr<NinePatch> create(std::string texturePath);

    using TextureDrawable<NinePatch>::setTexture;
    // A path: the shared texture of TextureManager.
    void setTexture(const std::string& path);

    // Needs a texture.
    void setSize(double width, double height);
    void setWidth(double width) { setSize(width, height_); }
    void setHeight(double height) { setSize(width_, height); }

    // The user's scale; the drawn scale is this times the one that fits the texture to the size.
    void setScl(double x, double y, double z = 1);
    Point3 getScl() const { return {sclX_, sclY_, sclZ_}; }
    // Animates the drawn scale to its current value times (x, y, z).
    std::shared_ptr<engine::Action> seekScl(double x, double y, double z, double sec, engine::EaseType mode = engine::kDefaultEase);
    // The platform object's own scale.
    void setOrignScl(double x, double y, double z = 1) { DisplayObject::setScl(x, y, z); }
    Point3 getOrignScl() const { return DisplayObject::getScl(); }
    std::shared_ptr<engine::Action> seekOrignScl(double x, double y, double z, double sec, engine::EaseType mode = engine::kDefaultEase);

    // The proportions of the three columns or rows; the middle one always stretches.
    void setStretchColumns(double col1, double col2, double col3);
    void setStretchRows(double row1, double row2, double row3);

    std::optional<Bounds> getBounds() const override;

    // For the mixin.
    engine::StretchPatch& ownDeck() { return *deck_; }
    const std::shared_ptr<engine::StretchPatch>& patchDeck() const { return deck_; }
    std::shared_ptr<engine::Texture>& textureField() { return texture_; }
    const std::shared_ptr<engine::Texture>& textureField() const { return texture_; }
    TextureSource& texturePathField() { return texturePath_; }
    const TextureSource& texturePathField() const { return texturePath_; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    std::shared_ptr<engine::StretchPatch> deck_;
    std::shared_ptr<engine::Texture> texture_;
    TextureSource texturePath_;
    double width_ = 0, height_ = 0;
    double sclX_ = 1, sclY_ = 1, sclZ_ = 1;
};

}  // namespace sv
