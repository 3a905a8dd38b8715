/*
 * Loads maps from text into a map view and checks what becomes visible: camera position, renderers
 * for each layer and tileset, and sprites for objects. The view fills its lists of layers and
 * objects when a map is loaded, so that comes before anything is looked up. Later tile changes go
 * through the view, which updates both the map layer and the renderers. The last test covers the
 * small text format that describes sheet animations, where bad text raises an error instead of
 * returning one.
 */
#include <gtest/gtest.h>

#include "sv/display/DisplayFixture.h"
#include "sv/tmx/TMXMapLoader.h"
#include "sv/tmx/TMXText.h"
#include "sv/tmx/TestMapView.h"
#include "sv/util/Failure.h"
#include "sv/util/Logger.h"

namespace {

using View = InMemoryTextures<sv::TMXMapView>;

class TMXMapViewTest : public DisplayFixture {
  protected:
    // An error is recorded without stopping the test, and the map returned may then be null.
    std::shared_ptr<sv::TMXMap> load(const std::string& text) {
        sv::TMXMapLoader loader;
        auto loaded = loader.loadString(text);
        EXPECT_TRUE(loaded) << loaded.error;
        return loaded.value;
    }
    static std::vector<std::uint32_t> filled(int n, std::uint32_t gid) {
        return std::vector<std::uint32_t>(static_cast<std::size_t>(n), gid);
    }
};

// With tiles of 32 pixels, a map of 20 by 15 is 640 by 480, so a view of 480 by 320 can scroll up
// to 160 each way. Centring on (320, 240) subtracts half the view and gives (80, 80). A map of 10
// by 5 is smaller than the view: its upper limit is 320 - 480 = -160, and this limit wins over 0.
TEST_F(TMXMapViewTest, ScrollCameraKeepsTheViewInTheMap) {
    struct Case {
        int mapW, mapH;
        bool center;
        double x, y, wantX, wantY;
    };
    const std::vector<Case> cases = {
        {20, 15, false, -10, -10, 0, 0},      {20, 15, false, 500, 500, 160, 160},
        {20, 15, true, 320, 240, 80, 80},     {20, 15, false, 50, 70, 50, 70},
        {10, 5, false, 100, 100, -160, -160},
    };
    for (const Case& c : cases) {
        auto map = load(tmxtext::map(
            c.mapW, c.mapH,
            tmxtext::tileset(1, "t", "t.png", 64, 64) +
                tmxtext::layer("L", c.mapW, c.mapH, tmxtext::csvData(filled(c.mapW * c.mapH, 1), 0))));
        View view;
        view.loadMap(map);
        ASSERT_EQ(view.layers.size(), 1u);
        // The scroll limits depend on the view size, so it has to be set before the camera moves.
        view.layers[0]->setViewSize(480, 320, true);
        if (c.center)
            view.scrollCameraToCenter(c.x, c.y);
        else
            view.scrollCamera(c.x, c.y);
        EXPECT_FLOAT_EQ(view.camera->location.x, static_cast<float>(c.wantX)) << c.mapW << " " << c.x;
        EXPECT_FLOAT_EQ(view.camera->location.y, static_cast<float>(c.wantY)) << c.mapW << " " << c.y;
        // Every layer looks through the one camera.
        EXPECT_EQ(view.layers[0]->platformLayer().camera(), view.camera);
    }
}

TEST_F(TMXMapViewTest, EachTilesetOfALayerGetsARendererOfItsOwnTiles) {
    // The first image holds 64 tiles of 32 pixels, so the second set starts at gid 65.
    auto map = load(tmxtext::map(3, 1,
                                 tmxtext::tileset(1, "a", "a.png", 256, 256) +
                                     tmxtext::tileset(65, "b", "b.png", 128, 64) +
                                     tmxtext::tileset(200, "unused", "c.png", 64, 64) +
                                     tmxtext::layer("L", 3, 1, "<data encoding=\"csv\">70,5,0</data>")));
    View view("maps/");
    view.loadMap(map);
    ASSERT_EQ(view.layers.size(), 1u);
    const auto& layer = *view.layers[0];
    // Three tilesets exist, but only those whose gids occur in the layer get a renderer.
    ASSERT_EQ(layer.tilesetRenderers.size(), 2u);
    auto first = view.findLayerRendererByTileset(layer, map->tilesets[0]);
    auto second = view.findLayerRendererByTileset(layer, map->tilesets[1]);
    ASSERT_TRUE(first && second);
    // Each renderer counts its own tiles from 1, so gid 70 becomes 70 - 65 + 1 = 6 in the second
    // set. The other renderer has 0 in that cell, so a cell is drawn by one tileset at most.
    EXPECT_EQ(second->getTile(1, 1), 6u);
    EXPECT_EQ(first->getTile(1, 1), 0u);
    EXPECT_EQ(first->getTile(2, 1), 5u);
    EXPECT_EQ(second->getTile(2, 1), 0u);
    // Images are requested in the order in which the cells first need them: gid 70 comes before
    // gid 5, so b.png leads. The unused set's image is not requested at all.
    EXPECT_EQ(view.requested, (std::vector<std::string>{"maps/b.png", "maps/a.png"}));
    EXPECT_EQ(first->getLayer(), view.layers[0]);
    EXPECT_EQ(view.getViewSize(), (std::pair<double, double>{96, 32}));

    // A gid of a tileset the layer did not use yet adds its renderer; gid 0 clears a cell.
    view.updateGid("L", 3, 1, 201);
    ASSERT_EQ(layer.tilesetRenderers.size(), 3u);
    // Gid 201 in the set that starts at 200 is tile 201 - 200 + 1 = 2.
    EXPECT_EQ(layer.tilesetRenderers[2]->getTile(3, 1), 2u);
    view.updateGid(view.layers[0], 1, 1, 0);
    for (const auto& r : layer.tilesetRenderers) EXPECT_EQ(r->getTile(1, 1), 0u);
    // The change must reach the map layer too, or map and display would disagree.
    EXPECT_EQ(map->layers[0]->getGid(1, 1), 0u);
    // A flipped gid belongs to the last tileset but lies outside its tiles: it shows nothing.
    view.updateGid("L", 2, 1, 0x80000005u);
    for (const auto& r : layer.tilesetRenderers) EXPECT_EQ(r->getTile(2, 1), 0u);
    // An unknown layer name is ignored without an error, whereas a cell outside a known layer
    // raises one, as column 4 of 3 does below.
    view.updateGid("no such layer", 1, 1, 5);
    sv::Logger::Target saved = sv::Logger::logTarget();
    sv::Logger::logTarget() = [](const std::vector<std::string>&) {};
    EXPECT_THROW(view.updateGid("L", 4, 1, 5), sv::RaisedError);
    sv::Logger::logTarget() = saved;
}

TEST_F(TMXMapViewTest, TilesetColumnsCountSpacingButNotTheMargin) {
    const std::vector<std::tuple<int, int, int>> cases = {{100, 2, 3}, {350, 2, 11}, {96, 0, 3}};
    for (const auto& [width, spacing, columns] : cases) {
        auto map = std::make_shared<sv::TMXMap>();
        sv::TMXTileset tileset(map);
        tileset.setField("tilewidth", 32.0);
        tileset.setField("tileheight", 32.0);
        tileset.setField("spacing", static_cast<double>(spacing));
        // The tileset has no image attributes here, so the column count has to come from the
        // texture's width. The expected counts equal that width divided by tile width plus
        // spacing, rounded up: 350 / 34 is about 10.3 and gives 11.
        tileset.texture = DisplayFixture::whiteTexture(width, 32);
        EXPECT_EQ(sv::TMXMapView::tilesetGrid(tileset).first, columns) << width;
    }
}

// A layer can be hidden by its visible attribute or by a property of that name, and either way it
// gets no renderer. An object group whose objects have no gid still gets a layer, but an empty
// one.
TEST_F(TMXMapViewTest, HiddenLayersAndShapesShowNothing) {
    auto map = load(tmxtext::map(
        2, 2,
        tmxtext::tileset(1, "t", "t.png", 64, 64) +
            tmxtext::layer("Off", 2, 2, tmxtext::csvData(filled(4, 1), 0), " visible=\"0\"") +
            " <layer name=\"Prop\" width=\"2\" height=\"2\"><properties><property name=\"visible\" "
            "value=\"false\"/></properties>" +
            tmxtext::csvData(filled(4, 1), 0) + "</layer>\n" +
            tmxtext::layer("On", 2, 2, tmxtext::csvData(filled(4, 2), 0)) +
            " <objectgroup name=\"Shapes\"><object x=\"0\" y=\"0\" width=\"10\" "
            "height=\"10\"/></objectgroup>\n" +
            " <objectgroup name=\"Tiles\"><object name=\"Box\" x=\"64\" y=\"96\" gid=\"3\"/>"
            "<object name=\"Box\" x=\"0\" y=\"32\" gid=\"4\"><properties><property name=\"visible\" "
            "value=\"false\"/>"
            "<property name=\"sheetAnims\" value=\"{name='spin', indexes={1,2,3,}, sec=0.5}, {indexes={4}, "
            "sec=1},\"/>"
            "<property name=\"playAnim\" value=\"spin\"/></properties></object></objectgroup>\n"));
    View view;
    view.loadMap(map);
    ASSERT_EQ(view.layers.size(), 1u);
    EXPECT_EQ(view.layers[0]->mapLayer->name(), "On");
    EXPECT_EQ(view.findLayerByName("Off"), nullptr);
    ASSERT_EQ(view.objectLayers.size(), 2u);
    EXPECT_TRUE(view.objectLayers[0]->objects.empty());
    ASSERT_EQ(view.objectLayers[1]->objects.size(), 2u);
    // One visible tile layer and two object groups make three; the hidden layers are left out of
    // the combined list.
    EXPECT_EQ(view.mapLayers.size(), 3u);
    auto box = view.findObjectByName("Box");
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->getLeft(), 64);
    // The y of a tile object marks its bottom edge, so the top is 96 - 32 = 64.
    EXPECT_DOUBLE_EQ(box->getTop(), 64);
    EXPECT_EQ(box->getIndex(), 3);
    auto boxes = view.findObjectsByName("Box");
    ASSERT_EQ(boxes.size(), 2u);
    // Unlike a hidden layer, a hidden object is still created and can be found by name.
    EXPECT_FALSE(boxes[1]->getVisible());
    ASSERT_TRUE(boxes[1]->getSheetAnim("spin"));
    // The second animation has no name and is filed under its position, "2".
    ASSERT_TRUE(boxes[1]->getSheetAnim("2"));
    EXPECT_TRUE(boxes[1]->isCurrentAnim("spin"));
    // Playing "spin" sets the first index of that animation, which replaces the 4 that came from
    // the gid.
    EXPECT_EQ(boxes[1]->getIndex(), 1);
}

TEST(SheetAnims, BadTextRaises) {
    sv::Logger::Target saved = sv::Logger::logTarget();
    sv::Logger::logTarget() = [](const std::vector<std::string>&) {};
    // Each text breaks one rule: indexes missing, sec missing, an index that is no number, no
    // braces, text after the last entry, an unknown key, and an unclosed quote.
    for (const char* text :
         {"{name='a', sec=1}", "{indexes={1}}", "{indexes={1,x}, sec=1}", "name='a'",
          "{indexes={1}, sec=1} junk", "{indexes={1}, sec=1, speed=2}", "{name='a, indexes={1}, sec=1}"}) {
        EXPECT_THROW(sv::parseSheetAnims(text), sv::RaisedError) << text;
    }
    sv::Logger::logTarget() = saved;
    const auto anims =
        sv::parseSheetAnims(" {name=\"a\", indexes={2, 1}, sec=0.25},\n{ sec = 1, indexes = { 3 } } ");
    ASSERT_EQ(anims.size(), 2u);
    EXPECT_EQ(anims[0].name, "a");
    EXPECT_EQ(anims[0].indexes, (std::vector<int>{2, 1}));
    EXPECT_EQ(anims[1].name, "2");
    EXPECT_EQ(anims[1].sec, 1);
}

}  // namespace
