/*
 * Cuts a texture into numbered quads and shows them in turn by changing the index of the platform
 * object. The texture must be set first, since every cut measures frames against its size; cutting
 * by tile count or tile size ends in setSheets, which swaps in a whole new deck. Named animations
 * are step curves over frame indexes, kept in a table, while currentAnim_ holds the one played
 * last. A play-once animation with a callback also runs a one-shot timer, and that timer, not the
 * animation, triggers the callback through onAnimListener.
 */
#include "sv/display/SpriteSheet.h"

#include <cmath>

#include "engine/graphics/Texture.h"
#include "sv/display/Sprite.h"

namespace sv {
namespace {

// Takes the rectangle in the sprite's local units and the texture piece as fractions from 0 to 1.
// The corner order of the UVs has to match the deck's, or the image shows flipped or twisted.
void setFrame(engine::QuadList& deck, int index, double x0, double y0, double x1, double y1, double u0,
              double v0, double u1, double v1) {
    deck.setRect(index, {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                         static_cast<float>(y1)});
    // The corners go (x0, y1), (x1, y1), (x1, y0), (x0, y0); y grows downward, so y0 is the top.
    const engine::Vec2 uv[4] = {{static_cast<float>(u0), static_cast<float>(v1)},
                                {static_cast<float>(u1), static_cast<float>(v1)},
                                {static_cast<float>(u1), static_cast<float>(v0)},
                                {static_cast<float>(u0), static_cast<float>(v0)}};
    deck.setUVQuad(index, uv);
}

}  // namespace

// The timer is dropped before the callback runs, because the callback may start another animation
// with a timer of its own, which a later drop would kill.
void onAnimListener(SpriteSheet& sprite, const std::shared_ptr<engine::CurveAnimation>&) {
    sprite.dropTimer();
    if (sprite.onAnimEnd_) {
        // The callback may play the next animation, which sets a new one.
        SpriteSheet::AnimEnd callback = sprite.onAnimEnd_;
        callback(sprite);
    }
}

// The deck starts with room for one frame, which setSize fills until a cut replaces the deck.
SpriteSheet::SpriteSheet() : deck_(std::make_shared<engine::QuadList>(1)) {
    setScale(Sprite::defaultScaleX(), Sprite::defaultScaleY());
    setDeck(deck_);
}

// Animations and the timer are shared pointers that others may hold through the getters, so they
// are stopped here and not merely released.
SpriteSheet::~SpriteSheet() {
    if (currentAnim_) currentAnim_->stop();
    dropTimer();
}

std::shared_ptr<SpriteSheet> SpriteSheet::create(const Params& params) {
    return construct<SpriteSheet>(params);
}

std::shared_ptr<SpriteSheet> SpriteSheet::create(std::string texturePath) {
    return create(Params{{"texture", std::move(texturePath)}});
}

// Does nothing once frames have been cut, so setting another texture later cannot overwrite frame
// 1. A missing side takes the texture's own length.
void SpriteSheet::setSize(std::optional<double> width, std::optional<double> height) {
    if (sheetSize_ > 0 || !texture_) return;
    const double w = width.value_or(texture_->width()), h = height.value_or(texture_->height());
    setFrame(*deck_, 1, -w / 2, -h / 2, w / 2, h / 2, 0, 0, 1, 1);
}

// Missing counts are worked out by rounding down: a texture 256 wide with margin 1, spacing 1 and
// tiles of 16 gives (256 - 1) / (16 + 1) = 15 columns.
void SpriteSheet::setTiledSheets(double tileWidth, double tileHeight, std::optional<int> tileX,
                                 std::optional<int> tileY, double spacing, double margin) {
    assertThat(texture_ != nullptr && tileWidth > 0 && tileHeight > 0);
    const int columns =
        tileX.value_or(static_cast<int>(std::floor((texture_->width() - margin) / (tileWidth + spacing))));
    const int rows =
        tileY.value_or(static_cast<int>(std::floor((texture_->height() - margin) / (tileHeight + spacing))));
    setSheets(cutTextureSheets(tileWidth, tileHeight, columns, rows, spacing, margin));
}

// The division is done in doubles, so tiles may have fractional sizes: 256 by 128 pixels cut 4 by
// 2 gives tiles of 64 by 64, while a width of 100 cut in 3 gives 33.33.
void SpriteSheet::setTileSize(int tileX, int tileY) {
    assertThat(texture_ != nullptr && tileX > 0 && tileY > 0);
    setTiledSheets(static_cast<double>(texture_->width()) / tileX,
                   static_cast<double>(texture_->height()) / tileY, tileX, tileY);
}

void SpriteSheet::setSheets(const std::vector<TextureSheet>& sheets) {
    assertThat(texture_ != nullptr);
    // The new deck is filled completely before it replaces the old one, so the sprite never shows
    // a half-built deck.
    auto deck = std::make_shared<engine::QuadList>(static_cast<int>(sheets.size()));
    deck->setTexture(texture_);
    const double tw = texture_->width(), th = texture_->height();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const TextureSheet& s = sheets[i];
        // Deck indexes start at 1, hence i + 1. A sheet at (64, 0) of 64 by 64 in a 256 by 128
        // texture becomes the rectangle -32 to 32 on both axes, with u from 0.25 to 0.5 and v from
        // 0 to 0.5.
        setFrame(*deck, static_cast<int>(i) + 1, -s.width / 2, -s.height / 2, s.width / 2, s.height / 2,
                 s.x / tw, s.y / th, (s.x + s.width) / tw, (s.y + s.height) / th);
    }
    deck_ = deck;
    setDeck(deck_);
    sheetSize_ = static_cast<int>(sheets.size());
}

void SpriteSheet::setSheetAnims(const std::vector<SheetAnim>& anims) {
    // An unnamed entry is named by its place in the whole list, named entries included: "walk"
    // followed by an unnamed one gives "walk" and "2".
    for (std::size_t i = 0; i < anims.size(); ++i)
        setSheetAnim(anims[i].name.value_or(std::to_string(i + 1)), anims[i].indexes, anims[i].sec,
                     anims[i].mode);
}

void SpriteSheet::setSheetAnim(const std::string& name, const std::vector<int>& indexes, double sec,
                               Mode mode) {
    auto curve = std::make_shared<engine::StepCurve>();
    // Key i falls at i * sec, and the length runs one step past the last key so that the last
    // frame is held as long as the others: three indexes at 0.1 s have keys at 0, 0.1 and 0.2 and
    // a length of 0.3.
    for (std::size_t i = 0; i < indexes.size(); ++i) curve->addKey(sec * static_cast<double>(i), indexes[i]);
    const double length = sec * static_cast<double>(indexes.size());
    std::weak_ptr<engine::Prop> frame = platformObject();
    auto animation = std::make_shared<engine::CurveAnimation>(
        curve,
        [frame](int index) {
            // The animation holds the platform object weakly, so one that outlives the sprite
            // changes nothing.
            if (auto prop = frame.lock()) prop->setIndex(index);
        },
        length, mode);
    auto& slot = animTable_[name];
    // A replaced animation is stopped unless it is the current one, which plays on through
    // currentAnim_; the new definition is shown only when playAnim is called with its name.
    if (slot && slot != currentAnim_) slot->stop();
    slot = animation;
    animTime_ = length;
    animMode_ = mode;
}

std::shared_ptr<engine::CurveAnimation> SpriteSheet::getSheetAnim(const std::string& name) const {
    const auto it = animTable_.find(name);
    return it == animTable_.end() ? nullptr : it->second;
}

void SpriteSheet::playAnim(const std::string& name) {
    if (currentAnim_ && currentAnim_->isBusy()) currentAnim_->stop();
    // An unknown name leaves currentAnim_ as it was, so the previous animation starts again; if
    // none was ever played, nothing happens.
    if (auto animation = getSheetAnim(name)) currentAnim_ = animation;
    if (currentAnim_) currentAnim_->start();
}

void SpriteSheet::playAnimWithCallback(const std::string& name, AnimEnd onAnimEnd) {
    playAnim(name);
    if (!currentAnim_ || animMode_ != MODE_NORMAL) return;
    // An earlier timer must go first, because onAnimEnd_ is shared: the old timer would call the
    // new callback too early.
    dropTimer();
    onAnimEnd_ = std::move(onAnimEnd);
    timer_ = std::make_shared<engine::Timer>(animTime_, engine::Timer::Mode::OneShot);
    // The sprite owns the timer and the timer owns this function, so a strong pointer here would
    // form a cycle and keep the sprite alive.
    std::weak_ptr<SpriteSheet> self = std::static_pointer_cast<SpriteSheet>(sharedFromThis<DisplayObject>());
    std::weak_ptr<engine::CurveAnimation> animation = currentAnim_;
    timer_->onSpanEnd([self, animation] {
        if (auto sprite = self.lock()) onAnimListener(*sprite, animation.lock());
    });
    timer_->start();
}

void SpriteSheet::stopAnim() {
    if (!currentAnim_) return;
    currentAnim_->stop();
    // Without its timer a play-once animation that is stopped early never reports its end.
    dropTimer();
}

void SpriteSheet::dropTimer() {
    // Stopped before it is released, since a caller of timer() may still hold it and it would
    // otherwise go on to fire.
    if (timer_) timer_->stop();
    timer_.reset();
}

bool SpriteSheet::isCurrentAnim(const std::string& name) const { return currentAnim_ == getSheetAnim(name); }

const PropertyTable& SpriteSheet::classProperties() {
    static const PropertyTable table = [] {
        // Works on a copy of the base table, so the texture properties are added for this class
        // alone.
        PropertyTable t = DisplayObject::classProperties();
        addTextureProperties<SpriteSheet>(t);
        return t;
    }();
    return table;
}

}  // namespace sv
