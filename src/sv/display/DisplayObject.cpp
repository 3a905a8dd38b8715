/*
 * Puts a double-based interface over a shared engine prop, which holds the transform, colour,
 * visibility, priority and deck index. The same state can be reached in three ways: by direct
 * setters and getters, by attribute number through getAttr and setAttr, and by name through the
 * table classProperties builds. Parent and layer are held here as weak links, and setParent and
 * setLayer change them together with the group or layer on the other side. Hit tests run from
 * window to world coordinates and end in the prop's own test. dispose undoes the group and layer
 * links while the object is kept alive to the end of the frame.
 */
#include "sv/display/DisplayObject.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/FrameEnd.h"
#include "sv/display/Group.h"
#include "sv/display/Layer.h"

namespace sv {
namespace {

// The prop stores floats, so a value read back can differ slightly from the one set: 0.1 comes
// back as about 0.1000000015. Compare with a tolerance, not for equality.
float f(double v) { return static_cast<float>(v); }
Point3 point(const engine::Vec3& v) { return {v.x, v.y, v.z}; }
// Getters of several values answer a list of them.
List list(const Point3& p) { return List{p.x, p.y, p.z}; }
List list(const std::pair<double, double>& p) { return List{p.first, p.second}; }

}  // namespace

// The prop must not be null, since the methods below use it without a check.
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

// x and y come from the prop's world position, but z is the local one: parents do not contribute
// to it.
Point3 DisplayObject::getWorldLoc() const {
    const engine::Vec2 w = prop_->worldLoc();
    return {w.x, w.y, getLoc().z};
}

// Empty when the prop has no bounds, which differs from bounds of zero size. The prop's rectangle
// is flat, so both z limits are 0.
std::optional<Bounds> DisplayObject::getBounds() const {
    const auto r = prop_->bounds();
    if (!r) return std::nullopt;
    return Bounds{r->minX(), r->minY(), 0, r->maxX(), r->maxY(), 0};
}

bool DisplayObject::inside(double worldX, double worldY) const {
    return prop_->inside({f(worldX), f(worldY)});
}

// These three are held as a flag or an integer, so a fractional value cannot be kept in them. The
// other attributes are floats.
bool DisplayObject::isWholeAttribute(Attribute attribute) {
    return attribute == Attribute::Visible || attribute == Attribute::Priority ||
           attribute == Attribute::Index;
}

namespace {

// The attributes before Visible, in their order: location, rotation, scale, pivot, colour.
using Components = std::array<float, 16>;
// Attribute numbers below Visible serve directly as indexes into the array: four triples and one
// colour make 3 * 4 + 4 = 16. An attribute added or removed before Visible stops the build here
// until the array follows; a mere change of order is not caught.
static_assert(static_cast<std::size_t>(DisplayObject::Attribute::Visible) == std::tuple_size_v<Components>);

// The order must match both the Attribute enumeration and the indexes in setComponents. The second
// rotation value, for instance, is number 4 in all three.
Components components(const engine::Prop& p) {
    const engine::Vec3 l = p.loc(), r = p.rot(), s = p.scl(), v = p.piv();
    const engine::Color& c = p.color();
    return {l.x, l.y, l.z, r.x, r.y, r.z, s.x, s.y, s.z, v.x, v.y, v.z, c.r, c.g, c.b, c.a};
}

void setComponents(engine::Prop& p, const Components& k) {
    p.setLoc(k[0], k[1], k[2]);
    p.setRot(k[3], k[4], k[5]);
    p.setScl(k[6], k[7], k[8]);
    p.setPiv(k[9], k[10], k[11]);
    p.setColor({k[12], k[13], k[14], k[15]});
}

}  // namespace

// The default branch indexes the component array, so an attribute placed after Visible needs a
// case of its own here and in setAttr, or the index would run past the end.
double DisplayObject::getAttr(Attribute attribute) const {
    switch (attribute) {
        case Attribute::Visible:
            return prop_->visible() ? 1 : 0;
        case Attribute::Priority:
            return prop_->priority();
        case Attribute::Index:
            return prop_->index();
        default:
            return components(*prop_)[static_cast<std::size_t>(attribute)];
    }
}

// Priority and index round to the nearest whole number, halves away from zero: 2.5 gives 3 and
// -2.5 gives -3. Visibility is not rounded, so 0.3 already shows the object and only exactly 0
// hides it.
void DisplayObject::setAttr(Attribute attribute, double value) {
    const int whole = static_cast<int>(std::lround(value));
    switch (attribute) {
        case Attribute::Visible:
            prop_->setVisible(value != 0);
            return;
        case Attribute::Priority:
            prop_->setPriority(whole);
            return;
        case Attribute::Index:
            prop_->setIndex(whole);
            return;
        default: {
            // The prop is set by whole vectors, so one component is changed by reading all
            // sixteen, replacing one and writing all back. The other fifteen return with the
            // values just read.
            Components k = components(*prop_);
            k[static_cast<std::size_t>(attribute)] = f(value);
            setComponents(*prop_, k);
        }
    }
}

// Null detaches. The old group is told first, then the prop is relinked, then the new group is
// told. Parents that are not groups get only the prop link and the weak pointer, with no child
// entry.
void DisplayObject::setParent(const std::shared_ptr<DisplayObject>& parent) {
    const auto old = parent_.lock();
    if (old == parent) return;
    auto self = sharedFromThis<DisplayObject>();
    if (old && old->isGroup()) std::static_pointer_cast<Group>(old)->removeChild(self);
    prop_->setParent(parent ? parent->platformObject() : nullptr);
    // Set before addChild, so that a nested setParent with the same parent would end at the
    // equality check above.
    parent_ = parent;
    if (parent && parent->isGroup()) std::static_pointer_cast<Group>(parent)->addChild(self);
}

// Order matters because some setters build on the present state: setScale multiplies the scale in
// force, so a scale set after it would replace its result. The keys in PRIORITY_PROPERTIES are
// therefore gathered and applied ahead of the rest.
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

// The old layer drops the object while layer_ still names it, and the new one receives it once
// layer_ is already changed. Null only removes it; the same layer again does nothing.
void DisplayObject::setLayer(const std::shared_ptr<Layer>& layer) {
    const auto old = layer_.lock();
    if (old == layer) return;
    if (old) old->removeObject(*this);
    layer_ = layer;
    if (layer) layer->insertObject(sharedFromThis<DisplayObject>());
}

// An object without a parent is at level 1, its child at 2, a grandchild at 3. The parent chain
// must have no cycle, as the recursion ends only at a parentless object.
int DisplayObject::getNestLevel() const {
    const auto parent = getParent();
    return parent ? 1 + parent->getNestLevel() : 1;
}

void DisplayObject::keepToFrameEnd() {
    if (auto self = sharedFromThis<DisplayObject>()) engine::releaseAtFrameEnd(std::move(self));
}

void DisplayObject::dispose() {
    // Must come first: the group or layer may hold the last owning reference, and the steps below
    // still use this object after leaving the group.
    keepToFrameEnd();
    const auto parent = getParent();
    if (parent && parent->isGroup())
        std::static_pointer_cast<Group>(parent)->removeChild(sharedFromThis<DisplayObject>());
    setLayer(nullptr);
}

// The object must be on a layer, as the layer does the conversion. A window point the layer cannot
// convert counts as a miss.
bool DisplayObject::hitTestScreen(double screenX, double screenY, double screenZ) {
    const auto layer = getLayer();
    assertThat(layer != nullptr);
    const auto world = layer->windowToWorld(screenX, screenY);
    return world && hitTestWorld(world->x, world->y, screenZ);
}

bool DisplayObject::hitTestWorld(double worldX, double worldY, double /*worldZ*/) {
    return inside(worldX, worldY);
}

// True when at least one corner of the other's rectangle lies inside this object, so swapping the
// two objects can change the answer.
bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    const Point3 w = other.getWorldLoc();
    const Point3 l = other.getLoc();
    // World minus local position gives the shift that carries the other's edges into world space.
    // With local x 10 and world x 110 the shift is 100, and a left edge at 5 is tested at 105.
    const double dx = w.x - l.x, dy = w.y - l.y;
    const double left = other.getLeft() + dx, top = other.getTop() + dy;
    const double right = other.getRight() + dx, bottom = other.getBottom() + dy;
    const double corners[4][2] = {{left, top}, {right, bottom}, {left, bottom}, {right, top}};
    return std::any_of(std::begin(corners), std::end(corners),
                       [this](const double(&c)[2]) { return inside(c[0], c[1]); });
}

// Relative to the present scale, unlike setScl: from 1, two calls with 2 give 4. z is kept.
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
    // Built once, at the first call, and shared by later ones. The second argument of number is
    // the value used for a missing argument, chosen to be neutral for the setter: 0 for positions
    // and angles, 1 for scales.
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
        // The cast drops the fraction, so 2.7 gives priority 2 here, while setAttr rounds it to 3.
        // The same holds for setIndex.
        t.setter<D>("setPriority", [](D& o, A a) { o.setPriority(static_cast<int>(a.number(0, 0))); });
        t.setter<D>("setIndex", [](D& o, A a) { o.setIndex(static_cast<int>(a.number(0, 1))); });
        t.setter<D>("setTouchEnabled", [](D& o, A a) { o.setTouchEnabled(a[0].flag().value_or(false)); });
        t.setter<D>("setLayer", [](D& o, A a) { o.setLayer(a[0].object<Layer>()); });
        t.setter<D>("setParent", [](D& o, A a) { o.setParent(a[0].object<DisplayObject>()); });
        t.setter<D>("setRed", [](D& o, A a) { o.setRed(a.number(0, 1)); });
        t.setter<D>("setGreen", [](D& o, A a) { o.setGreen(a.number(0, 1)); });
        t.setter<D>("setBlue", [](D& o, A a) { o.setBlue(a.number(0, 1)); });
        t.getter<D>("getName", [](D& o) { return o.getName(); });
        t.getter<D>("getVisible", [](D& o) { return o.getVisible(); });
        t.getter<D>("getLoc", [](D& o) { return list(o.getLoc()); });
        t.getter<D>("getRot", [](D& o) { return list(o.getRot()); });
        t.getter<D>("getScl", [](D& o) { return list(o.getScl()); });
        t.getter<D>("getPiv", [](D& o) { return list(o.getPiv()); });
        t.getter<D>("getWorldLoc", [](D& o) { return list(o.getWorldLoc()); });
        t.getter<D>("getPos", [](D& o) { return list(o.getPos()); });
        t.getter<D>("getCenterPos", [](D& o) { return list(o.getCenterPos()); });
        t.getter<D>("getPosZ", [](D& o) { return o.getPosZ(); });
        t.getter<D>("getLeft", [](D& o) { return o.getLeft(); });
        t.getter<D>("getRight", [](D& o) { return o.getRight(); });
        t.getter<D>("getTop", [](D& o) { return o.getTop(); });
        t.getter<D>("getBottom", [](D& o) { return o.getBottom(); });
        t.getter<D>("getWidth", [](D& o) { return o.getWidth(); });
        t.getter<D>("getHeight", [](D& o) { return o.getHeight(); });
        t.getter<D>("getSize", [](D& o) { return list(o.getSize()); });
        // Six numbers, the three minima before the three maxima, or an empty value when there are
        // no bounds.
        t.getter<D>("getBounds", [](D& o) {
            const auto b = o.getBounds();
            return b ? Value(List{b->xMin, b->yMin, b->zMin, b->xMax, b->yMax, b->zMax}) : Value();
        });
        t.getter<D>("getColor", [](D& o) {
            const engine::Color c = o.getColor();
            return List{c.r, c.g, c.b, c.a};
        });
        t.getter<D>("getRed", [](D& o) { return o.getRed(); });
        t.getter<D>("getGreen", [](D& o) { return o.getGreen(); });
        t.getter<D>("getBlue", [](D& o) { return o.getBlue(); });
        t.getter<D>("getAlpha", [](D& o) { return o.getAlpha(); });
        t.getter<D>("getPriority", [](D& o) { return o.getPriority(); });
        t.getter<D>("getIndex", [](D& o) { return o.getIndex(); });
        t.getter<D>("getNestLevel", [](D& o) { return o.getNestLevel(); });
        t.getter<D>("getLayer", [](D& o) { return o.getLayer(); });
        t.getter<D>("getParent", [](D& o) { return o.getParent(); });
        return t;
    }();
    return table;
}

}  // namespace sv
