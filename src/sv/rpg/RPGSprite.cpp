/*
 * Keeps a character on a grid of map cells while it moves in pixels. A walk begins in moveMapLoc,
 * which turns the character, asks the view about collisions and sets a pixel offset and a step
 * count. onEnterFrame then leads to moveStep, which spends that count one step at a time until
 * onMoveFinished reports the event tile. The count is the shared state: above zero, it blocks new
 * walks and turns.
 */
#include "sv/rpg/RPGSprite.h"

#include <cmath>

#include "sv/rpg/RPGMapView.h"
#include "sv/rpg/move/RPGMoveFactory.h"
#include "sv/util/Failure.h"

namespace sv {

const std::vector<SpriteSheet::SheetAnim>& RPGSprite::SHEET_ANIMS() {
    static const std::vector<SheetAnim> anims = {
        {"walkDown", {2, 1, 2, 3, 2}, 0.25, MODE_LOOP},
        {"walkLeft", {5, 4, 5, 6, 5}, 0.25, MODE_LOOP},
        {"walkRight", {8, 7, 8, 9, 8}, 0.25, MODE_LOOP},
        {"walkUp", {11, 10, 11, 12, 11}, 0.25, MODE_LOOP},
    };
    return anims;
}

// Rows grow downwards, so up is -1. "none" gives a zero offset while an unknown word gives
// nothing, and moveMapLoc relies on that difference.
std::optional<std::pair<int, int>> RPGSprite::DIR_NEXT(std::string_view direction) {
    if (direction == DIR_NONE) return std::pair{0, 0};
    if (direction == DIR_LEFT) return std::pair{-1, 0};
    if (direction == DIR_UP) return std::pair{0, -1};
    if (direction == DIR_RIGHT) return std::pair{1, 0};
    if (direction == DIR_DOWN) return std::pair{0, 1};
    return std::nullopt;
}

std::optional<std::string> RPGSprite::DIR_ANIMS(std::string_view direction) {
    if (direction == DIR_LEFT) return "walkLeft";
    if (direction == DIR_UP) return "walkUp";
    if (direction == DIR_RIGHT) return "walkRight";
    if (direction == DIR_DOWN) return "walkDown";
    return std::nullopt;
}

// The view is held weakly, so the sprite does not keep it alive and users of mapView() must check
// for null. Without a map the tile sizes stay 0, but the cell conversions need them set.
RPGSprite::RPGSprite(const std::shared_ptr<RPGMapView>& view) : mapView_(view) {
    assertThat(view != nullptr);
    if (view->tmxMap) {
        mapTileWidth = view->tmxMap->tilewidth();
        mapTileHeight = view->tmxMap->tileheight();
    }
}

std::shared_ptr<RPGSprite> RPGSprite::create(const std::shared_ptr<RPGMapView>& view, const Params& params) {
    auto sprite = construct<RPGSprite>(params, view);
    sprite->setSheetAnims(SHEET_ANIMS());
    return sprite;
}

// Cells count from 1. With 32-pixel tiles, a left of 0 to 31 is cell 1 and 32 is cell 2; floor
// puts -1 in cell 0, where plain truncation would give 1.
int RPGSprite::getMapX() const { return static_cast<int>(std::floor(getLeft() / mapTileWidth)) + 1; }
int RPGSprite::getMapY() const { return static_cast<int>(std::floor(getTop() / mapTileHeight)) + 1; }
void RPGSprite::setMapX(int x) { setLeft((x - 1) * mapTileWidth); }
void RPGSprite::setMapY(int y) { setTop((y - 1) * mapTileHeight); }
void RPGSprite::setMapLoc(int x, int y) {
    setMapX(x);
    setMapY(y);
}
int RPGSprite::getMapWidth() const { return static_cast<int>(std::ceil(getWidth() / mapTileWidth)); }
int RPGSprite::getMapHeight() const { return static_cast<int>(std::ceil(getHeight() / mapTileHeight)); }

bool RPGSprite::isCollisionByMapPosition(int x, int y, int w, int h) const {
    const int ox = getMapX(), oy = getMapY(), ow = getMapWidth(), oh = getMapHeight();
    // Both areas exclude their far edge, so neighbours do not collide: a one-cell sprite at column
    // 3 fails 4 < 3 + 1 for column 4.
    return x < ox + ow && ox < x + w && y < oy + oh && oy < y + h;
}

bool RPGSprite::isCollisionByMapObject(const RPGSprite& other) const {
    return isCollisionByMapPosition(other.getMapX(), other.getMapY(), other.getMapWidth(),
                                    other.getMapHeight());
}

std::pair<int, int> RPGSprite::getNextMapLoc() const {
    const auto offset = DIR_NEXT(currentDirection).value_or(std::pair{0, 0});
    return {getMapX() + offset.first, getMapY() + offset.second};
}

void RPGSprite::setMoveType(const std::optional<std::string>& type) {
    moveType = type;
    // The logic holds its character weakly, so the sprite can own the logic without a reference
    // cycle. A name without a maker leaves it null, which moveStep checks.
    moveLogic = RPGMoveFactory::createMove(
        type, {std::static_pointer_cast<RPGSprite>(sharedFromThis<DisplayObject>())});
}

void RPGSprite::setDirection(std::string_view direction) {
    // Asking for the current direction again must not restart its animation.
    if (isMoving() || currentDirection == direction) return;
    currentDirection = std::string(direction);
    if (const auto anim = DIR_ANIMS(direction)) playAnim(*anim);
}

std::optional<bool> RPGSprite::moveMapLoc(std::string_view direction) {
    if (isMoving()) return false;
    const auto offset = DIR_NEXT(direction);
    if (!offset) return false;
    // Turning comes before the collision test, so a blocked character still faces the way it tried
    // to go.
    setDirection(direction);
    if (direction == DIR_NONE) return std::nullopt;
    const int x = getMapX() + offset->first, y = getMapY() + offset->second;
    const auto view = mapView();
    if (view && view->collisionWith(*this, x, y, getMapWidth(), getMapHeight())) {
        dispatchEvent(Event::MOVE_COLLISION, RPGCollisionData{x, y});
        onMoveCollision();
        return false;
    }
    currentMoveX = offset->first * moveSpeed;
    currentMoveY = offset->second * moveSpeed;
    // A 32-pixel tile at speed 2 takes 16 steps. Setting the count before the event makes
    // isMoving() true for its listeners.
    currentMoveCount = static_cast<int>(mapTileWidth / moveSpeed);
    if (hasEventListener(Event::MOVE_STARTED)) dispatchEvent(Event::MOVE_STARTED);
    onMoveStarted();
    return true;
}

void RPGSprite::moveStep() {
    // The logic runs first, so a walk it starts takes its first step in this same call.
    if (moveLogic) moveLogic->onStep();
    if (!isMoving()) return;
    const Point3 loc = getLoc();
    setLoc(loc.x + currentMoveX, loc.y + currentMoveY, loc.z);
    // The count reaches 0 before the event goes out, so a listener may start the next walk at
    // once.
    if (--currentMoveCount > 0) return;
    if (hasEventListener(Event::MOVE_FINISHED)) dispatchEvent(Event::MOVE_FINISHED);
    onMoveFinished();
}

void RPGSprite::onEnterFrame() {
    if (moveType)
        if (const Operation* move = findOwnOperation(*moveType)) (*move)(*this, {});
    moveStep();
}

void RPGSprite::onMoveFinished() {
    const auto view = mapView();
    if (!view || !view->eventLayer) return;
    const auto gid = view->eventLayer->getGid(getMapX(), getMapY());
    // Nothing is reported for a cell outside the event layer or for an empty one (gid 0).
    if (!gid || *gid == 0 || !hasEventListener(MOVE_ON_TILE)) return;
    const auto tileset = view->tmxMap ? view->tmxMap->findTilesetByGid(*gid) : nullptr;
    dispatchEvent(MOVE_ON_TILE, RPGTileData{*gid, tileset ? tileset->getTileIndexByGid(*gid) : 0});
}

}  // namespace sv
