/*
 * Draws a texture on a quad and runs two endless effects on it, a scale wobble and a colour cycle.
 * Each effect is a chain: a call starts one half-second animation, whose completion callback calls
 * the same method for the next step. The colour cycle may put a timer between steps. Stopping
 * breaks the chain by releasing the animation in progress; ending also clears the effect's flag
 * and drops its pointer. All sprites share the default scale and the random generator.
 */
#include "sv/display/Sprite.h"

#include "sv/display/Animation.h"
#include "sv/manager/TextureManager.h"

namespace sv {
namespace {

struct DefaultScale {
    double x = 1;
    double y = 1;
};

DefaultScale& defaultScale() {
    static DefaultScale scale;
    return scale;
}

int randomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Sprite::effectRandom()); }

constexpr double kEffectStepSeconds = 0.5;
constexpr double kColorWaitSeconds = 5;
constexpr int kMaxColorWaits = 4;

}  // namespace

Sprite::Sprite() : deck_(std::make_shared<engine::Quad>()) {
    deck_->setUVRect({0, 0, 1, 1});
    setScale(defaultScale().x, defaultScale().y);
    setDeck(deck_);
}

Sprite::~Sprite() { stopEffects(); }

std::shared_ptr<Sprite> Sprite::create(const Params& params) { return construct<Sprite>(params); }

std::shared_ptr<Sprite> Sprite::create(std::string texturePath) {
    return create(Params{{"texture", std::move(texturePath)}});
}

void Sprite::setDefaultScale(double x, double y) { defaultScale() = {x, y}; }
double Sprite::defaultScaleX() { return defaultScale().x; }
double Sprite::defaultScaleY() { return defaultScale().y; }

// One generator serves both effects of all sprites, so an extra draw anywhere shifts the numbers
// that follow.
std::mt19937& Sprite::effectRandom() {
    static std::mt19937 generator(20261226u);
    return generator;
}

void Sprite::release() {
    if (const auto* path = std::get_if<std::string>(&texturePath_)) TextureManager::remove(*path);
}

// Each step aims at the base scale plus an offset, not at the previous step's scale, so the wobble
// does not drift. With force 100, a draw of 50 and a default scale of 0.5, the offset is 50 / 1000
// * 0.5 = 0.025. The sprite must already be owned by a shared_ptr, for sharedFromThis.
void Sprite::bounce(int force) {
    isBouncing_ = true;
    if (!bounceAnim_ && !hasBaseScale_) {
        const Point3 s = getScl();
        sclX_ = s.x;
        sclY_ = s.y;
        hasBaseScale_ = true;
    }
    const double x = sclX_ + randomInt(-force, force) / 1000.0 * defaultScaleX();
    const double y = sclY_ + randomInt(-force, force) / 1000.0 * defaultScaleY();
    auto self = std::static_pointer_cast<Sprite>(sharedFromThis<DisplayObject>());
    bounceAnim_ = Animation::create(self);
    bounceAnim_->autoRelease().seekScl(x, y, 0, kEffectStepSeconds, engine::EaseType::Linear);
    std::weak_ptr<Sprite> weak = self;
    bounceAnim_->play([weak, force](Animation&, AnimationContext&) {
        if (const auto sprite = weak.lock()) sprite->bounce(force);
    });
}

// Leaves isBouncing() true and the scale where the step had brought it, unlike endBounce.
void Sprite::stopBounce() {
    // A released step is stopped and never completes, so no next step follows.
    if (bounceAnim_) bounceAnim_->release();
}

void Sprite::endBounce() {
    isBouncing_ = false;
    if (bounceAnim_) bounceAnim_->release();
    bounceAnim_.reset();
    if (hasBaseScale_) setScl(sclX_, sclY_, getScl().z);
}

void Sprite::cancelColorWait() {
    if (waitTransformColorTimer_) waitTransformColorTimer_->stop();
    waitTransformColorTimer_.reset();
}

void Sprite::autoTransformColor() {
    cancelColorWait();
    isTransformColor_ = true;
    if (!transformColorAnim_) colorR_ = colorG_ = colorB_ = 1;
    std::weak_ptr<Sprite> weak = std::static_pointer_cast<Sprite>(sharedFromThis<DisplayObject>());
    // Green marks the phase: a tint draws it from 0.2 to 0.8, so 1 means white, while red can
    // reach 1.0 in a tint too.
    if (colorG_ == 1) {
        // From white, 70 draws in 100 ask for a wait. Three in a row are granted, 5 s each; a
        // fourth brings the count to 4 and goes on to a tint.
        if (randomInt(1, 100) > 30) {
            ++transformColorDelayCount_;
            if (transformColorDelayCount_ < kMaxColorWaits) {
                waitTransformColorTimer_ = std::make_shared<engine::Timer>(kColorWaitSeconds);
                // The sprite owns the timer and the timer its callback, so a shared pointer here
                // would make a cycle.
                waitTransformColorTimer_->onEnd([weak]() {
                    if (const auto sprite = weak.lock()) sprite->autoTransformColor();
                });
                waitTransformColorTimer_->start();
                return;
            }
        }
        colorR_ = randomInt(6, 10) / 10.0;
        colorG_ = randomInt(2, 8) / 10.0;
        colorB_ = randomInt(2, 8) / 10.0;
    } else {
        colorR_ = colorG_ = colorB_ = 1;
    }
    transformColorDelayCount_ = 0;
    transformColorAnim_ = Animation::create(weak.lock());
    transformColorAnim_->autoRelease().seekColor(colorR_, colorG_, colorB_, 1, kEffectStepSeconds,
                                                 engine::EaseType::Linear);
    transformColorAnim_->play([weak](Animation&, AnimationContext&) {
        if (const auto sprite = weak.lock()) sprite->autoTransformColor();
    });
}

void Sprite::stopAutoTransformColor() {
    if (transformColorAnim_) transformColorAnim_->release();
    cancelColorWait();
}

void Sprite::endAutoTransformColor() {
    isTransformColor_ = false;
    if (transformColorAnim_) transformColorAnim_->release();
    // Without an animation, the next autoTransformColor takes white as its starting phase.
    transformColorAnim_.reset();
    cancelColorWait();
}

void Sprite::stopEffects() {
    if (bounceAnim_) bounceAnim_->release();
    if (transformColorAnim_) transformColorAnim_->release();
    cancelColorWait();
}

const PropertyTable& Sprite::classProperties() {
    using A = const Arguments&;
    static const PropertyTable table = [] {
        PropertyTable t = DisplayObject::classProperties();
        addTextureProperties<Sprite>(t);
        t.setter<Sprite>("setSize", [](Sprite& s, A a) { s.setSize(a.number(0), a.number(1)); });
        t.setter<Sprite>("setWidth", [](Sprite& s, A a) { s.setWidth(a.number(0, 0)); });
        t.setter<Sprite>("setHeight", [](Sprite& s, A a) { s.setHeight(a.number(0, 0)); });
        return t;
    }();
    return table;
}

}  // namespace sv
