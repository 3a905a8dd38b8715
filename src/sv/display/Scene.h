#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/Layer.h"
#include "sv/display/Group.h"
#include "sv/display/SceneHandler.h"
#include "sv/display/SceneParams.h"

namespace sv {

class InputEvent;
class SceneManager;

// One screen: a group whose children are its layers, drawn in child order, driven by its
// handler at every step of its life and for every input it receives.
class Scene : public Group {
  public:
    static constexpr std::string_view EVENT_ENTER_FRAME = "enterFrame";
    static constexpr std::string_view EVENT_CREATE = "create";
    static constexpr std::string_view EVENT_START = "start";
    static constexpr std::string_view EVENT_RESUME = "resume";
    static constexpr std::string_view EVENT_PAUSE = "pause";
    static constexpr std::string_view EVENT_STOP = "stop";
    static constexpr std::string_view EVENT_DESTROY = "destroy";
    static constexpr std::string_view EVENT_TOUCH_DOWN = Event::TOUCH_DOWN;
    static constexpr std::string_view EVENT_TOUCH_UP = Event::TOUCH_UP;
    static constexpr std::string_view EVENT_TOUCH_MOVE = Event::TOUCH_MOVE;
    static constexpr std::string_view EVENT_TOUCH_CANCEL = Event::TOUCH_CANCEL;
    static constexpr std::string_view EVENT_KEY_DOWN = Event::KEY_DOWN;
    static constexpr std::string_view EVENT_KEY_UP = Event::KEY_UP;

    // The application's screen size, at the origin, visible, with a handler that does nothing.
    Scene();
    ~Scene() override;
    static std::shared_ptr<Scene> create();

    // As for a group; a layer joining or leaving records its scene; a render rebuild is due.
    bool addChild(const std::shared_ptr<DisplayObject>& child) override;
    bool removeChild(const std::shared_ptr<DisplayObject>& child) override;

    // Membership of the render list: sets the flag only (not the platform visibility), asks for
    // a rebuild and tells the handler.
    void setVisible(bool visible) override;
    bool isVisible() const { return visible_; }
    bool getVisible() const { return visible_; }
    // Set by the scene manager while a full-screen opening covers it.
    bool isHidden = false;

    void orderToFront();
    void orderToBack();

    // The layers in child order; a child scene contributes its own list, nested.
    std::shared_ptr<engine::RenderList> getRenderTable();

    void onCreate(SceneParams& params);
    void onStart();
    void onResume();
    void onPause();
    void onStop();
    void onEnterFrame();
    // The handler's onDestroy, "destroy", the disposal of every layer, then the handler is dropped.
    void onDestroy();

    // Offered to the layers' routers first; the handler gets what they did not stop.
    void onTouchDown(InputEvent& event);
    void onTouchUp(InputEvent& event);
    void onTouchMove(InputEvent& event);
    void onTouchCancel(InputEvent& event);
    void onKeyDown(InputEvent& event);
    void onKeyUp(InputEvent& event);
    void onMouseWheel(InputEvent& event);
    // The handler's touch hooks run even for stopped touches.
    void enableSensitiveTouch(bool enable) { sensitiveTouch_ = enable; }

    const std::shared_ptr<SceneHandler>& getSceneHandler() const { return sceneHandler_; }
    void setSceneHandler(std::shared_ptr<SceneHandler> handler) { sceneHandler_ = std::move(handler); }
    std::shared_ptr<SceneManager> getSceneManager() const { return sceneManager_.lock(); }
    void setSceneManager(const std::shared_ptr<SceneManager>& manager) { sceneManager_ = manager; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    template <class Hook>
    void callHandler(Hook hook);
    void forward(InputEvent& event, void (SceneHandler::*hook)(InputEvent&), bool sensitive);
    void updateRender();

    bool visible_ = true;
    bool sensitiveTouch_ = false;
    std::weak_ptr<SceneManager> sceneManager_;
    std::shared_ptr<SceneHandler> sceneHandler_ = std::make_shared<SceneHandler>();
};

}  // namespace sv
