#pragma once

#include <memory>
#include <random>
#include <string>

#include "engine/core/Timer.h"
#include "engine/scene/Deck.h"
#include "sv/display/DisplayObject.h"
#include "sv/display/Resizable.h"
#include "sv/display/TextureDrawable.h"

namespace sv {

class Animation;

// The textured quad of the framework. Every sprite starts at the default scale (the screen
// profile's sprite scale, set at start-up), and can carry two endless effects: a random scale
// wobble and a random colour-tint cycle. Disposing leaves them running, as the sprite stays
// usable; they end when they are ended or when the sprite is destroyed.
class Sprite : public DisplayObject, public TextureDrawable<Sprite>, public Resizable<Sprite> {
  public:
    Sprite();
    ~Sprite() override;

    static std::shared_ptr<Sprite> create(const Params& params = {});
    // The same as {texture = texturePath}.
    static std::shared_ptr<Sprite> create(std::string texturePath);

    // The scale every sprite made from now on starts at.
    static void setDefaultScale(double x, double y);
    static double defaultScaleX();
    static double defaultScaleY();
    // The presentation's own numbers for the wobble and the colour cycle; tests seed it.
    static std::mt19937& effectRandom();

    // Frees the shared texture of the path for every user of it; nothing without a path.
    void release();

    void bounce(int force = 100);
    void stopBounce();
    void endBounce();
    bool isBouncing() const { return isBouncing_; }
    const std::shared_ptr<Animation>& bounceAnim() const { return bounceAnim_; }

    void autoTransformColor();
    void stopAutoTransformColor();
    void endAutoTransformColor();
    bool isTransformColor() const { return isTransformColor_; }
    bool isWaitingToTransformColor() const {
        return waitTransformColorTimer_ && waitTransformColorTimer_->isBusy();
    }

    // For the mixins.
    engine::Quad& ownDeck() { return *deck_; }
    const std::shared_ptr<engine::Quad>& quadDeck() const { return deck_; }
    std::shared_ptr<engine::Texture>& textureField() { return texture_; }
    const std::shared_ptr<engine::Texture>& textureField() const { return texture_; }
    TextureSource& texturePathField() { return texturePath_; }
    const TextureSource& texturePathField() const { return texturePath_; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    void stopEffects();
    void cancelColorWait();

    std::shared_ptr<engine::Quad> deck_;
    std::shared_ptr<engine::Texture> texture_;
    TextureSource texturePath_;

    bool isBouncing_ = false;
    std::shared_ptr<Animation> bounceAnim_;
    bool hasBaseScale_ = false;
    double sclX_ = 0, sclY_ = 0;

    bool isTransformColor_ = false;
    std::shared_ptr<Animation> transformColorAnim_;
    std::shared_ptr<engine::Timer> waitTransformColorTimer_;
    int transformColorDelayCount_ = 0;
    double colorR_ = 1, colorG_ = 1, colorB_ = 1;
};

}  // namespace sv
