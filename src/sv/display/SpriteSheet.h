#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/StepCurve.h"
#include "engine/core/Timer.h"
#include "engine/scene/Deck.h"
#include "sv/display/DisplayObject.h"
#include "sv/display/TextureDrawable.h"
#include "sv/display/TextureSheet.h"

namespace sv {

class TMXObject;
class SpriteSheet;

// Ends a sprite's play-once animation: stops and drops its timer, then calls its onAnimEnd.
void onAnimListener(SpriteSheet& sprite, const std::shared_ptr<engine::CurveAnimation>& animation);

// A display object that shows one frame at a time of a texture cut into frames (the deck
// index, from 1), and plays named frame animations on it. It starts at the global display
// scale, as every sprite does.
class SpriteSheet : public DisplayObject, public TextureDrawable<SpriteSheet> {
  public:
    using Mode = engine::CurveAnimation::Mode;
    static constexpr Mode MODE_LOOP = Mode::Loop;
    static constexpr Mode MODE_NORMAL = Mode::Once;

    struct SheetAnim {
        std::optional<std::string> name;  // its position in the list, from 1, when none
        std::vector<int> indexes;
        double sec = 0;
        Mode mode = MODE_LOOP;
    };

    SpriteSheet();
    ~SpriteSheet() override;
    static std::shared_ptr<SpriteSheet> create(const Params& params = {});
    // The same as {texture = texturePath}.
    static std::shared_ptr<SpriteSheet> create(std::string texturePath);

    // Frames of a grid; the counts default to what fits the texture.
    void setTiledSheets(double tileWidth, double tileHeight, std::optional<int> tileX = std::nullopt,
                        std::optional<int> tileY = std::nullopt, double spacing = 0, double margin = 0);
    // tileX by tileY frames that share the texture evenly.
    void setTileSize(int tileX, int tileY);
    // One frame per sheet, centred on the sprite's origin; needs a texture.
    void setSheets(const std::vector<TextureSheet>& sheets);
    int sheetSize() const { return sheetSize_; }

    void setSheetAnims(const std::vector<SheetAnim>& anims);
    void setSheetAnim(const std::string& name, const std::vector<int>& indexes, double sec,
                      Mode mode = MODE_LOOP);
    std::shared_ptr<engine::CurveAnimation> getSheetAnim(const std::string& name) const;

    void playAnim(const std::string& name);
    using AnimEnd = std::function<void(SpriteSheet&)>;
    void playAnimWithCallback(const std::string& name, AnimEnd onAnimEnd);
    void stopAnim();
    bool isCurrentAnim(const std::string& name) const;

    const std::shared_ptr<engine::CurveAnimation>& currentAnim() const { return currentAnim_; }
    // Of the animation defined last.
    double animTime() const { return animTime_; }
    Mode animMode() const { return animMode_; }
    const std::shared_ptr<engine::Timer>& timer() const { return timer_; }

    // The map object it shows, when the tile-map view made it.
    std::shared_ptr<TMXObject> mapObject;

    // A sheet's size is its frame's; before the first cut, the whole texture is one frame.
    void setSize(std::optional<double> width, std::optional<double> height);

    // For the mixin.
    engine::QuadList& ownDeck() { return *deck_; }
    std::shared_ptr<engine::Texture>& textureField() { return texture_; }
    const std::shared_ptr<engine::Texture>& textureField() const { return texture_; }
    TextureSource& texturePathField() { return texturePath_; }
    const TextureSource& texturePathField() const { return texturePath_; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    friend void onAnimListener(SpriteSheet&, const std::shared_ptr<engine::CurveAnimation>&);
    void dropTimer();

    std::shared_ptr<engine::QuadList> deck_;
    std::shared_ptr<engine::Texture> texture_;
    TextureSource texturePath_;
    int sheetSize_ = 0;
    std::map<std::string, std::shared_ptr<engine::CurveAnimation>> animTable_;
    std::shared_ptr<engine::CurveAnimation> currentAnim_;
    double animTime_ = 0;
    Mode animMode_ = MODE_LOOP;
    std::shared_ptr<engine::Timer> timer_;
    AnimEnd onAnimEnd_;
};

}  // namespace sv
