#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sv/display/SpriteSheet.h"
#include "sv/lang/Delegate.h"
#include "sv/rpg/move/RPGMove.h"

namespace sv {

class RPGMapView;

// What "moveCollision" carries: the cell the walk was refused into.
struct RPGCollisionData {
    int collisionMapX = 0, collisionMapY = 0;
};
// What "moveOnTile" carries: the event layer's gid under the character and its tile number.
struct RPGTileData {
    std::uint32_t gid = 0;
    long long tileNo = 0;
};

// A character that walks from cell to cell of its map view, MOVE_SPEED pixels a frame,
// blocked by the collision layer and by other characters. Its texture holds 12 frames, three
// a direction in the order down, left, right, up.
class RPGSprite : public SpriteSheet, public OwnOperations {
  public:
    static constexpr std::string_view DIR_NONE = "none", DIR_LEFT = "left", DIR_UP = "up",
                                      DIR_RIGHT = "right", DIR_DOWN = "down";
    static constexpr std::string_view MOVE_NONE = "noneMove", MOVE_RANDOM = "randomMove";
    static constexpr std::string_view MOVE_ON_TILE = "moveOnTile";
    static constexpr double MOVE_SPEED = 2;
    static const std::vector<SheetAnim>& SHEET_ANIMS();
    // The cell offset of a direction; none for a word that is not one.
    static std::optional<std::pair<int, int>> DIR_NEXT(std::string_view direction);
    // The walk animation of a direction; none for "none".
    static std::optional<std::string> DIR_ANIMS(std::string_view direction);

    // The view it walks on is required.
    explicit RPGSprite(const std::shared_ptr<RPGMapView>& mapView);
    static std::shared_ptr<RPGSprite> create(const std::shared_ptr<RPGMapView>& mapView,
                                             const Params& params = {});

    std::shared_ptr<RPGMapView> mapView() const { return mapView_.lock(); }
    double mapTileWidth = 0, mapTileHeight = 0;
    // A character may hold an operation of its own under the name of its move type (given to
    // it, or delegated from another object); that one runs each frame.
    std::optional<std::string> moveType;
    std::shared_ptr<RPGMove> moveLogic;
    double moveSpeed = MOVE_SPEED;
    std::string currentDirection{DIR_NONE};
    double currentMoveX = 0, currentMoveY = 0;
    int currentMoveCount = 0;
    std::string mapType;

    int getMapX() const;
    int getMapY() const;
    std::pair<int, int> getMapLoc() const { return {getMapX(), getMapY()}; }
    void setMapX(int x);
    void setMapY(int y);
    void setMapLoc(int x, int y);
    int getMapWidth() const;
    int getMapHeight() const;
    std::pair<int, int> getMapSize() const { return {getMapWidth(), getMapHeight()}; }

    bool isCollisionByMapPosition(int x, int y, int w = 1, int h = 1) const;
    bool isCollisionByMapObject(const RPGSprite& other) const;
    std::pair<int, int> getNextMapLoc() const;

    void setMoveType(const std::optional<std::string>& type);
    void setDirection(std::string_view direction);
    // True when a walk started; false while walking, for an unknown word or when blocked;
    // nothing for "none".
    std::optional<bool> moveMapLoc(std::string_view direction);
    std::optional<bool> moveMap(std::string_view direction) { return moveMapLoc(direction); }
    std::optional<bool> moveMapLeft() { return moveMapLoc(DIR_LEFT); }
    std::optional<bool> moveMapUp() { return moveMapLoc(DIR_UP); }
    std::optional<bool> moveMapRight() { return moveMapLoc(DIR_RIGHT); }
    std::optional<bool> moveMapDown() { return moveMapLoc(DIR_DOWN); }
    bool isMoving() const { return currentMoveCount > 0; }

    void moveStep();
    void onEnterFrame();

    virtual void onMoveStarted() {}
    virtual void onMoveCollision() {}
    // Reports the event tile under the character.
    virtual void onMoveFinished();

  private:
    std::weak_ptr<RPGMapView> mapView_;
};

}  // namespace sv
