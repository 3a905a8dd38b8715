#include "sv/display/DisplayObject.h"

#include <algorithm>

#include "engine/platform/FrameEnd.h"
#include "sv/display/Group.h"
#include "sv/display/Layer.h"

namespace sv {
namespace {

float f(double v) { return static_cast<float>(v); }
Point3 point(const engine::Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

DisplayObject::DisplayObject(std::shared_ptr<engine::Prop> platformObject)
    : prop_(std::move(platformObject)) {}

DisplayObject::~DisplayObject() = default;

std::shared_ptr<DisplayObject> DisplayObject::create(const Params& params) {
    return construct<DisplayObject>(params);
}

void DisplayObject::setLoc(double x, double y, double z) { prop_->setLoc(f(x), f(y), f(z)); }
Point3 DisplayObject::getLoc() const { return point(prop_->loc()); }
void DisplayObject::setRot(double x, double y, double z) { prop_->setRot(f(x), f(y), f(z)); }
Point3 DisplayObject::getRot() const { return point(prop_->rot()); }
void DisplayObject::setScl(double x, double y, double z) { prop_->setScl(f(x), f(y), f(z)); }
Point3 DisplayObject::getScl() const { return point(prop_->scl()); }
void DisplayObject::setPiv(double x, double y, double z) { prop_->setPiv(f(x), f(y), f(z)); }
Point3 DisplayObject::getPiv() const { return point(prop_->piv()); }
void DisplayObject::setColor(double r, double g, double b, double a) {
    prop_->setColor({f(r), f(g), f(b), f(a)});
}
void DisplayObject::setVisible(bool visible) { prop_->setVisible(visible); }
void DisplayObject::setPriority(int priority) { prop_->setPriority(priority); }
void DisplayObject::setDeck(std::shared_ptr<const engine::Deck> deck) { prop_->setDeck(std::move(deck)); }

Point3 DisplayObject::getWorldLoc() const {
    const engine::Vec2 w = prop_->worldLoc();
    return {w.x, w.y, getLoc().z};
}

std::optional<Bounds> DisplayObject::getBounds() const {
    const auto r = prop_->bounds();
    if (!r) return std::nullopt;
    return Bounds{r->minX(), r->minY(), 0, r->maxX(), r->maxY(), 0};
}

bool DisplayObject::inside(double worldX, double worldY) const {
    return prop_->inside({f(worldX), f(worldY)});
}

void DisplayObject::setParent(const std::shared_ptr<DisplayObject>& parent) {
    const auto old = parent_.lock();
    if (old == parent) return;
    auto self = sharedFromThis<DisplayObject>();
    if (old && old->isGroup()) std::static_pointer_cast<Group>(old)->removeChild(self);
    prop_->setParent(parent ? parent->platformObject() : nullptr);
    parent_ = parent;
    if (parent && parent->isGroup()) std::static_pointer_cast<Group>(parent)->addChild(self);
}

void DisplayObject::copyParams(const Params& params) {
    if (params.empty()) return;
    Params rest = params;
    Params first;
    for (std::string_view key : PRIORITY_PROPERTIES) {
        if (auto value = rest.take(key)) first.set(std::string(key), std::move(*value));
    }
    PropertyUtil::setProperties(*this, first, true);
    PropertyUtil::setProperties(*this, rest, true);
}

void DisplayObject::setLayer(const std::shared_ptr<Layer>& layer) {
    const auto old = layer_.lock();
    if (old == layer) return;
    if (old) old->removeObject(*this);
    layer_ = layer;
    if (layer) layer->insertObject(sharedFromThis<DisplayObject>());
}

int DisplayObject::getNestLevel() const {
    const auto parent = getParent();
    return parent ? 1 + parent->getNestLevel() : 1;
}

void DisplayObject::keepToFrameEnd() {
    if (auto self = sharedFromThis<DisplayObject>()) engine::releaseAtFrameEnd(std::move(self));
}

void DisplayObject::dispose() {
    keepToFrameEnd();
    const auto parent = getParent();
    if (parent && parent->isGroup())
        std::static_pointer_cast<Group>(parent)->removeChild(sharedFromThis<DisplayObject>());
    setLayer(nullptr);
}

bool DisplayObject::hitTestScreen(double screenX, double screenY, double screenZ) {
    const auto layer = getLayer();
    assertThat(layer != nullptr);
    const auto world = layer->windowToWorld(screenX, screenY);
    return world && hitTestWorld(world->x, world->y, screenZ);
}

bool DisplayObject::hitTestWorld(double worldX, double worldY, double /*worldZ*/) {
    return inside(worldX, worldY);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    const Point3 w = other.getWorldLoc();
    const Point3 l = other.getLoc();
    const double dx = w.x - l.x, dy = w.y - l.y;
    const double left = other.getLeft() + dx, top = other.getTop() + dy;
    const double right = other.getRight() + dx, bottom = other.getBottom() + dy;
    const double corners[4][2] = {{left, top}, {right, bottom}, {left, bottom}, {right, top}};
    return std::any_of(std::begin(corners), std::end(corners),
                       [this](const double(&c)[2]) { return inside(c[0], c[1]); });
}

void DisplayObject::setScale(double x, double y) {
    const Point3 s = getScl();
    setScl(x * s.x, y * s.y, s.z);
}

void DisplayObject::flipHorizontal() {
    const Point3 s = getScl();
    setScl(-s.x, s.y, s.z);
}

void DisplayObject::flipVertical() {
    const Point3 s = getScl();
    setScl(s.x, -s.y, s.z);
}

const PropertyTable& DisplayObject::classProperties() {
    using A = const Arguments&;
    using D = DisplayObject;
    static const PropertyTable table = [] {
        PropertyTable t;
        t.setter<D>("setName", [](D& o, A a) {
            if (const auto* text = a[0].text()) o.setName(*text);
        });
        t.setter<D>("setLoc", [](D& o, A a) { o.setLoc(a.number(0, 0), a.number(1, 0), a.number(2, 0)); });
        t.setter<D>("setPos", [](D& o, A a) { o.setPos(a.number(0, 0), a.number(1, 0)); });
        t.setter<D>("setCenterPos", [](D& o, A a) { o.setPos(a.number(0, 0), a.number(1, 0)); });
        t.setter<D>("setRot", [](D& o, A a) { o.setRot(a.number(0, 0), a.number(1, 0), a.number(2, 0)); });
        t.setter<D>("setScl", [](D& o, A a) { o.setScl(a.number(0, 1), a.number(1, 1), a.number(2, 1)); });
        t.setter<D>("setScale", [](D& o, A a) { o.setScale(a.number(0, 1), a.number(1, 1)); });
        t.setter<D>("setPiv", [](D& o, A a) { o.setPiv(a.number(0, 0), a.number(1, 0), a.number(2, 0)); });
        t.setter<D>("setColor", [](D& o, A a) {
            o.setColor(a.number(0, 1), a.number(1, 1), a.number(2, 1), a.number(3, 1));
        });
        t.setter<D>("setRGB", [](D& o, A a) { o.setRGB(a.number(0, 0), a.number(1, 0), a.number(2, 0)); });
        t.setter<D>("setRGBA", [](D& o, A a) {
            o.setRGBA(a.number(0, 0), a.number(1, 0), a.number(2, 0), a.number(3));
        });
        t.setter<D>("setAlpha", [](D& o, A a) { o.setAlpha(a.number(0, 1)); });
        t.setter<D>("setLeft", [](D& o, A a) { o.setLeft(a.number(0, 0)); });
        t.setter<D>("setRight", [](D& o, A a) { o.setRight(a.number(0, 0)); });
        t.setter<D>("setTop", [](D& o, A a) { o.setTop(a.number(0, 0)); });
        t.setter<D>("setBottom", [](D& o, A a) { o.setBottom(a.number(0, 0)); });
        t.setter<D>("setPosZ", [](D& o, A a) { o.setPosZ(a.number(0, 0)); });
        t.setter<D>("setVisible", [](D& o, A a) { o.setVisible(a[0].flag().value_or(false)); });
        t.setter<D>("setPriority", [](D& o, A a) { o.setPriority(static_cast<int>(a.number(0, 0))); });
        t.setter<D>("setIndex", [](D& o, A a) { o.setIndex(static_cast<int>(a.number(0, 1))); });
        t.setter<D>("setTouchEnabled", [](D& o, A a) { o.setTouchEnabled(a[0].flag().value_or(false)); });
        t.setter<D>("setLayer", [](D& o, A a) { o.setLayer(a[0].object<Layer>()); });
        t.setter<D>("setParent", [](D& o, A a) { o.setParent(a[0].object<DisplayObject>()); });
        t.getter<D>("getName", [](D& o) { return o.getName(); });
        t.getter<D>("getVisible", [](D& o) { return o.getVisible(); });
        t.getter<D>("getWidth", [](D& o) { return o.getWidth(); });
        t.getter<D>("getHeight", [](D& o) { return o.getHeight(); });
        t.getter<D>("getLayer", [](D& o) { return o.getLayer(); });
        t.getter<D>("getParent", [](D& o) { return o.getParent(); });
        return t;
    }();
    return table;
}

}  // namespace sv
