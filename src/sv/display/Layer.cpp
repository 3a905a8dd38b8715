/*
 * Gives a display layer its viewport, its camera and its list of drawn objects, keeping a platform
 * layer in step with them. Sizes go through setScreenSize and setViewSize, each of which rewrites
 * only its own part of the platform viewport. Objects arrive and leave through their setLayer,
 * which leads to insertObject and removeObject, so the list and the platform layer's props change
 * together. The world settings are shared by all layers and read at each setViewSize, so they must
 * be stored before the first layer is built.
 */
#include "sv/display/Layer.h"

#include <algorithm>

#include "sv/core/Application.h"
#include "sv/display/Scene.h"

namespace sv {

namespace {

Layer::WorldSettings& settings() {
    static Layer::WorldSettings world;
    return world;
}

}  // namespace

Layer::Layer() : DisplayObject(std::make_shared<engine::Layer>()) {
    // Turning touch off here makes no router: a router needs sharedFromThis, which does not work
    // until a shared_ptr owns the finished layer.
    setTouchEnabled(false);
    const auto& application = Application::instance();
    setScreenSize(application->screenWidth, application->screenHeight);
    setViewSize(application->viewWidth, application->viewHeight);
}

// Layers already built keep their viewport until their next setViewSize.
void Layer::setWorldSettings(const WorldSettings& world) { settings() = world; }
const Layer::WorldSettings& Layer::worldSettings() { return settings(); }

void Layer::setScreenSize(double width, double height) {
    screenWidth_ = width;
    screenHeight_ = height;
    if (width <= 0 || height <= 0) return;
    // Start from the current viewport, so the offset and the world scale survive a change of size.
    engine::Viewport v = platformLayer().viewport();
    v.width = static_cast<float>(width);
    v.height = static_cast<float>(height);
    platformLayer().setViewport(v);
}

void Layer::setViewSize(double width, double height, bool custom) {
    viewWidth_ = width;
    viewHeight_ = height;
    customView_ = custom;
    if (width <= 0 || height <= 0) return;
    const WorldSettings& world = settings();
    // Without custom the world ignores the width and height passed in. With custom, a 320 by 480
    // view at scales of 2 shows a 640 by 960 world, stored as scaleX 640 and scaleY -960.
    const double worldWidth = custom ? width * world.customScaleX : world.width;
    const double worldHeight = custom ? height * world.customScaleY : world.height;
    // World settings still at their default of 0 by 0 stop a full-screen layer here, with its view
    // size recorded and its viewport untouched.
    if (worldWidth <= 0 || worldHeight <= 0) return;
    engine::Viewport v = platformLayer().viewport();
    v.scaleX = static_cast<float>(worldWidth);
    v.scaleY = static_cast<float>(-worldHeight);
    platformLayer().setViewport(v);
}

void Layer::setSize(double width, double height, bool custom) {
    setScreenSize(width, height);
    setViewSize(width, height, custom);
}

void Layer::createCamera(bool /*ortho*/, double nearPlane, double farPlane) {
    auto camera = std::make_shared<engine::Camera>();
    camera->nearPlane = static_cast<float>(nearPlane);
    camera->farPlane = static_cast<float>(farPlane);
    setCamera(std::move(camera));
}

void Layer::setCamera(std::shared_ptr<engine::Camera> camera) {
    camera_ = std::move(camera);
    platformLayer().setCamera(camera_);
}

void Layer::fixScale(bool /*dontAdjLoc*/) {}

bool Layer::showsWindowPoint(double windowX, double windowY) const {
    return platformLayer().inViewport({static_cast<float>(windowX), static_cast<float>(windowY)});
}

void Layer::setOffset(double x, double y) {
    engine::Viewport v = platformLayer().viewport();
    v.offsetX = static_cast<float>(x);
    v.offsetY = static_cast<float>(y);
    platformLayer().setViewport(v);
}

double Layer::getViewScale() const {
    // A 640 pixel screen over a 320 wide view gives 2; an unset view width gives 1 rather than a
    // division by zero.
    return viewWidth_ > 0 ? screenWidth_ / viewWidth_ : 1.0;
}

std::shared_ptr<Layer> Layer::create(const Params& params) { return construct<Layer>(params); }

engine::Layer& Layer::platformLayer() const { return static_cast<engine::Layer&>(prop()); }

std::shared_ptr<Layer> Layer::getLayer() const {
    return std::const_pointer_cast<Layer>(sharedFromThis<Layer>());
}

void Layer::insertObject(const std::shared_ptr<DisplayObject>& object) {
    // Groups and layers answer false to takesLayer and are not listed. A repeated insert leaves
    // the list unchanged but still reaches the platform layer.
    if (!object || !object->takesLayer()) return;
    if (std::find(objects_.begin(), objects_.end(), object) == objects_.end()) objects_.push_back(object);
    platformLayer().insertProp(object->platformObject());
}

void Layer::removeObject(const DisplayObject& object) {
    const auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == objects_.end()) return;
    // The list may hold the last reference, so this copy keeps the object alive until its prop is
    // out of the platform layer.
    const auto kept = *it;
    objects_.erase(it);
    platformLayer().removeProp(kept->platformObject());
}

void Layer::setProps(const std::vector<std::shared_ptr<DisplayObject>>& objects) {
    // Loop over a copy, because setLayer(nullptr) takes the object out of objects_ and would
    // invalidate the iterators.
    for (const auto& o : std::vector(objects_)) o->setLayer(nullptr);
    platformLayer().clear();
    for (const auto& o : objects) {
        if (o) o->setLayer(std::static_pointer_cast<Layer>(sharedFromThis<DisplayObject>()));
    }
}

std::shared_ptr<DisplayObject> Layer::objectAt(double worldX, double worldY) const {
    const auto prop = platformLayer().propAt({static_cast<float>(worldX), static_cast<float>(worldY)});
    if (!prop) return nullptr;
    // The platform layer answers with a prop, so its display object is looked up in the list; a
    // prop without one gives null.
    const auto it = std::find_if(objects_.begin(), objects_.end(),
                                 [&](const auto& o) { return o->platformObject() == prop; });
    return it == objects_.end() ? nullptr : *it;
}

std::optional<Point3> Layer::windowToWorld(double windowX, double windowY) const {
    const auto w = platformLayer().windowToWorld({static_cast<float>(windowX), static_cast<float>(windowY)});
    if (!w) return std::nullopt;
    return Point3{w->x, w->y, 0};
}

void Layer::dispose() {
    // Comes before the scene lets go of its reference, because the steps below still use this
    // layer. The scene goes before the router, so setScene can still take the router off the
    // scene's touches.
    keepToFrameEnd();
    setScene(nullptr);
    setProps({});
    setTouchProcessor(nullptr);
}

const PropertyTable& Layer::classProperties() {
    using A = const Arguments&;
    static const PropertyTable table = [] {
        // Starts from a copy of the base class's table, built once at the first call. Missing
        // numbers read as 0 and a missing custom flag as false.
        PropertyTable t = DisplayObject::classProperties();
        t.setter<Layer>("setScene", [](Layer& l, A a) { l.setScene(a[0].object<Scene>()); });
        t.setter<Layer>("setScreenSize",
                        [](Layer& l, A a) { l.setScreenSize(a.number(0, 0), a.number(1, 0)); });
        t.setter<Layer>("setScreenWidth", [](Layer& l, A a) { l.setScreenWidth(a.number(0, 0)); });
        t.setter<Layer>("setScreenHeight", [](Layer& l, A a) { l.setScreenHeight(a.number(0, 0)); });
        t.setter<Layer>("setViewSize", [](Layer& l, A a) {
            l.setViewSize(a.number(0, 0), a.number(1, 0), a[2].flag().value_or(false));
        });
        t.setter<Layer>("setViewWidth", [](Layer& l, A a) { l.setViewWidth(a.number(0, 0)); });
        t.setter<Layer>("setViewHeight", [](Layer& l, A a) { l.setViewHeight(a.number(0, 0)); });
        t.setter<Layer>("setSize", [](Layer& l, A a) {
            l.setSize(a.number(0, 0), a.number(1, 0), a[2].flag().value_or(false));
        });
        t.setter<Layer>("setOffset", [](Layer& l, A a) { l.setOffset(a.number(0, 0), a.number(1, 0)); });
        t.setter<Layer>("setProps", [](Layer& l, A a) { l.setProps(a[0].objects<DisplayObject>()); });
        t.getter<Layer>("getScene", [](Layer& l) { return l.getScene(); });
        t.getter<Layer>("getScreenWidth", [](Layer& l) { return l.getScreenWidth(); });
        t.getter<Layer>("getScreenHeight", [](Layer& l) { return l.getScreenHeight(); });
        t.getter<Layer>("getScreenSize", [](Layer& l) {
            return List{l.getScreenWidth(), l.getScreenHeight()};
        });
        t.getter<Layer>("getViewWidth", [](Layer& l) { return l.getViewWidth(); });
        t.getter<Layer>("getViewHeight", [](Layer& l) { return l.getViewHeight(); });
        t.getter<Layer>("getViewSize", [](Layer& l) { return List{l.getViewWidth(), l.getViewHeight()}; });
        t.getter<Layer>("getViewScale", [](Layer& l) { return l.getViewScale(); });
        return t;
    }();
    return table;
}

}  // namespace sv
