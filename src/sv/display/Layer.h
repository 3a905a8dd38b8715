#pragma once

#include <memory>
#include <vector>

#include "engine/platform/Layer.h"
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

    // The viewport spans the screen size in window pixels; the view size is recorded, and the
    // world is the one every full-screen layer shows (setDefaultWorldSize, fixed at start-up).
    // A layer starts at the application's sizes; a side of 0 changes nothing.
    static void setDefaultWorldSize(double width, double height);
    void setScreenSize(int width, int height);
    int getScreenWidth() const { return screenWidth_; }
    int getScreenHeight() const { return screenHeight_; }
    void setViewSize(int width, int height);
    int getViewWidth() const { return viewWidth_; }
    int getViewHeight() const { return viewHeight_; }
    void setOffset(double x, double y);
    // Screen width over view width.
    double getViewScale() const;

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
    int screenWidth_ = 0, screenHeight_ = 0;
    int viewWidth_ = 0, viewHeight_ = 0;
    std::weak_ptr<Scene> scene_;
    std::shared_ptr<TouchProcessor> touchProcessor_;
    int touchCount_ = 0;
    std::vector<std::shared_ptr<DisplayObject>> buttons_;
};

}  // namespace sv
