/*
 * Draws a stretchable image whose deck keeps the texture's size, while the object's scale brings
 * it to the requested width and height. The size, the user's scale and the scale on the platform
 * object are held apart: setSize combines the first two into the third. Timed scale changes go
 * through one helper that moves the platform object's scale directly. A texture has to be set
 * before any size.
 */
#include "sv/display/NinePatch.h"

#include "engine/animation/Tween.h"
#include "sv/manager/TextureManager.h"
#include "sv/util/Failure.h"

namespace sv {
namespace {

// Seeks a prop's own scale to a target, from wherever it stands when the seek starts.
std::shared_ptr<engine::Action> seekPropScale(const std::shared_ptr<engine::Prop>& prop, double x, double y, double z,
                                              double sec, engine::EaseType mode) {
    // Both callbacks of the tween share this record: the first fills in the start, the second
    // reads it at each step.
    struct Span {
        engine::Vec3 from, to;
    };
    auto span = std::make_shared<Span>();
    span->to = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    // The tween holds the prop weakly, so a running animation does not keep it alive; once the
    // prop is gone, the steps do nothing.
    const std::weak_ptr<engine::Prop> weak = prop;
    // The tween itself only runs a progress value from 0 to 1, and the three axes are derived from
    // it, so they stay in step. From scale 2 to 4, progress 0.25 gives 2.5.
    auto tween = engine::Tween<double>::seek(
        [span, weak] {
            // A seek reads its start once, when it starts: the moment to note the starting scale.
            if (const auto p = weak.lock()) span->from = p->scl();
            return 0.0;
        },
        [span, weak](const double& t) {
            const auto p = weak.lock();
            if (!p) return;
            const auto lerp = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
            p->setScl(lerp(span->from.x, span->to.x), lerp(span->from.y, span->to.y), lerp(span->from.z, span->to.z));
        },
        1.0, sec, mode);
    // The action is already running when the caller receives it.
    tween->start();
    return tween;
}

}  // namespace

NinePatch::NinePatch() : deck_(std::make_shared<engine::StretchPatch>()) { setDeck(deck_); }

std::shared_ptr<NinePatch> NinePatch::create(const Params& params) { return construct<NinePatch>(params); }

std::shared_ptr<NinePatch> NinePatch::create(std::string texturePath) {
    return create(Params{{"texture", std::move(texturePath)}});
}

void NinePatch::setTexture(const std::string& path) { apply(TextureManager::request(path), path); }

void NinePatch::setSize(double width, double height) {
    assertThat(texture_ != nullptr, "texture nil value!");
    const double tw = texture_->width(), th = texture_->height();
    // The position is read before the rectangle and scale change and is set again once the new
    // size is stored.
    const auto pos = getPos();
    deck_->setRect({static_cast<float>(-tw / 2), static_cast<float>(-th / 2), static_cast<float>(tw / 2),
                    static_cast<float>(th / 2)});
    // A 100 by 50 texture sized to 200 by 100 is drawn at scale 2 by 2, or 1 by 1 under a user
    // scale of 0.5. A texture side of 0 gives scale 0 instead of a division by zero.
    DisplayObject::setScl(sclX_ * (tw > 0 ? width / tw : 0), sclY_ * (th > 0 ? height / th : 0), sclZ_);
    width_ = width;
    height_ = height;
    setPos(pos.first, pos.second);
}

void NinePatch::setScl(double x, double y, double z) {
    sclX_ = x;
    sclY_ = y;
    sclZ_ = z;
    const Point3 own = DisplayObject::getScl();
    DisplayObject::setScl(own.x * x, own.y * y, own.z * z);
}

std::shared_ptr<engine::Action> NinePatch::seekScl(double x, double y, double z, double sec, engine::EaseType mode) {
    // The target is fixed now, from the drawn scale at the time of the call: at 2, a factor of 1.5
    // seeks 3. The starting scale is read later, when the seek starts.
    const Point3 own = DisplayObject::getScl();
    return seekPropScale(platformObject(), own.x * x, own.y * y, own.z * z, sec, mode);
}

std::shared_ptr<engine::Action> NinePatch::seekOrignScl(double x, double y, double z, double sec,
                                                        engine::EaseType mode) {
    return seekPropScale(platformObject(), x, y, z, sec, mode);
}

void NinePatch::setStretchColumns(double col1, double col2, double col3) {
    deck_->setColumns({{static_cast<float>(col1), false}, {static_cast<float>(col2), true}, {static_cast<float>(col3), false}});
}

void NinePatch::setStretchRows(double row1, double row2, double row3) {
    deck_->setRows({{static_cast<float>(row1), false}, {static_cast<float>(row2), true}, {static_cast<float>(row3), false}});
}

std::optional<Bounds> NinePatch::getBounds() const {
    // The box is centred on the origin and comes from the last size set, so it is empty until
    // then. A size of 200 by 100 spans -100 to 100 and -50 to 50.
    return Bounds{-width_ / 2, -height_ / 2, 0, width_ / 2, height_ / 2, 0};
}

const PropertyTable& NinePatch::classProperties() {
    using A = const Arguments&;
    static const PropertyTable table = [] {
        PropertyTable t = DisplayObject::classProperties();
        addTextureProperties<NinePatch>(t);
        t.setter<NinePatch>("setSize", [](NinePatch& s, A a) { s.setSize(a.number(0, 0), a.number(1, 0)); });
        // Width and height each resize with the other side's stored value, which starts at 0:
        // after a width alone the vertical scale is 0, until a height follows.
        t.setter<NinePatch>("setWidth", [](NinePatch& s, A a) { s.setWidth(a.number(0, 0)); });
        t.setter<NinePatch>("setHeight", [](NinePatch& s, A a) { s.setHeight(a.number(0, 0)); });
        t.setter<NinePatch>("setScl", [](NinePatch& s, A a) { s.setScl(a.number(0, 1), a.number(1, 1), a.number(2, 1)); });
        return t;
    }();
    return table;
}

}  // namespace sv
