/*
 * Keeps the stack of open scenes and moves it from one state to the next: opening and closing run
 * the leaving scene's calls at once and hand the rest to bringInOut as a completion, which runs
 * immediately or when the transition's animation ends. While an animated transition runs,
 * transitioning_ turns away opens, closes, reordering, input and the scene's frame call. Between
 * operations the current scene is the last one in scenes_, and closeScene relies on that to find
 * the scene beneath. Changes to what is drawn mostly just set rebuildDue_, and the next frame
 * builds the list once for all of them.
 */
#include "sv/manager/SceneManager.h"

#include <algorithm>

#include "sv/core/Application.h"
#include "sv/display/Animation.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/display/SceneAnimation.h"
#include "sv/factory/SceneFactory.h"
#include "sv/manager/InputManager.h"
#include "sv/util/Executors.h"
#include "sv/util/Failure.h"
#include "sv/util/Logger.h"

namespace sv {
namespace {

constexpr const char* kTag = "SceneManager";
constexpr const char* kTransitioning = "Scene transitioning!";

// Null and an item already listed are both refused with false, so a layer is never drawn twice
// from one list.
template <class T>
bool addOnce(std::vector<T>& list, const T& item) {
    if (!item || std::find(list.begin(), list.end(), item) != list.end()) return false;
    list.push_back(item);
    return true;
}

// The position is counted from 1 so that 0 can mean "not listed": removing b from a, b, c gives 2
// and leaves a, c in their order.
template <class T>
int removeFrom(std::vector<T>& list, const T& item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return 0;
    const int position = static_cast<int>(it - list.begin()) + 1;
    list.erase(it);
    return position;
}

// Positions start at 1: with three items, 1 reads list[0] and 3 reads list[2], while 0 and 4 give
// null.
template <class T>
T at(const std::vector<T>& list, int i) {
    if (i < 1 || i > static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(i - 1)];
}

// A scene's entry without the layers that are front layers: a modal screen's layers belong to
// its scene (they follow its transitions and get its touches) and are also front layers, and a
// layer drawn twice would darken its dim twice.
std::shared_ptr<const engine::RenderList> withoutLayers(const engine::RenderList& list,
                                                        const std::vector<const engine::Layer*>& leaveOut) {
    // Builds a new list, since the scene's own table is const here. Nested lists are filtered by
    // the same rule, so a front layer is found at any depth.
    auto kept = std::make_shared<engine::RenderList>();
    for (const auto& entry : list.entries) {
        if (entry.layer) {
            if (std::find(leaveOut.begin(), leaveOut.end(), entry.layer.get()) == leaveOut.end()) kept->add(entry.layer);
        } else if (entry.list) {
            kept->add(withoutLayers(*entry.list, leaveOut));
        }
    }
    return kept;
}

}  // namespace

// start() runs after make_shared and not in the constructor, because it takes weak and shared
// handles to the manager, which need an owning pointer to exist.
const std::shared_ptr<SceneManager>& SceneManager::instance() {
    static const std::shared_ptr<SceneManager> manager = [] {
        auto m = std::make_shared<SceneManager>();
        m->start(*InputManager::instance());
        return m;
    }();
    return manager;
}

SceneManager::SceneManager() : sceneFactory_(std::make_shared<SceneFactory>()) {}

SceneManager::~SceneManager() {
    if (frameLoop_) frameLoop_->stop();
}

void SceneManager::start(InputManager& inputManager) {
    // A second start would register every listener again and replace the frame loop while the
    // first one still ran.
    if (started_) return;
    started_ = true;
    const std::weak_ptr<Object> self = weakFromThis();
    for (std::string_view type : {Event::TOUCH_DOWN, Event::TOUCH_UP, Event::TOUCH_MOVE, Event::TOUCH_CANCEL,
                                  Event::KEY_DOWN, Event::KEY_UP, Event::MOUSE_WHEEL})
        inputManager.addEventListener(type, &SceneManager::onInput, self);
    // The manager owns the loop through frameLoop_, so the loop holds the manager weakly; a strong
    // capture would keep both alive for good. Returning true once the manager is gone ends the
    // loop.
    std::weak_ptr<SceneManager> weak = sharedFromThis<SceneManager>();
    frameLoop_ = Executors::callLoop([weak] {
        const auto manager = weak.lock();
        if (!manager) return true;
        manager->onEnterFrame();
        return false;
    });
}

void SceneManager::onEnterFrame() {
    if (rebuildDue_) {
        // Cleared before the rebuild, so a mark set while the list is being built is kept for the
        // next frame.
        rebuildDue_ = false;
        forceUpdateRender();
    }
    // The local copy keeps the scene alive even if its own frame call closes it. Rebuilds above go
    // on during a transition; just the scene's call is held back.
    if (const auto scene = currentScene_; scene && !transitioning_) scene->onEnterFrame();
}

void SceneManager::onInput(Event& event) {
    const auto scene = currentScene_;
    if (!scene || transitioning_) return;
    auto* input = dynamic_cast<InputEvent*>(&event);
    if (input == nullptr) return;
    const std::string_view type = event.type;
    if (type == Event::TOUCH_DOWN) {
        scene->onTouchDown(*input);
    } else if (type == Event::TOUCH_UP) {
        scene->onTouchUp(*input);
    } else if (type == Event::TOUCH_MOVE) {
        scene->onTouchMove(*input);
    } else if (type == Event::TOUCH_CANCEL) {
        scene->onTouchCancel(*input);
    } else if (type == Event::KEY_DOWN) {
        scene->onKeyDown(*input);
    } else if (type == Event::KEY_UP) {
        scene->onKeyUp(*input);
    } else if (type == Event::MOUSE_WHEEL) {
        scene->onMouseWheel(*input);
    }
}

void SceneManager::forceUpdateRender() {
    auto list = std::make_shared<engine::RenderList>();
    for (const auto& layer : backgroundLayers_)
        list->add(std::static_pointer_cast<engine::Layer>(layer->platformObject()));
    // Plain pointers are enough here, as frontLayers_ holds the layers for the whole rebuild.
    std::vector<const engine::Layer*> front;
    for (const auto& layer : frontLayers_) front.push_back(&layer->platformLayer());
    // Walks a copy, so a change to the stack made while a table is fetched cannot invalidate the
    // loop.
    for (const auto& scene : std::vector(scenes_)) {
        if (!scene->isVisible() || scene->isHidden) continue;
        const auto table = scene->getRenderTable();
        list->add(front.empty() ? std::shared_ptr<const engine::RenderList>(table) : withoutLayers(*table, front));
    }
    for (const auto& layer : frontLayers_)
        list->add(std::static_pointer_cast<engine::Layer>(layer->platformObject()));
    renderList_ = list;
    Application::instance()->setRenderList(renderList_);
}

std::shared_ptr<Scene> SceneManager::findSceneByName(std::string_view name) const {
    const auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->getName() == name; });
    return it == scenes_.end() ? nullptr : *it;
}

// A name that is not open gives null, but a scene pointer comes back untested, so callers check
// that it is in the stack.
std::shared_ptr<Scene> SceneManager::resolve(const SceneRef& scene) const {
    if (const auto* name = std::get_if<std::string_view>(&scene)) return findSceneByName(*name);
    return std::get<std::shared_ptr<Scene>>(scene);
}

void SceneManager::removeFromStack(const std::shared_ptr<Scene>& scene) { std::erase(scenes_, scene); }

std::shared_ptr<Scene> SceneManager::openNextScene(std::string_view name, std::shared_ptr<SceneParams> params) {
    if (!params) params = std::make_shared<SceneParams>();
    // Set on the caller's own object, so params reused for a later openScene would replace the
    // current scene again.
    params->currentClosing = true;
    return openScene(name, std::move(params));
}

std::shared_ptr<Scene> SceneManager::openScene(std::string_view name, std::shared_ptr<SceneParams> params) {
    if (transitioning_) {
        Logger::warn(kTag, "openScene()", kTransitioning);
        return nullptr;
    }
    if (!params) params = std::make_shared<SceneParams>();
    const bool replace = params->currentClosing;
    // Tested before any lifecycle call, so a refused name leaves the current scene unpaused.
    if (findSceneByName(name)) return nullptr;

    const auto current = currentScene_;
    if (current) {
        current->onPause();
        if (replace) current->onStop();
    }
    const auto next = sceneFactory_->createScene(name, *params);
    next->setSceneManager(sharedFromThis<SceneManager>());
    next->onCreate(*params);
    // On the stack before the transition starts, so both scenes can be drawn while it runs.
    // Replacing A with B goes from A to A, B and, at completion, to B alone.
    scenes_.push_back(next);

    std::weak_ptr<SceneManager> weak = sharedFromThis<SceneManager>();
    // The completion holds both scenes and the params until it has run, but the manager weakly.
    bringInOut(current, next, *params, [weak, current, next, replace, params] {
        const auto self = weak.lock();
        if (!self) return;
        if (current && replace) {
            self->removeFromStack(current);
            current->onDestroy();
        } else if (params->fullScene && current) {
            // A covered scene stays in the stack but is left out of the render list. This waits
            // for the completion so that it can still be seen during the animation; bringInOut
            // clears the flag when the scene returns.
            current->isHidden = true;
        }
        self->currentScene_ = next;
        next->onStart();
        next->onResume();
        self->forceUpdateRender();
        self->updateRender();
        // Cleared last, so after an animated transition onStart and onResume still run with opens
        // and closes refused.
        self->transitioning_ = false;
    });
    return next;
}

std::shared_ptr<Scene> SceneManager::closeScene(std::shared_ptr<SceneParams> params) {
    if (transitioning_) {
        Logger::warn(kTag, "closeScene()", kTransitioning);
        return nullptr;
    }
    if (scenes_.empty()) return nullptr;
    if (!params) params = std::make_shared<SceneParams>();

    std::shared_ptr<Scene> closing;
    // A name or a scene picks the one to close, and without either it is the current one. A scene
    // that is not in the stack counts as nothing to close.
    if (const auto* name = std::get_if<std::string>(&params->closingScene)) {
        closing = findSceneByName(*name);
    } else if (const auto* scene = std::get_if<std::shared_ptr<Scene>>(&params->closingScene)) {
        closing = std::find(scenes_.begin(), scenes_.end(), *scene) != scenes_.end() ? *scene : nullptr;
    } else {
        closing = currentScene_;
    }
    if (!closing) return nullptr;

    // Closing a scene below the current one leaves the current one current.
    std::shared_ptr<Scene> uncovered = currentScene_;
    const bool closingCurrent = closing == currentScene_;
    // With A, B, C open and C closing, index 3 - 2 = 1 gives B; with one scene open nothing is
    // uncovered.
    if (closingCurrent) uncovered = scenes_.size() >= 2 ? scenes_[scenes_.size() - 2] : nullptr;

    closing->onStop();
    std::weak_ptr<SceneManager> weak = sharedFromThis<SceneManager>();
    // When a lower scene closes, no incoming scene is passed, so the current one is not brought in
    // again.
    bringInOut(closing, closingCurrent ? uncovered : nullptr, *params, [weak, closing, uncovered] {
        const auto self = weak.lock();
        if (!self) return;
        self->removeFromStack(closing);
        closing->onDestroy();
        self->currentScene_ = self->scenes_.empty() ? nullptr : uncovered;
        if (const auto current = self->currentScene_) {
            current->isHidden = false;
            current->onResume();
        }
        self->updateRender();
        self->transitioning_ = false;
    });
    if (!params->hasAnimation()) SceneAnimation::removeDimmedLayer(currentScene_);
    return uncovered;
}

void SceneManager::closeAllScenes() {
    // A running transition's animation goes with the scenes it moves, its completion unrun.
    transitioning_ = false;
    currentScene_ = nullptr;
    while (!scenes_.empty()) {
        const auto closing = scenes_.back();
        // Taken off the stack before its last calls, so a lookup by name from within them no
        // longer finds it.
        scenes_.pop_back();
        closing->onStop();
        closing->onDestroy();
    }
    forceUpdateRender();
}

void SceneManager::bringInOut(const std::shared_ptr<Scene>& current, const std::shared_ptr<Scene>& next,
                              SceneParams& params, std::function<void()> complete) {
    // Just a mark: the rebuild comes with the next frame, after the visibility changes below.
    updateRender();
    if (next) next->isHidden = false;
    if (params.hasAnimation()) {
        SceneTransition transition;
        if (const auto* name = std::get_if<std::string>(&params.animation)) {
            auto found = SceneAnimation::find(*name);
            // An unknown name fails before transitioning_ is set, so it does not leave the manager
            // refusing later calls.
            assertThat(found.has_value(), "Not found animation!");
            transition = std::move(*found);
        } else {
            transition = std::get<SceneTransition>(params.animation);
        }
        transitioning_ = true;
        const auto animation = transition(current, next, params);
        assertThat(animation != nullptr);
        animation->autoRelease();
        animation->play([complete = std::move(complete)](Animation&, AnimationContext&) { complete(); });
        return;
    }
    // Without an animation the swap is immediate. Position, colour, scale and rotation are reset
    // because an earlier transition may have left them changed, and `complete` has run by the time
    // this returns.
    if (current) current->setVisible(false);
    if (next) {
        next->setVisible(true);
        next->setLoc(0, 0);
        next->setColor(1, 1, 1, 1);
        next->setScl(1, 1, 1);
        next->setRot(0, 0, 0);
    }
    complete();
}

// Moving A to the front of A, B, C gives B, C, A with A current. Fewer than two scenes leave
// nothing to reorder.
void SceneManager::orderToFront(const SceneRef& ref) {
    if (scenes_.size() < 2 || transitioning_) return;
    const auto scene = resolve(ref);
    if (!scene || std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) return;
    removeFromStack(scene);
    scenes_.push_back(scene);
    currentScene_ = scene;
    updateRender();
}

void SceneManager::orderToBack(const SceneRef& ref) {
    if (scenes_.size() < 2 || transitioning_) return;
    const auto scene = resolve(ref);
    if (!scene || std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) return;
    removeFromStack(scene);
    scenes_.insert(scenes_.begin(), scene);
    // Current is read from the new top: sending C back in A, B, C gives C, A, B and makes B
    // current, while sending A back changes nothing.
    currentScene_ = scenes_.back();
    updateRender();
}

void SceneManager::setSceneFactory(std::shared_ptr<SceneFactory> factory) {
    assertThat(factory != nullptr, "sceneFactory is nil!");
    sceneFactory_ = std::move(factory);
}

bool SceneManager::addFrontLayer(const std::shared_ptr<Layer>& layer) {
    // Marking before the list changes is enough, since the mark is not read until the next frame.
    // A refused layer costs one needless rebuild.
    updateRender();
    return addOnce(frontLayers_, layer);
}

int SceneManager::removeFrontLayer(const std::shared_ptr<Layer>& layer) {
    updateRender();
    return removeFrom(frontLayers_, layer);
}

std::shared_ptr<Layer> SceneManager::getFrontLayerAt(int i) const { return at(frontLayers_, i); }

std::shared_ptr<Layer> SceneManager::getFrontLayer() const {
    return frontLayers_.empty() ? nullptr : frontLayers_.back();
}

bool SceneManager::addBackgroundLayer(const std::shared_ptr<Layer>& layer) {
    updateRender();
    return addOnce(backgroundLayers_, layer);
}

int SceneManager::removeBackgroundLayer(const std::shared_ptr<Layer>& layer) {
    updateRender();
    return removeFrom(backgroundLayers_, layer);
}

std::shared_ptr<Layer> SceneManager::getBackgroundLayerAt(int i) const { return at(backgroundLayers_, i); }

}  // namespace sv
