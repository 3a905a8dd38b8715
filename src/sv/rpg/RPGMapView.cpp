/*
 * Turns a loaded tile map into a walkable scene of characters. Loading first lets the base view do
 * its work, then looks up the player and the collision and event layers by name, and those
 * pointers are kept for later frames. Each frame runs the characters and then moves the camera, so
 * the camera sees positions already updated. A walking character asks back here whether the cells
 * it wants are free, counted from 1 as in the layers.
 */
#include "sv/rpg/RPGMapView.h"

#include "sv/rpg/RPGSprite.h"

namespace sv {

RPGMapView::RPGMapView(std::string directory) : TMXMapView(std::move(directory)) {}

// The base load must come first, since the lookups read the map and objects the view holds after
// it. A map without a player or one of the layers leaves that pointer null, which the users of
// these fields test for.
void RPGMapView::loadMap(const std::shared_ptr<TMXMap>& map) {
    TMXMapView::loadMap(map);
    focusObject = findPlayerObject();
    collisionLayer = findCollisionLayer();
    eventLayer = findEventLayer();
    scrollCameraToFocusObject();
}

// An object without a gid is looked up as gid 0, which has no tileset, so it gets no sprite. The
// view must already be owned by a shared pointer, because the sprite is given one to it.
std::shared_ptr<SpriteSheet> RPGMapView::createDisplayObject(const std::shared_ptr<TMXObject>& object) {
    auto tileset = tmxMap->findTilesetByGid(object->gid().value_or(0));
    if (!tileset) return nullptr;
    // Has to run before the texture test below, which gives up on a tileset still without one.
    loadTexture(*tileset);
    if (!tileset->texture) return nullptr;
    auto sprite = RPGSprite::create(std::static_pointer_cast<RPGMapView>(sharedFromThis<EventDispatcher>()),
                                    Params{{"texture", tileset->texture}});
    sprite->mapObject = object;
    sprite->mapType = object->type();
    placeDisplayObject(*sprite, *object, *tileset);
    if (auto play = object->getProperty("playAnim")) sprite->playAnim(*play);
    if (auto move = object->getProperty("moveType")) sprite->setMoveType(*move);
    // Properties are text, so only the exact word "false" hides the sprite; "0" shows it.
    if (auto visible = object->getProperty("visible")) sprite->setVisible(*visible != "false");
    return sprite;
}

// Builds a fresh list of owning pointers on each call, so a sprite taken off its layer during a
// frame stays alive until the loop over the list ends.
std::vector<std::shared_ptr<RPGSprite>> RPGMapView::characters() const {
    std::vector<std::shared_ptr<RPGSprite>> found;
    for (const auto& layer : objectLayers)
        for (const auto& sprite : layer->objects)
            if (auto character = std::dynamic_pointer_cast<RPGSprite>(sprite)) found.push_back(character);
    return found;
}

void RPGMapView::onEnterFrame() {
    for (const auto& character : characters()) character->onEnterFrame();
    scrollCameraToFocusObject();
}

void RPGMapView::scrollCameraToFocusObject() {
    if (!cameraToFocusObjectEnabled || !focusObject) return;
    const Point3 loc = focusObject->getLoc();
    scrollCameraToCenter(loc.x, loc.y);
}

bool RPGMapView::collisionWith(const RPGSprite& object, int x, int y, int w, int h) const {
    return collisionWithMap(x, y, w, h) || collisionWithObjects(object, x, y, w, h);
}

// Cells outside the layer have no gid and so do not block. With x 3, y 2, w 2 and h 1 the cells
// (3,2) and (4,2) are tested.
bool RPGMapView::collisionWithMap(int x, int y, int w, int h) const {
    if (!collisionLayer) return false;
    for (int cy = y; cy < y + h; ++cy)
        for (int cx = x; cx < x + w; ++cx) {
            const auto gid = collisionLayer->getGid(cx, cy);
            if (gid && *gid > 0) return true;
        }
    return false;
}

bool RPGMapView::collisionWithObjects(const RPGSprite& target, int x, int y, int w, int h) const {
    // The target is skipped by address, or a wide character would block itself: two cells wide at
    // 3, its next place 4 to 5 overlaps its own cell 4.
    for (const auto& character : characters())
        if (character.get() != &target && character->isCollisionByMapPosition(x, y, w, h)) return true;
    return false;
}

std::shared_ptr<RPGSprite> RPGMapView::findObjectByMapPosition(int x, int y, int w, int h) const {
    for (const auto& character : characters())
        if (character->isCollisionByMapPosition(x, y, w, h)) return character;
    return nullptr;
}

std::vector<std::shared_ptr<RPGSprite>> RPGMapView::findObjectsByMapPosition(int x, int y) const {
    std::vector<std::shared_ptr<RPGSprite>> found;
    for (const auto& character : characters())
        if (character->isCollisionByMapPosition(x, y)) found.push_back(character);
    return found;
}

// Null as well when the object of that name is not a character.
std::shared_ptr<RPGSprite> RPGMapView::findPlayerObject() const {
    return std::dynamic_pointer_cast<RPGSprite>(findObjectByName("Player"));
}

std::shared_ptr<TMXLayer> RPGMapView::findCollisionLayer() const {
    return tmxMap ? tmxMap->findLayerByName("Collision") : nullptr;
}

std::shared_ptr<TMXLayer> RPGMapView::findEventLayer() const {
    return tmxMap ? tmxMap->findLayerByName("Event") : nullptr;
}

}  // namespace sv
