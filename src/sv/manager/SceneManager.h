#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/Layer.h"
#include "sv/event/EventDispatcher.h"

namespace engine {
class Action;
}

namespace sv {

class InputManager;
class Layer;
class Scene;
class SceneFactory;
struct SceneParams;

// Owns the screens: a stack of open scenes (bottom first, which is also the drawing order), of
// which the top one is current. Opens, replaces and closes them in a fixed order of lifecycle
// calls, runs the transitions between them, builds the list of layers the platform draws, and
// passes input and the frame call to the current scene only, never while a transition runs.
class SceneManager : public EventDispatcher {
  public:
    using SceneRef = std::variant<std::shared_ptr<Scene>, std::string_view>;

    // The program's manager, started on the program's input manager at first use.
    static const std::shared_ptr<SceneManager>& instance();

    SceneManager();
    ~SceneManager() override;

    // Listens to the input manager's six events and starts the frame loop on the running
    // action tree. Once.
    void start(InputManager& inputManager);

    // The new scene; nothing while a transition runs (with the warning) or when a scene of that
    // name is open. With a transition it returns before the new scene's onStart.
    std::shared_ptr<Scene> openScene(std::string_view name, std::shared_ptr<SceneParams> params = nullptr);
    // The same, replacing the current scene.
    std::shared_ptr<Scene> openNextScene(std::string_view name, std::shared_ptr<SceneParams> params = nullptr);
    // The scene that becomes current, or nothing.
    std::shared_ptr<Scene> closeScene(std::shared_ptr<SceneParams> params = nullptr);
    // For the program's end: destroys every open scene at once, the top one first, with its
    // onStop and onDestroy and without a transition (a running one is abandoned), so that their
    // layers, props and effects go while the action tree and the managers still live.
    void closeAllScenes();

    std::shared_ptr<Scene> findSceneByName(std::string_view name) const;
    std::shared_ptr<Scene> getCurrentScene() const { return currentScene_; }
    bool isTransitioning() const { return transitioning_; }
    int getScenesCount() const { return static_cast<int>(scenes_.size()); }
    const std::vector<std::shared_ptr<Scene>>& getScenes() const { return scenes_; }

    // Moves a scene to the top (it becomes current) or the bottom, without lifecycle calls.
    void orderToFront(const SceneRef& scene);
    void orderToBack(const SceneRef& scene);

    void updateRender() { rebuildDue_ = true; }
    void forceUpdateRender();
    // The list last handed to the platform.
    const std::shared_ptr<const engine::RenderList>& getRenderList() const { return renderList_; }

    void setSceneFactory(std::shared_ptr<SceneFactory> factory);

    bool addFrontLayer(const std::shared_ptr<Layer>& layer);
    // The position it had, from 1; 0 when it was not there.
    int removeFrontLayer(const std::shared_ptr<Layer>& layer);
    std::shared_ptr<Layer> getFrontLayerAt(int i) const;
    const std::vector<std::shared_ptr<Layer>>& getFrontLayers() const { return frontLayers_; }
    int getFrontLayerSize() const { return static_cast<int>(frontLayers_.size()); }
    // The topmost front layer, or null.
    std::shared_ptr<Layer> getFrontLayer() const;

    bool addBackgroundLayer(const std::shared_ptr<Layer>& layer);
    int removeBackgroundLayer(const std::shared_ptr<Layer>& layer);
    std::shared_ptr<Layer> getBackgroundLayerAt(int i) const;
    const std::vector<std::shared_ptr<Layer>>& getBackgroundLayers() const { return backgroundLayers_; }
    int getBackgroundLayerSize() const { return static_cast<int>(backgroundLayers_.size()); }

  private:
    void onEnterFrame();
    void onInput(Event& event);
    std::shared_ptr<Scene> resolve(const SceneRef& scene) const;
    // Runs the transition of params (or the plain swap without one), then `complete`.
    void bringInOut(const std::shared_ptr<Scene>& current, const std::shared_ptr<Scene>& next, SceneParams& params,
                    std::function<void()> complete);
    void removeFromStack(const std::shared_ptr<Scene>& scene);

    std::vector<std::shared_ptr<Scene>> scenes_;
    std::shared_ptr<SceneFactory> sceneFactory_;
    std::shared_ptr<Scene> currentScene_;
    bool transitioning_ = false;
    bool rebuildDue_ = false;
    std::shared_ptr<const engine::RenderList> renderList_ = std::make_shared<engine::RenderList>();
    std::vector<std::shared_ptr<Layer>> backgroundLayers_;
    std::vector<std::shared_ptr<Layer>> frontLayers_;
    std::shared_ptr<engine::Action> frameLoop_;
    bool started_ = false;
};

}  // namespace sv
