#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Layer.h"
#include "sv/display/DisplayObject.h"

namespace sv {

class Scene;
class TouchProcessor;

// A drawing surface: a platform render layer and the display objects it draws, which it
// keeps alive while they are in it. Objects join and leave it through their setLayer.
class Layer : public DisplayObject {
  public:
    Layer();
    static std::shared_ptr<Layer> create(const Params& params = {});

    engine::Layer& platformLayer() const;
    // The layer is its own layer.
    std::shared_ptr<Layer> getLayer() const override;
    void setLayer(const std::shared_ptr<Layer>&) override {}
    bool takesLayer() const override { return false; }

    // Empties the draw list, then puts each object into the layer.
    void setProps(const std::vector<std::shared_ptr<DisplayObject>>& objects);
    const std::vector<std::shared_ptr<DisplayObject>>& getProps() const { return objects_; }
    // The topmost visible object drawn at a world point, or null.
    std::shared_ptr<DisplayObject> objectAt(double worldX, double worldY) const;
    // Window pixels to world coordinates; none when the view cannot be inverted.
    std::optional<Point3> windowToWorld(double windowX, double windowY) const;

    // What a layer takes from the screen profile, fixed at start-up: the world every full-screen
    // layer shows, and what a custom view size is multiplied by to give its world (the global
    // display scale times the view pixels per screen pixel).
    struct WorldSettings {
        double width = 0, height = 0;
        double customScaleX = 1, customScaleY = 1;
    };
    static void setWorldSettings(const WorldSettings& settings);
    static const WorldSettings& worldSettings();

    // The viewport spans the screen size in window pixels. The view size is recorded; its world
    // is the full-screen one, or with `custom` the view size times the custom scales. A layer
    // starts at the application's sizes; a side of 0 records but changes nothing.
    void setScreenSize(double width, double height);
    // One side changed, the other kept.
    void setScreenWidth(double width) { setScreenSize(width, screenHeight_); }
    void setScreenHeight(double height) { setScreenSize(screenWidth_, height); }
    double getScreenWidth() const { return screenWidth_; }
    double getScreenHeight() const { return screenHeight_; }
    std::pair<double, double> getScreenSize() const { return {screenWidth_, screenHeight_}; }
    void setViewSize(double width, double height, bool custom = false);
    // One side changed, the other kept; a custom view stays custom, or the new side would
    // change nothing.
    void setViewWidth(double width) { setViewSize(width, viewHeight_, customView_); }
    void setViewHeight(double height) { setViewSize(viewWidth_, height, customView_); }
    double getViewWidth() const { return viewWidth_; }
    double getViewHeight() const { return viewHeight_; }
    std::pair<double, double> getViewSize() const { return {viewWidth_, viewHeight_}; }
    void setSize(double width, double height, bool custom = false);
    void setOffset(double x, double y);
    // Screen width over view width.
    double getViewScale() const;
    // An orthographic camera (whatever `ortho` says) given to the platform layer.
    void createCamera(bool ortho = true, double nearPlane = 1, double farPlane = -1);
    const std::shared_ptr<engine::Camera>& getCamera() const { return camera_; }
    // A camera that other layers may share; null takes the camera off.
    void setCamera(std::shared_ptr<engine::Camera> camera);
    // The global display scales of the screen profiles, 0.5 and 1, need no change.
    void fixScale(bool dontAdjLoc = false);
    // Whether a window point falls in the viewport: outside it the layer shows nothing to touch.
    bool showsWindowPoint(double windowX, double windowY) const;

    // Leaves its scene, empties the draw list and disposes its router.
    void dispose() override;

    // Scene and touch routing (LayerTouch.cpp). The layer joins its scene as the scene's last
    // child; a router, made at the first enabling of touch, listens to the scene's touches.
    void setScene(const std::shared_ptr<Scene>& scene);
    std::shared_ptr<Scene> getScene() const { return scene_.lock(); }
    void setTouchEnabled(bool value) override;
    void setTouchProcessor(std::shared_ptr<TouchProcessor> router);
    const std::shared_ptr<TouchProcessor>& getTouchProcessor() const { return touchProcessor_; }
    // Touches in progress (down, not yet ended), never below 0.
    int getTouchCount() const { return touchCount_; }
    void touchStarted() { ++touchCount_; }
    // When no touch is left in progress, onTouchReleased.
    void touchEnded();
    // Registered buttons are reset each time the last finger leaves the layer.
    void addButton(const std::shared_ptr<DisplayObject>& button);
    void onTouchReleased();

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    friend class DisplayObject;
    void insertObject(const std::shared_ptr<DisplayObject>& object);
    void removeObject(const DisplayObject& object);

    std::vector<std::shared_ptr<DisplayObject>> objects_;
    double screenWidth_ = 0, screenHeight_ = 0;
    double viewWidth_ = 0, viewHeight_ = 0;
    bool customView_ = false;
    std::shared_ptr<engine::Camera> camera_;
    std::weak_ptr<Scene> scene_;
    std::shared_ptr<TouchProcessor> touchProcessor_;
    int touchCount_ = 0;
    std::vector<std::shared_ptr<DisplayObject>> buttons_;
};

}  // namespace sv
