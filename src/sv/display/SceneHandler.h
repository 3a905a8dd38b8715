#pragma once

#include <memory>

namespace sv {

class InputEvent;
class Scene;
struct SceneParams;

// A screen's own code, bound to one scene for one opening: every hook is optional (the default
// does nothing). Touch hooks get the input manager's event in window coordinates.
class SceneHandler {
  public:
    virtual ~SceneHandler() = default;

    virtual void onCreate(SceneParams& /*params*/) {}
    virtual void onStart() {}
    virtual void onResume() {}
    virtual void onPause() {}
    virtual void onStop() {}
    virtual void onDestroy() {}
    virtual void onEnterFrame() {}
    virtual void onVisible(bool /*visible*/) {}
    virtual void onRender() {}
    virtual void onTouchDown(InputEvent& /*event*/) {}
    virtual void onTouchUp(InputEvent& /*event*/) {}
    virtual void onTouchMove(InputEvent& /*event*/) {}
    virtual void onTouchCancel(InputEvent& /*event*/) {}
    virtual void onKeyDown(InputEvent& /*event*/) {}
    virtual void onKeyUp(InputEvent& /*event*/) {}
    virtual void onMouseWheel(InputEvent& /*event*/) {}

    // The scene it drives, set by the factory.
    std::shared_ptr<Scene> getScene() const { return scene.lock(); }
    std::weak_ptr<Scene> scene;
};

}  // namespace sv
