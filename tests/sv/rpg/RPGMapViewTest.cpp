/*
 * Builds small maps as TMX text, loads them through the real loader into an RPGMapView whose
 * tileset textures are made in memory, and checks how characters walk, collide and lead the
 * camera. Each test gets its map text from `field` and `character`, and `RPGTest::view` turns it
 * into a view with its camera placed. Nothing moves by itself: a move is only begun by a call or
 * by move logic, and onEnterFrame must then be called sixteen times to carry it over one cell. The
 * last test also renders to an offscreen window and reads pixels back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/scene/Layer.h"
#include "support/TemporaryFolder.h"
#include "sv/display/DisplayFixture.h"
#include "sv/rpg/RPGMapView.h"
#include "sv/rpg/RPGSprite.h"
#include "sv/rpg/move/RPGMoveFactory.h"
#include "sv/tmx/TMXMapLoader.h"
#include "sv/tmx/TMXText.h"
#include "sv/tmx/TestMapView.h"

namespace {

using View = InMemoryTextures<sv::RPGMapView>;

// A field of W by H cells of 32 pixels: ground tiles from gid 1, a character sheet of 12
// frames from gid 17, the hidden layers "Collision" (walls on the border and at `walls`) and
// "Event" (gid 21 at (6, 4)), and the characters given.
std::string field(int w, int h, const std::vector<std::pair<int, int>>& walls, const std::string& objects) {
    // Gid 0 means an empty cell, so the collision and event grids start full size and get only
    // their marked cells. The ground has no initial size and grows by push_back, which is why the
    // loop below must run row by row.
    std::vector<std::uint32_t> ground, collision(static_cast<std::size_t>(w * h), 0),
        events(static_cast<std::size_t>(w * h), 0);
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) {
            // The pattern gives gids 1 and 2 inside and 3 and 4 on the border. Cell (3, 2) gives
            // (1 + 0) % 2 + 1 = 2, and the corner (1, 1) gives 0 + 1 + 2 = 3.
            ground.push_back(static_cast<std::uint32_t>(((x / 3 + y / 3) % 2) + 1 +
                                                        (x == 1 || y == 1 || x == w || y == h ? 2 : 0)));
            if (x == 1 || y == 1 || x == w || y == h)
                collision[static_cast<std::size_t>((y - 1) * w + x - 1)] = 3;
        }
    // Walls are 1-based cells and must lie inside the field, as the index is not checked: (5, 4)
    // in a field 10 wide is index 3 * 10 + 4 = 34. The ground tile changes too, so a wall shows in
    // the screenshots although its collision layer is hidden.
    for (auto [x, y] : walls) {
        collision[static_cast<std::size_t>((y - 1) * w + x - 1)] = 3;
        ground[static_cast<std::size_t>((y - 1) * w + x - 1)] = 4;
    }
    // Zero-based row 3 and column 5 are cell (6, 4), so a field needs at least 6 columns and 4
    // rows.
    events[static_cast<std::size_t>(3 * w + 5)] = 21;
    return tmxtext::map(
        w, h,
        tmxtext::tileset(1, "ground", "ground.png", 128, 128) +
            tmxtext::tileset(17, "hero", "hero.png", 96, 128, 32,
                             "<properties><property name=\"blue\" value=\"255\"/></properties>") +
            tmxtext::layer("Ground", w, h, tmxtext::csvData(ground, w)) +
            tmxtext::layer("Collision", w, h, tmxtext::csvData(collision, w), " visible=\"0\"") +
            tmxtext::layer("Event", w, h, tmxtext::csvData(events, w), " visible=\"0\"") +
            "<objectgroup name=\"Characters\">" + objects + "</objectgroup>\n");
}

// A character whose top left is in cell (x, y): a tile object's y is its bottom edge.
std::string character(const std::string& name, int x, int y, const std::string& extra = "") {
    // Cell (3, 4) becomes x = 64 and y = 128, the bottom of row 4. Gid 18 is the second frame of
    // the hero sheet, which starts at 17.
    return "<object name=\"" + name + "\" x=\"" + std::to_string((x - 1) * 32) + "\" y=\"" +
           std::to_string(y * 32) + "\" gid=\"18\">" + extra + "</object>";
}

// Shares the path from map text to a view that is ready to step, so a test states only its field
// and its characters.
class RPGTest : public DisplayFixture {
  protected:
    // The size is set on the layers before the camera scrolls, because where the camera may go
    // depends on how much of the map the view shows. The load is checked with EXPECT, since
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    std::shared_ptr<View> view(const std::string& text, double viewW = 480, double viewH = 320) {
        sv::TMXMapLoader loader;
        auto loaded = loader.loadString(text);
        EXPECT_TRUE(loaded) << loaded.error;
        auto v = std::make_shared<View>();
        v->loadMap(loaded.value);
        for (const auto& layer : v->mapLayers) {
            layer->setScreenSize(viewW, viewH);
            layer->setViewSize(viewW, viewH, true);
        }
        v->scrollCameraToFocusObject();
        return v;
    }
};

// Sixteen steps of 2 pixels make one cell of 32. Column 3 starts at 64, so after 15 frames the
// left edge is at 94, and only the sixteenth frame brings the new cell and moveFinished.
TEST_F(RPGTest, AWalkTakesSixteenStepsOfTwoPixels) {
    auto v = view(field(10, 8, {}, character("Player", 3, 4)));
    auto player = v->focusObject;
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getMapLoc(), (std::pair{3, 4}));
    std::vector<std::string> events;
    player->addEventListener(sv::Event::MOVE_STARTED, [&](sv::Event& e) { events.push_back(e.type); });
    player->addEventListener(sv::Event::MOVE_FINISHED, [&](sv::Event& e) { events.push_back(e.type); });
    EXPECT_EQ(player->moveMapRight(), true);
    EXPECT_EQ(events, (std::vector<std::string>{"moveStarted"}));
    EXPECT_EQ(player->currentMoveCount, 16);
    // A refusal during a walk leaves the direction alone, unlike a refusal by a wall, which still
    // turns the character.
    EXPECT_EQ(player->moveMapLeft(), false) << "walking already";
    EXPECT_EQ(player->currentDirection, "right");
    for (int i = 0; i < 15; ++i) v->onEnterFrame();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(player->getLeft(), 64 + 30);
    v->onEnterFrame();
    EXPECT_EQ(events.back(), "moveFinished");
    EXPECT_EQ(player->getMapLoc(), (std::pair{4, 4}));
    EXPECT_FALSE(player->isMoving());
    EXPECT_TRUE(player->isCurrentAnim("walkRight"));

    // The result has three states: true for a started move, false for a refused one or an unknown
    // direction, and no value for "none". Neither call here sends an event.
    EXPECT_EQ(player->moveMap("none"), std::nullopt);
    EXPECT_EQ(player->moveMap("sideways"), false);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(RPGTest, WallsCharactersAndTheMapEdgeBlock) {
    auto v = view(field(10, 8, {{5, 4}}, character("Player", 4, 4) + character("Big", 7, 2)));
    auto player = v->focusObject;
    auto big = std::dynamic_pointer_cast<sv::RPGSprite>(v->findObjectByName("Big"));
    ASSERT_TRUE(player && big);
    std::optional<sv::RPGCollisionData> hit;
    player->addEventListener(sv::Event::MOVE_COLLISION,
                             [&](sv::Event& e) { hit = std::any_cast<sv::RPGCollisionData>(e.data); });
    // The wall is at (5, 4), just right of the player. The event's data names the cell that
    // refused the move, not the one the player stands on.
    EXPECT_EQ(player->moveMapRight(), false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collisionMapX, 5);
    EXPECT_EQ(hit->collisionMapY, 4);
    EXPECT_EQ(player->currentDirection, "right") << "turned even though refused";
    EXPECT_EQ(player->getMapLoc(), (std::pair{4, 4}));

    // A character of 2 by 2 cells at (7, 2) covers (7..8, 2..3).
    big->setSheets({{0, 0, 40, 64}});
    // The 40 by 64 frame is wider than one cell and exactly two high, hence 2 by 2 cells. The
    // location is set after the size, so the top left is in (7, 2) whatever the resize did to the
    // edges.
    big->setIndex(1);
    big->setMapLoc(7, 2);
    EXPECT_EQ(big->getMapSize(), (std::pair{2, 2}));
    EXPECT_TRUE(v->collisionWithObjects(*player, 8, 3));
    EXPECT_FALSE(v->collisionWithObjects(*player, 9, 3));
    EXPECT_FALSE(v->collisionWithObjects(*big, 8, 3)) << "a character never blocks itself";
    EXPECT_EQ(v->findObjectByMapPosition(8, 3), big);
    EXPECT_EQ(v->findObjectsByMapPosition(4, 4), (std::vector<std::shared_ptr<sv::RPGSprite>>{player}));
    // Cells outside the collision layer never collide with the map.
    EXPECT_FALSE(v->collisionWithMap(0, 4));
    // Column 11 is just past a field of 10 columns, while column 10 is its border wall.
    EXPECT_FALSE(v->collisionWithMap(11, 4));
    EXPECT_TRUE(v->collisionWithMap(10, 4));
}

TEST_F(RPGTest, MapCellsComeFromTheEdges) {
    auto v = view(field(10, 8, {}, character("Player", 3, 4)));
    auto player = v->focusObject;
    // Pixel 64 is the first of column 3 and 63 the last of column 2, so a cell is counted from the
    // left edge, starting at 1. A width of 40 takes up two cells, as a part of a cell counts as a
    // whole one.
    const std::vector<std::pair<double, int>> columns = {{64, 3}, {63, 2}, {0, 1}};
    for (auto [left, column] : columns) {
        player->setLeft(left);
        EXPECT_EQ(player->getMapX(), column) << left;
    }
    player->setSheets({{0, 0, 40, 32}});
    player->setIndex(1);
    EXPECT_EQ(player->getMapWidth(), 2);
}

TEST_F(RPGTest, StoppingOnAnEventTileReportsItsTileNumber) {
    auto v = view(field(10, 8, {}, character("Player", 5, 4)));
    auto player = v->focusObject;
    std::vector<sv::RPGTileData> tiles;
    player->addEventListener(sv::RPGSprite::MOVE_ON_TILE,
                             [&](sv::Event& e) { tiles.push_back(std::any_cast<sv::RPGTileData>(e.data)); });
    ASSERT_EQ(player->moveMapRight(), true);
    for (int i = 0; i < 16; ++i) v->onEnterFrame();
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].gid, 21u);
    // The tile number counts from 1 within its tileset: 21 - 17 + 1 = 5.
    EXPECT_EQ(tiles[0].tileNo, 5);
    ASSERT_EQ(player->moveMapRight(), true);
    for (int i = 0; i < 16; ++i) v->onEnterFrame();
    EXPECT_EQ(tiles.size(), 1u) << "gid 0 sends nothing";
}

TEST_F(RPGTest, MoveLogicByName) {
    auto v =
        view(field(12, 10, {},
                   character("Player", 5, 5,
                             "<properties><property name=\"moveType\" value=\"randomMove\"/></properties>") +
                       character("Still", 8, 8)));
    auto player = v->focusObject;
    ASSERT_TRUE(std::dynamic_pointer_cast<sv::RPGRandomMove>(player->moveLogic));
    EXPECT_EQ(player->moveLogic->getTarget(), player);
    auto still = std::dynamic_pointer_cast<sv::RPGSprite>(v->findObjectByName("Still"));
    // A character without a moveType, or with a name the factory does not know, simply has no move
    // logic; neither is an error.
    EXPECT_EQ(still->moveLogic, nullptr);
    still->setMoveType("flying");
    EXPECT_EQ(still->moveLogic, nullptr);
    EXPECT_EQ(sv::RPGMoveFactory::createMove(std::nullopt, {player}), nullptr);
    // The random walker leaves its cell within a few hundred frames, and never into a wall.
    sv::RPGRandomMove::random().seed(7);
    const auto start = player->getMapLoc();
    bool moved = false;
    for (int i = 0; i < 2000; ++i) {
        v->onEnterFrame();
        const auto [x, y] = player->getMapLoc();
        // The border of this 12 by 10 field is wall, which leaves columns 2 to 11 and rows 2 to 9.
        // The check runs on each frame, so it also covers the middle of a step.
        EXPECT_TRUE(x > 1 && x < 12 && y > 1 && y < 10);
        moved = moved || player->getMapLoc() != start;
    }
    EXPECT_TRUE(moved);
}

TEST_F(RPGTest, AnOperationUnderTheMoveTypesNameRunsEachFrameDelegatedOrNot) {
    auto v = view(field(10, 8, {}, character("Player", 3, 4)));
    auto player = v->focusObject;
    ASSERT_TRUE(player);
    // A pilot object of its own steers the character: delegated under the move type's name.
    struct Pilot : sv::Object, sv::OwnOperations {};
    auto pilot = std::make_shared<Pilot>();
    int steered = 0;
    pilot->setOwnOperation("piloted", [&](sv::Object& self, const sv::Arguments&) {
        EXPECT_EQ(&self, pilot.get()) << "run on the pilot, not on the character";
        ++steered;
        return sv::Value();
    });
    // Delegating alone runs nothing. The operation is looked up under the character's move type,
    // so it starts with setMoveType and then runs once a frame.
    sv::delegate(*player, pilot, "piloted");
    v->onEnterFrame();
    EXPECT_EQ(steered, 0) << "not its move type yet";
    player->setMoveType("piloted");
    for (int i = 0; i < 3; ++i) v->onEnterFrame();
    EXPECT_EQ(steered, 3);
}

TEST_F(RPGTest, WithoutAPlayerTheCameraStaysPut) {
    // The field is 960 by 640 pixels, larger than the view, so the camera has room to move:
    // centred on cell (20, 15) it would be at (384, 304) instead of the origin.
    auto v = view(field(30, 20, {}, character("Someone", 20, 15)));
    EXPECT_EQ(v->focusObject, nullptr);
    v->onEnterFrame();
    EXPECT_FLOAT_EQ(v->camera->location.x, 0);
    EXPECT_FLOAT_EQ(v->camera->location.y, 0);
}

// Walks the player over a 40 by 25 map in a 480 by 320 window with the camera following,
// saving a frame at each stage: to LINES_TEST_SHOTS when it names a folder, else to a
// temporary one.
TEST_F(RPGTest, WalkingWithAFollowingCamera) {
    // SDL picks its video driver when video starts, so this must come before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto opened = engine::Window::open({"rpg", 480, 320, false});
    ASSERT_TRUE(opened) << opened.error;
    auto window = opened.value;
    std::vector<std::pair<int, int>> walls;
    for (int y = 2; y <= 12; ++y) walls.push_back({20, y});
    auto v = view(field(40, 25, walls, character("Player", 4, 5) + character("Guard", 12, 5)));
    auto list = std::make_shared<engine::RenderList>();
    for (const auto& layer : v->mapLayers)
        list->add(std::static_pointer_cast<engine::Layer>(layer->platformObject()));
    window->setRenderList(list);

    engine::testing::TemporaryFolder temporary;
    const char* wanted = std::getenv("LINES_TEST_SHOTS");
    const std::filesystem::path folder = wanted ? std::filesystem::path(wanted) : temporary.path();
    std::filesystem::create_directories(folder);
    int shots = 0;
    auto shoot = [&](const std::string& name) {
        window->render();
        EXPECT_EQ(window->saveScreenshot((folder / (std::to_string(++shots) + "-" + name + ".png")).string()),
                  "");
    };
    // Returns the number of whole cells walked, stopping at the first refusal. The sixteen frames
    // finish each cell before the next request, which would otherwise be refused as walking
    // already.
    auto walk = [&](std::string_view direction, int cells) {
        int walked = 0;
        for (int i = 0; i < cells; ++i) {
            if (v->focusObject->moveMap(direction) != true) break;
            for (int f = 0; f < 16; ++f) v->onEnterFrame();
            ++walked;
        }
        return walked;
    };
    auto player = v->focusObject;
    shoot("start");
    // The camera stays at the left edge, then follows.
    EXPECT_FLOAT_EQ(v->camera->location.x, 0);
    EXPECT_EQ(walk("right", 10), 7) << "the guard at column 12";
    EXPECT_EQ(player->getMapLoc(), (std::pair{11, 5}));
    shoot("at-the-guard");
    EXPECT_EQ(walk("down", 3), 3);
    EXPECT_EQ(walk("right", 20), 8) << "the wall at column 20";
    EXPECT_EQ(player->getMapLoc(), (std::pair{19, 8}));
    // The player's centre is at 18 * 32 + 16 = 592, so the camera is at 592 - 240 = 352, clear of
    // both map edges.
    EXPECT_FLOAT_EQ(v->camera->location.x, static_cast<float>(player->getLoc().x - 240));
    shoot("at-the-wall");
    // The hero's frames are blue; the player stands in the middle of the view.
    const engine::Color middle = window->pixel(static_cast<int>(player->getLoc().x - v->camera->location.x),
                                               static_cast<int>(player->getLoc().y - v->camera->location.y));
    // Only the hero tileset has a "blue" property; ground pixels have blue 0, so a high value
    // proves the character is drawn there.
    EXPECT_GT(middle.b, 0.9f);
    // From row 8 to row 24 is 16 cells. Row 24 lies below the wall, which ends at row 12, so the
    // way right is open to column 39.
    EXPECT_EQ(walk("down", 20), 16) << "the border";
    EXPECT_EQ(walk("right", 30), 20);
    EXPECT_EQ(player->getMapLoc(), (std::pair{39, 24}));
    // At the far corner the camera meets the map's right and bottom edges.
    EXPECT_FLOAT_EQ(v->camera->location.x, 40 * 32 - 480);
    EXPECT_FLOAT_EQ(v->camera->location.y, 25 * 32 - 320);
    shoot("far-corner");
    EXPECT_EQ(window->drawCallsLastFrame(), 2) << "the ground in one batch, the characters in another";
}

}  // namespace
