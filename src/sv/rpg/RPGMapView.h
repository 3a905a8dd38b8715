#pragma once

#include <memory>
#include <vector>

#include "sv/tmx/TMXMapView.h"

namespace sv {

class RPGSprite;

// A tile-map view whose tile objects are characters: they walk on the map, blocked by the
// tile layer "Collision" and by each other, report the tiles of the layer "Event" they stop
// on, and the camera follows the one named "Player".
class RPGMapView : public TMXMapView {
  public:
    explicit RPGMapView(std::string resourceDirectory = "");

    bool cameraToFocusObjectEnabled = true;
    std::shared_ptr<RPGSprite> focusObject;
    std::shared_ptr<TMXLayer> collisionLayer;
    std::shared_ptr<TMXLayer> eventLayer;

    void loadMap(const std::shared_ptr<TMXMap>& map) override;
    std::shared_ptr<SpriteSheet> createDisplayObject(const std::shared_ptr<TMXObject>& object) override;

    // Once a frame, from the view's owner: every character's frame, then the camera.
    void onEnterFrame();
    void scrollCameraToFocusObject();

    bool collisionWith(const RPGSprite& object, int x, int y, int w = 1, int h = 1) const;
    bool collisionWithMap(int x, int y, int w = 1, int h = 1) const;
    bool collisionWithObjects(const RPGSprite& target, int x, int y, int w = 1, int h = 1) const;
    std::shared_ptr<RPGSprite> findObjectByMapPosition(int x, int y, int w = 1, int h = 1) const;
    std::vector<std::shared_ptr<RPGSprite>> findObjectsByMapPosition(int x, int y) const;

    std::shared_ptr<RPGSprite> findPlayerObject() const;
    std::shared_ptr<TMXLayer> findCollisionLayer() const;
    std::shared_ptr<TMXLayer> findEventLayer() const;

  private:
    std::vector<std::shared_ptr<RPGSprite>> characters() const;
};

}  // namespace sv
