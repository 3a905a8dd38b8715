/*
 * Checks the TMX loader and the map objects it builds, from map text put together by the tmxtext
 * helpers. Good input goes through `load`, which returns the finished map, and bad input through
 * `loadError`, which returns the error text after checking that no map was left behind. Further
 * tests work on the lists, cells and debug output of the map objects directly. Some tests replace
 * a process-wide setting, such as the log sink, the logger's target or the resource root, and must
 * put the old one back before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TemporaryFolder.h"
#include "sv/manager/ResourceManager.h"
#include "sv/tmx/TMXMapLoader.h"
#include "sv/tmx/TMXText.h"
#include "sv/util/Failure.h"
#include "sv/util/Logger.h"

namespace {

using sv::TMXMapLoader;

// The returned map outlives the loader, which is local here. It is null when the load failed, so
// callers check it with ASSERT before using it.
std::shared_ptr<sv::TMXMap> load(const std::string& text) {
    TMXMapLoader loader;
    auto loaded = loader.loadString(text);
    EXPECT_TRUE(loaded.error.empty()) << loaded.error;
    return loaded.value;
}

// A failed load must leave neither a returned map nor one in the loader's own `map`, so a
// half-built map cannot be picked up by mistake.
std::string loadError(const std::string& text) {
    TMXMapLoader loader;
    auto loaded = loader.loadString(text);
    EXPECT_EQ(loaded.value, nullptr);
    EXPECT_EQ(loader.map, nullptr);
    return loaded.error;
}

// Cell number n in row order holds gid n, so a wrong cell shows at once by its value.
std::string plainData(int count) {
    std::string s = "<data>";
    for (int g = 1; g <= count; ++g) s += "<tile gid=\"" + std::to_string(g) + "\"/>";
    return s + "</data>";
}

TEST(TMXMapLoader, PlainDataFillsCellsRowByRow) {
    auto map = load(tmxtext::map(3, 2, tmxtext::layer("Ground", 3, 2, plainData(6))));
    ASSERT_TRUE(map);
    auto layer = map->findLayerByName("Ground");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getGid(3, 1), 3u);
    // The first cell of row 2 follows the three cells of row 1, hence 4. Coordinates start at 1,
    // and a cell outside the layer gives no value, which keeps it apart from gid 0, an empty cell.
    EXPECT_EQ(layer->getGid(1, 2), 4u);
    EXPECT_EQ(layer->getGid(4, 1), std::nullopt);
    EXPECT_EQ(layer->getGid(1, 3), std::nullopt);
    EXPECT_EQ(layer->getGid(0, 1), std::nullopt);
}

// One way of writing the same six gids; the name appears in the trace of a failing case.
struct EncodedCase {
    const char* name;
    std::string data;
};

TEST(TMXMapLoader, EveryEncodingAndCompressionGivesTheSameGids) {
    // 261 needs two bytes, so a wrong byte order would show. 0x80000003 has its top bit set, a
    // flip flag in TMX, and is 2147483651 in the CSV case; it would not fit a signed 32-bit
    // number.
    const std::vector<std::uint32_t> gids = {261, 2, 0x80000003u, 4, 5, 6};
    // The window argument given to `deflate` below follows zlib: 15 writes a zlib stream, and 31,
    // which is 15 + 16, a gzip one.
    const auto raw = tmxtext::gidBytes(gids);
    const std::vector<EncodedCase> cases = {
        {"base64", "<data encoding=\"base64\">\n   " + tmxtext::base64(raw) + "\n  </data>"},
        {"zlib", "<data encoding=\"base64\" compression=\"zlib\">" +
                     tmxtext::base64(tmxtext::deflate(raw, 15)) + "</data>"},
        {"gzip", "<data encoding=\"base64\" compression=\"gzip\">" +
                     tmxtext::base64(tmxtext::deflate(raw, 31)) + "</data>"},
        // Whatever the word, a compression attribute means a zlib or gzip stream.
        {"other word", "<data encoding=\"base64\" compression=\"yes\">" +
                           tmxtext::base64(tmxtext::deflate(raw, 31)) + "</data>"},
        {"csv", tmxtext::csvData(gids, 3)},
        {"csv with trailing comma", "<data encoding=\"csv\">261,2,2147483651,\n4,5,6,</data>"},
        // A final group of fewer than four bytes is ignored.
        {"base64 with a short tail", "<data encoding=\"base64\">" +
                                         [&] {
                                             // Six gids take 24 bytes; two more make 26, so the
                                             // last group has only 2 of its 4 bytes.
                                             auto b = raw;
                                             b.push_back(9);
                                             b.push_back(9);
                                             return tmxtext::base64(b);
                                         }() +
                                         "</data>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = load(tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, c.data)));
        ASSERT_TRUE(map);
        // The flip bits stay in the gid.
        EXPECT_EQ(map->layers.at(0)->tiles, gids);
    }
}

TEST(TMXMapLoader, CsvOfTwoLinesWithCommas) {
    // A comma at the line's end does not add an empty entry before the newline, one final comma is
    // allowed, and spaces and carriage returns around the numbers are skipped. An empty entry
    // between two commas is refused, as the bad input cases show.
    for (const char* text : {"1,2,3,\n4,5,6", "1,2,3,\n4,5,6,", " 1 , 2,3,\r\n 4,5 ,6 "}) {
        SCOPED_TRACE(text);
        auto map = load(tmxtext::map(
            3, 2, tmxtext::layer("L", 3, 2, std::string("<data encoding=\"csv\">") + text + "</data>")));
        ASSERT_TRUE(map);
        EXPECT_EQ(map->layers[0]->tiles, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    }
}

// A map text that must not load, with the words its error must contain.
struct BadCase {
    const char* name;
    std::string text;
    const char* error;  // a part of the error
};

TEST(TMXMapLoader, BadInputGivesAClearError) {
    // Seven gids, one more than a 3 by 2 layer can hold.
    const auto big = tmxtext::gidBytes(std::vector<std::uint32_t>(7, 1));
    // Sizes are limited both singly and together: a width of 100000 is refused by itself, while
    // 60000 by 60000 is refused for its product, 3.6 billion cells. The inflating case unpacks to
    // 400000 bytes for a layer of 24, so the error has to come from the expected size and not from
    // the end of the stream.
    const std::vector<BadCase> cases = {
        {"unknown encoding", tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, "<data encoding=\"xml\"/>")),
         "Not supported encoding!"},
        {"csv of words", tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, "<data encoding=\"csv\">1,a,3</data>")),
         "not a list of whole numbers"},
        {"csv with an empty entry", tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, "<data encoding=\"csv\">1,,3</data>")),
         "not a list of whole numbers"},
        {"csv gid beyond 32 bits", tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, "<data encoding=\"csv\">4294967296</data>")),
         "gid"},
        {"more csv than cells", tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, "<data encoding=\"csv\">1,2,3,4,5,6,7</data>")),
         "more tiles than its 6 cells"},
        {"more plain tiles than cells", tmxtext::map(2, 2, tmxtext::layer("L", 2, 2, plainData(5))), "more tiles"},
        {"plain gid not a number", tmxtext::map(2, 2, tmxtext::layer("L", 2, 2, "<data><tile gid=\"x\"/></data>")), "gid"},
        {"inflating beyond the layer",
         tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, "<data encoding=\"base64\" compression=\"zlib\">" +
                                                          tmxtext::base64(tmxtext::deflate(
                                                              tmxtext::gidBytes(std::vector<std::uint32_t>(100000, 1)), 15)) +
                                                          "</data>")),
         "larger than expected"},
        {"raw base64 beyond the layer",
         tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, "<data encoding=\"base64\">" + tmxtext::base64(big) + "</data>")),
         "more tiles"},
        {"not base64", tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, "<data encoding=\"base64\">AA*A</data>")), "not Base64"},
        {"stream cut short",
         tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, "<data encoding=\"base64\" compression=\"zlib\">" + [] {
             // The bytes are right for the layer and only the stream is cut to half its length, so
             // the failure is the inflating itself and not a wrong count of tiles.
             auto z = tmxtext::deflate(tmxtext::gidBytes({1, 2, 3, 4, 5, 6}), 15);
             z.resize(z.size() / 2);
             return tmxtext::base64(z);
         }() + "</data>")),
         "does not inflate"},
        {"zero tile width", "<map width=\"2\" height=\"2\" tilewidth=\"0\" tileheight=\"32\"/>", "tilewidth"},
        {"missing tile height", "<map width=\"2\" height=\"2\" tilewidth=\"32\"/>", "tileheight"},
        {"huge map", "<map width=\"100000\" height=\"2\" tilewidth=\"32\" tileheight=\"32\"/>", "width"},
        {"too many cells", "<map width=\"60000\" height=\"60000\" tilewidth=\"32\" tileheight=\"32\"/>", "cells"},
        {"malformed width", "<map width=\"1e\" height=\"2\" tilewidth=\"32\" tileheight=\"32\"/>", "width"},
        {"fractional height", "<map width=\"2\" height=\"2.5\" tilewidth=\"32\" tileheight=\"32\"/>", "height"},
        {"huge layer", tmxtext::map(2, 2, tmxtext::layer("L", 2, 99999999, "")), "height"},
        {"layers beyond the map's cells", [] {
             std::string layers;
             // Each layer has 2048 * 2048 = 4194304 cells, so L0 to L3 reach 16777216 exactly and
             // L4 is the first one over. The layers hold no data and the map itself is 2 by 2: the
             // declared layer sizes alone are counted.
             for (int i = 0; i < 5; ++i) layers += tmxtext::layer("L" + std::to_string(i), 2048, 2048, "");
             return tmxtext::map(2, 2, layers);
         }(),
         "layer \"L4\": the map's layers hold more than 16777216 cells in all"},
        {"tileset of zero tile width",
         tmxtext::map(2, 2, " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"0\" tileheight=\"32\"/>"), "tilewidth"},
        {"tileset without firstgid", tmxtext::map(2, 2, " <tileset name=\"t\" tilewidth=\"32\" tileheight=\"32\"/>"),
         "firstgid"},
        {"tileset in a file of its own", tmxtext::map(2, 2, " <tileset firstgid=\"1\" source=\"a.tsx\"/>"), "source"},
        {"tile id of text",
         tmxtext::map(2, 2, tmxtext::tileset(1, "t", "t.png", 64, 64, 32, "<tile id=\"one\"/>")), "tile id"},
        {"object x of text", tmxtext::map(2, 2, "<objectgroup><object x=\"left\" y=\"0\"/></objectgroup>"), "x"},
        {"object gid of text", tmxtext::map(2, 2, "<objectgroup><object gid=\"g\"/></objectgroup>"), "gid"},
        {"no map element", "<world/>", "no map element"},
        {"not XML", "<map", "malformed XML"},
        {"empty text", "", "malformed XML"},
        {"deep nesting", [] {
             std::string s = "<map width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\">";
             // The elements are well formed and closed, so only their depth can be the reason for
             // the refusal.
             for (int i = 0; i < 200; ++i) s += "<layer>";
             for (int i = 0; i < 200; ++i) s += "</layer>";
             return s + "</map>";
         }(),
         "nested"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = loadError(c.text);
        // Only a part of the message is compared, so its other words may change without breaking
        // the case.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(TMXMapLoader, AnUnknownEncodingIsARaisedErrorLoggedThenAbandonsTheLoad) {
    std::vector<std::string> lines;
    // The sink is shared by the whole process and this one refers to the local `lines`. The old
    // sink goes back before the ASSERT, which could leave the test early and keep a sink pointing
    // at a dead vector.
    auto previous = engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    const std::string error = loadError(tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, "<data encoding=\"xml\"/>")));
    engine::setLogSink(previous);
    EXPECT_EQ(error, "Not supported encoding!");
    ASSERT_FALSE(lines.empty());
    // The raised error has to be the first line logged; later lines are left open.
    EXPECT_EQ(lines[0], "error: Not supported encoding!");
}

TEST(TMXMapLoader, LayersMayFillTheMapsCellBudgetExactly) {
    std::string layers;
    // A quarter of the budget is 4194304 cells, whose root is 2048, so four square layers fill it
    // with nothing left over. That the load succeeds shows the limit itself is still allowed.
    const double side = std::sqrt(TMXMapLoader::kMaxMapCells / 4);
    for (int i = 0; i < 4; ++i)
        layers += tmxtext::layer("L" + std::to_string(i), static_cast<int>(side), static_cast<int>(side), "");
    const auto map = load(tmxtext::map(2, 2, layers));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layers.size(), 4u);
}

TEST(TMXMapLoader, AttributesBecomeFieldsByTheCommonRule) {
    auto map = load(tmxtext::map(
        2, 2,
        tmxtext::layer("Hidden", 2, 2, "", " visible=\"0\" code=\"007\" word=\"x7\" hex=\" 0x1F \"") +
            tmxtext::layer("12", 2, 2, "") +
            " <properties><property name=\"answer\" value=\"42\"/><property name=\"answer\" "
            "value=\"43\"/></properties>\n"));
    ASSERT_TRUE(map);
    const auto& hidden = *map->layers[0];
    EXPECT_EQ(hidden.visible(), 0);
    EXPECT_EQ(hidden.opacity(), 1);
    // Text that reads as a number becomes a double: "007" is 7, and " 0x1F " with its spaces is
    // 31. "x7" stays a string. std::get throws on the other kind, so each line checks the type as
    // well as the value.
    EXPECT_EQ(std::get<double>(*hidden.field("code")), 7);
    EXPECT_EQ(std::get<std::string>(*hidden.field("word")), "x7");
    EXPECT_EQ(std::get<double>(*hidden.field("hex")), 31);
    // The rule spares no attribute: a layer named "12" has the number 12 as its name field, so
    // code that reads the field must not expect a string.
    EXPECT_EQ(std::get<double>(*map->layers[1]->field("name")), 12);
    EXPECT_EQ(map->layers[1]->visible(), 1);
    // Properties stay text; a later one of the same name wins.
    EXPECT_EQ(map->getProperty("answer"), "43");
    EXPECT_EQ(map->getProperty("missing"), std::nullopt);
    EXPECT_EQ(map->version(), 1);
    EXPECT_EQ(map->orientation(), "orthogonal");
}

TEST(TMXMapLoader, TilesetsOwnTheirGidsAndTileRecords) {
    const std::string tiles =
        "  <tile id=\"0\"><properties><property name=\"kind\" value=\"grass\"/></properties></tile>\n";
    // The first image holds 16 by 16 tiles, gids 1 to 256, so the second tileset starts at 257
    // without a gap.
    auto map = load(tmxtext::map(2, 2,
                                 tmxtext::tileset(1, "first", "a.png", 512, 512, 32, tiles) +
                                     tmxtext::tileset(257, "second", "b.png", 64, 64)));
    ASSERT_TRUE(map);
    const auto& first = map->tilesets.at(0);
    const auto& second = map->tilesets.at(1);
    // A gid belongs to the tileset with the highest firstgid not above it. Gid 0 has no owner, and
    // the last tileset has no upper end: 100000 is still its own although its image holds only
    // four tiles.
    const std::vector<std::pair<double, std::shared_ptr<sv::TMXTileset>>> owners = {
        {0, nullptr}, {1, first}, {256, first}, {257, second}, {100000, second}};
    for (const auto& [gid, owner] : owners) EXPECT_EQ(map->findTilesetByGid(gid), owner) << gid;
    EXPECT_EQ(first->image.source, "a.png");
    EXPECT_EQ(first->image.width, "512");
    // Tile ids start at 0 in the file, but the records are kept under numbers from 1, so id 0 is
    // found under 1. That matches getTileIndexByGid, where 261 - 257 + 1 = 5.
    ASSERT_EQ(first->tiles.count(1), 1u);
    EXPECT_EQ(map->getTileProperty(first->firstgid(), "kind"), "grass");
    // Gid 2 belongs to the first tileset but has no tile record, which gives no value and not an
    // error.
    EXPECT_EQ(map->getTileProperty(2, "kind"), std::nullopt);
    EXPECT_EQ(second->getTileIndexByGid(261), 5);
}

TEST(TMXMapLoader, ObjectGroupsKeepTheirObjectsInOrder) {
    auto map = load(tmxtext::map(
        4, 4,
        " <objectgroup name=\"Things\">\n"
        "  <object name=\"Player\" type=\"hero\" x=\"64\" y=\"96\" gid=\"5\"><properties><property "
        "name=\"playAnim\" value=\"walkDown\"/></properties></object>\n"
        "  <object name=\"Wall\" x=\"0\" y=\"0\" width=\"32\" height=\"64\"/>\n"
        " </objectgroup>\n" +
            tmxtext::layer("After", 4, 4, "")));
    ASSERT_TRUE(map);
    ASSERT_EQ(map->objectGroups.size(), 1u);
    const auto& group = *map->objectGroups[0];
    ASSERT_EQ(group.objects.size(), 2u);
    EXPECT_EQ(group.objects[0]->name(), "Player");
    EXPECT_EQ(group.objects[0]->gid(), 5);
    // The loader keeps y as written. For an object with a gid it is the bottom edge, and turning
    // it into a top edge is left to whoever places the object.
    EXPECT_EQ(group.objects[0]->y(), 96);
    EXPECT_EQ(group.objects[0]->getProperty("playAnim"), "walkDown");
    // An object without a gid attribute, such as a plain rectangle, has no value here, which is
    // how it is told from a tile object.
    EXPECT_EQ(group.objects[1]->gid(), std::nullopt);
    // Document order across kinds.
    ASSERT_EQ(map->allLayers.size(), 2u);
    // `allLayers` holds the same objects as `layers` and `objectGroups`, in the order of the file,
    // so the group comes first here because it was written first.
    EXPECT_EQ(map->allLayers[0], map->objectGroups[0]);
    EXPECT_EQ(map->allLayers[1], map->layers[0]);
    // The group can reach the map that owns it.
    EXPECT_EQ(group.tmxMap(), map);
}

TEST(TMXMap, ListsAddAndRemove) {
    auto map = std::make_shared<sv::TMXMap>();
    auto a = std::make_shared<sv::TMXLayer>(map), b = std::make_shared<sv::TMXLayer>(map);
    auto g = std::make_shared<sv::TMXObjectGroup>(map);
    map->addLayer(a);
    map->addObjectGroup(g);
    map->addLayer(b);
    // Removing returns the 1-based position in the layer's own list, or 0 when it is not there. b
    // is second among the layers but third in `allLayers`, so 2 shows which list is counted.
    EXPECT_EQ(map->removeLayer(b), 2);
    EXPECT_EQ(map->removeLayer(b), 0);
    // Each removal must also take the entry out of `allLayers`, or the two views of the map would
    // disagree.
    EXPECT_EQ(map->allLayers.size(), 2u);
    EXPECT_EQ(map->removeObjectGroupAt(1), g);
    // An index past the end gives null, so a caller can remove by position without asking for the
    // size first.
    EXPECT_EQ(map->removeObjectGroupAt(1), nullptr);
    EXPECT_EQ(map->removeLayerAt(1), a);
    EXPECT_TRUE(map->allLayers.empty());

    auto object = std::make_shared<sv::TMXObject>();
    EXPECT_TRUE(g->addObject(object));
    // A group holds an object once; adding it again is refused with false and leaves the list as
    // it was.
    EXPECT_FALSE(g->addObject(object));
    EXPECT_EQ(g->objects.size(), 1u);
    EXPECT_EQ(g->removeObject(object), 1);
    EXPECT_EQ(g->removeObject(object), 0);
    // Removed, it may come back, once.
    EXPECT_TRUE(g->addObject(object));
    EXPECT_FALSE(g->addObject(object));
    EXPECT_EQ(g->objects.size(), 1u);
}

TEST(TMXLayer, SetGidOutsideRaisesAndChangesNothing) {
    auto map = load(tmxtext::map(3, 2, tmxtext::layer("L", 3, 2, plainData(6))));
    auto& layer = *map->layers[0];
    layer.setGid(2, 2, 9);
    EXPECT_EQ(layer.getGid(2, 2), 9u);
    sv::Logger::Target saved = sv::Logger::logTarget();
    // The target is silenced because raising an error also logs it, and both throws here are
    // expected.
    sv::Logger::logTarget() = [](const std::vector<std::string>&) {};
    // Without the range check, (4, 1) in a layer 3 wide would give index 3, which is cell (1, 2),
    // and overwrite a neighbour silently. The final list shows its 4 unchanged, and only the 9 at
    // (2, 2), index 4, as new.
    EXPECT_THROW(layer.setGid(4, 1, 1), sv::RaisedError);
    EXPECT_THROW(layer.setGid(1, 0, 1), sv::RaisedError);
    sv::Logger::logTarget() = saved;
    EXPECT_EQ(layer.tiles, (std::vector<std::uint32_t>{1, 2, 3, 4, 9, 6}));
}

TEST(TMXMap, PrintDebugListsTheAttributes) {
    auto map = load(tmxtext::map(3, 2, ""));
    std::vector<std::string> lines;
    sv::Logger::Target saved = sv::Logger::logTarget();
    // Each logger call passes a list of strings, of which only the first is kept. The order of the
    // lines is part of the check, so an attribute added to the map's output has to be added here
    // too.
    sv::Logger::logTarget() = [&](const std::vector<std::string>& a) { lines.push_back(a.at(0)); };
    map->printDebug();
    sv::Logger::logTarget() = saved;
    EXPECT_EQ(lines,
              (std::vector<std::string>{"<TMXMap>", "version = 1", "orientation = orthogonal", "width = 3",
                                        "height = 2", "tilewidth = 32", "tileheight = 32", "</TMXMap>"}));
}

TEST(TMXMapLoader, LoadFileNamesTheFileInItsError) {
    engine::testing::TemporaryFolder folder;
    const auto oldRoot = sv::ResourceManager::getRoot();
    // loadFile looks names up under this root, which the whole process shares, so the old one is
    // kept and put back at the end. The checks in between are EXPECT, which do not leave the test
    // early.
    sv::ResourceManager::setRoot(folder.path());
    // The stream is a temporary, so it is closed and its text written out at the end of the
    // statement, before the loader opens the file.
    std::ofstream(folder.file("bad.tmx"))
        << tmxtext::map(1, 1, tmxtext::layer("L", 1, 1, "<data encoding=\"hex\"/>"));
    std::ofstream(folder.file("good.tmx")) << tmxtext::map(1, 1, tmxtext::layer("L", 1, 1, plainData(1)));
    TMXMapLoader loader;
    auto good = loader.loadFile("good.tmx");
    EXPECT_TRUE(good);
    EXPECT_EQ(loader.map, good.value);
    auto bad = loader.loadFile("bad.tmx");
    // The file name comes before the same message that loadString gives, so an error in one of
    // many maps can be traced to its file.
    EXPECT_EQ(bad.error, "bad.tmx: Not supported encoding!");
    auto missing = loader.loadFile("none.tmx");
    EXPECT_NE(missing.error.find("none.tmx"), std::string::npos);
    sv::ResourceManager::setRoot(oldRoot);
}

// A subclass replaces one reader; the rest still run.
TEST(TMXMapLoader, ASubclassReplacesAReader) {
    struct NoObjects : TMXMapLoader {
        // The loader calls its readers virtually, so an empty override drops object groups without
        // touching the rest. The group stands before the layer in the text, which shows that
        // reading goes on after it.
        void parseNodeObjectGroup(const engine::XmlElement&) override {}
    };
    NoObjects loader;
    auto loaded =
        loader.loadString(tmxtext::map(1, 1, "<objectgroup/>" + tmxtext::layer("L", 1, 1, plainData(1))));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded.value->objectGroups.empty());
    EXPECT_EQ(loaded.value->layers.size(), 1u);
}

}  // namespace
