/*
 * Groups layers and nested scenes into a render list and passes lifecycle and input events on to a
 * replaceable handler and to event listeners. Changes to children or visibility ask the scene
 * manager, held weakly, to rebuild what is rendered; without a manager that request is dropped.
 * Lifecycle events reach the handler before the listeners, input events the listeners before the
 * handler. Many methods take a shared pointer to the scene itself, so it must be owned by one, as
 * create arranges.
 */
#include "sv/display/Scene.h"

#include "sv/core/Application.h"
#include "sv/display/Layer.h"
#include "sv/manager/InputManager.h"
#include "sv/manager/SceneManager.h"

namespace sv {

Scene::Scene() {
    // The size is taken from the application once, so the application's screen size has to be set
    // before a scene is made.
    const auto& application = Application::instance();
    setSize(application->screenWidth, application->screenHeight);
    setLoc(0, 0);
}

Scene::~Scene() = default;

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

bool Scene::addChild(const std::shared_ptr<DisplayObject>& child) {
    const bool added = Group::addChild(child);
    // A layer that already names this scene is not told again. The render update below runs even
    // when the group did not add the child.
    if (const auto layer = std::dynamic_pointer_cast<Layer>(child); layer && layer->getScene().get() != this)
        layer->setScene(sharedFromThis<Scene>());
    updateRender();
    return added;
}

bool Scene::removeChild(const std::shared_ptr<DisplayObject>& child) {
    const bool removed = Group::removeChild(child);
    // Only a layer still naming this scene is cleared, so one that has since been given to another
    // scene keeps it.
    if (const auto layer = std::dynamic_pointer_cast<Layer>(child); layer && layer->getScene().get() == this)
        layer->setScene(nullptr);
    updateRender();
    return removed;
}

void Scene::updateRender() {
    if (const auto manager = sceneManager_.lock()) manager->updateRender();
}

void Scene::setVisible(bool visible) {
    visible_ = visible;
    // The manager is told after the flag has changed and before the hook runs, so onVisible is
    // called with the update already requested.
    updateRender();
    const auto handler = sceneHandler_;
    handler->onVisible(visible);
}

void Scene::orderToFront() {
    if (const auto manager = sceneManager_.lock()) manager->orderToFront(sharedFromThis<Scene>());
}

void Scene::orderToBack() {
    if (const auto manager = sceneManager_.lock()) manager->orderToBack(sharedFromThis<Scene>());
}

std::shared_ptr<engine::RenderList> Scene::getRenderTable() {
    auto list = std::make_shared<engine::RenderList>();
    // Layers are added directly and a nested scene as one list of its own, in child order; other
    // children are left out. Building a nested list also calls that scene's onRender, before this
    // scene's.
    for (const auto& child : getChildren()) {
        if (const auto layer = std::dynamic_pointer_cast<Layer>(child)) {
            list->add(std::static_pointer_cast<engine::Layer>(layer->platformObject()));
        } else if (const auto scene = std::dynamic_pointer_cast<Scene>(child)) {
            list->add(std::shared_ptr<const engine::RenderList>(scene->getRenderTable()));
        }
    }
    const auto handler = sceneHandler_;
    // The list is already built here, so layers the hook adds to the scene are not in the one
    // returned.
    handler->onRender();
    return list;
}

// The handler is held for the call: a hook may close its own scene, which drops the handler.
template <class Hook>
void Scene::callHandler(Hook hook) {
    // The scene is held as well, since a hook may release the last outside pointer to it.
    const auto self = sharedFromThis<Scene>();
    const auto handler = sceneHandler_;
    hook(*handler);
}

void Scene::onCreate(SceneParams& params) {
    callHandler([&](SceneHandler& h) { h.onCreate(params); });
    // Listeners receive a pointer to the caller's params, so they can change them but must not
    // keep the pointer after the event.
    dispatchEvent(EVENT_CREATE, std::any(&params));
}

void Scene::onStart() {
    callHandler([](SceneHandler& h) { h.onStart(); });
    dispatchEvent(EVENT_START);
}

void Scene::onResume() {
    callHandler([](SceneHandler& h) { h.onResume(); });
    dispatchEvent(EVENT_RESUME);
}

void Scene::onPause() {
    callHandler([](SceneHandler& h) { h.onPause(); });
    dispatchEvent(EVENT_PAUSE);
}

void Scene::onStop() {
    callHandler([](SceneHandler& h) { h.onStop(); });
    dispatchEvent(EVENT_STOP);
}

void Scene::onEnterFrame() {
    callHandler([](SceneHandler& h) { h.onEnterFrame(); });
    dispatchEvent(EVENT_ENTER_FRAME);
}

void Scene::onDestroy() {
    // callHandler holds the scene only until it returns; this pointer keeps it alive through the
    // event, dispose and the handler's replacement.
    const auto self = sharedFromThis<Scene>();
    callHandler([](SceneHandler& h) { h.onDestroy(); });
    dispatchEvent(EVENT_DESTROY);
    dispose();
    // Replacing the handler releases the old one, yet leaves sceneHandler_ non-null, because the
    // hooks dereference it without a check.
    sceneHandler_ = std::make_shared<SceneHandler>();
}

void Scene::forward(InputEvent& event, void (SceneHandler::*hook)(InputEvent&), bool sensitive) {
    const auto self = sharedFromThis<Scene>();
    // Dispatching may change the event's target, so the original is put back before the handler
    // sees it.
    const auto target = event.target;
    dispatchEvent(event);
    event.target = target;
    // A listener that sets stoped keeps the event from the handler, unless sensitive is true.
    // Touch events pass the scene's sensitiveTouch_ for this; keys and the mouse wheel pass false,
    // so stopping those always holds.
    if (sensitive || !event.stoped) callHandler([&](SceneHandler& h) { (h.*hook)(event); });
}

void Scene::onTouchDown(InputEvent& event) { forward(event, &SceneHandler::onTouchDown, sensitiveTouch_); }
void Scene::onTouchUp(InputEvent& event) { forward(event, &SceneHandler::onTouchUp, sensitiveTouch_); }
void Scene::onTouchMove(InputEvent& event) { forward(event, &SceneHandler::onTouchMove, sensitiveTouch_); }
void Scene::onTouchCancel(InputEvent& event) { forward(event, &SceneHandler::onTouchCancel, sensitiveTouch_); }
void Scene::onKeyDown(InputEvent& event) { forward(event, &SceneHandler::onKeyDown, false); }
void Scene::onKeyUp(InputEvent& event) { forward(event, &SceneHandler::onKeyUp, false); }
void Scene::onMouseWheel(InputEvent& event) { forward(event, &SceneHandler::onMouseWheel, false); }

const PropertyTable& Scene::classProperties() {
    static const PropertyTable table = [] {
        PropertyTable t = Group::classProperties();
        // The render-list flag, not the platform visibility.
        t.getter<Scene>("getVisible", [](Scene& s) { return s.getVisible(); });
        return t;
    }();
    return table;
}

}  // namespace sv
