/*
 * Loads atlases from disk under an id, makes sprites from their frames, and checks the vertices a
 * layer emits, the entries of kit::tpMaps() and the warnings logged. Much of the state it touches
 * is global: the atlas map, the default sprite scale, the resource root, the log sink and the
 * injected device facts. The fixture therefore sets a known start before a test and takes its
 * atlases and log sink away afterwards, while tests that change the device or a path put that back
 * themselves. A load under an id that is already present reads nothing, so an atlas has to be
 * removed before other files can take its id.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FrameEnd.h"
#include "engine/core/Log.h"
#include "engine/graphics/DrawList.h"
#include "engine/platform/Device.h"
#include "kit/Datablocks.h"
#include "kit/KVN.h"
#include "kit/TexturePacker.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/manager/ResourceManager.h"

namespace {

namespace fs = std::filesystem;
using kit::getTextureDeckFromTP;
using kit::newSpriteFromSheet;

// The layer's world is the 1024 x 768 window in pixels, origin at the centre, y down.
std::shared_ptr<sv::Layer> pixelLayer() {
    auto layer = sv::Layer::create();
    // The negative world height is what turns y downwards. A sprite at the world's origin lands on
    // window pixel (512, 384), which the corner checks count from.
    layer->platformLayer().setViewport({0, 0, 1024, 768, 1024, -768, 0, 0});
    return layer;
}

// Collects into a fresh list, so the count covers this layer alone: four vertices for one visible
// sprite, none for one without a usable deck. The result is a copy because the list ends with the
// call.
std::vector<engine::Vertex> drawn(const sv::Layer& layer) {
    engine::DrawList list;
    layer.platformLayer().drawInto(list);
    return list.vertices();
}

class TexturePackerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set again for each test, since makeTempRoot() points the root at a directory that
        // TearDown() deletes.
        sv::ResourceManager::setRoot(LINES_RES_DIR);
        sv::Sprite::setDefaultScale(1, 1);
        // The sink captures this fixture, so TearDown() has to put the former one back before the
        // fixture goes. Each line is copied into a string, because a view need not outlive the
        // call.
        previousSink_ = engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        // These are the ids the tests load under. An atlas left behind would make the next test's
        // load under the same id a no-op.
        for (const char* id : {"game", "menu", "dialog", "copy"}) kit::removeTPTexture(id);
        sv::Sprite::setDefaultScale(1, 1);
        engine::setLogSink(previousSink_);
        engine::endFrame();
        // The path stays empty unless makeTempRoot() ran, and then there is nothing to delete.
        if (!tempRoot.empty()) fs::remove_all(tempRoot);
    }
    // A resource root of its own holding a copy of the dialog atlas at "copy/dialog@2x".
    void makeTempRoot() {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests in one process share the name, and copy_file() fails on an existing target, so the
        // directory must be gone before the next test makes it.
        tempRoot = fs::temp_directory_path() / ("tp-test-" + std::to_string(::getpid()));
        fs::create_directories(tempRoot / "copy");
        const fs::path from = fs::path(LINES_RES_DIR) / "images/dialog";
        fs::copy_file(from / "dialog-assets@2x.png", tempRoot / "copy/dialog@2x.png");
        fs::copy_file(from / "dialog-assets@2x.lua", tempRoot / "copy/dialog@2x.lua");
        sv::ResourceManager::setRoot(tempRoot);
    }
    void loadCopy() { kit::loadTexturePackerFiles("copy", "copy/dialog@2x.png", "copy/dialog@2x.lua"); }

    std::vector<std::string> log;
    fs::path tempRoot;

  private:
    engine::LogSink previousSink_;
};

// Follows a frame from its description through the deck to the sprite's four vertices. The turned
// cases lie on their side in the sheet, yet must report their upright size and appear upright.
TEST_F(TexturePackerTest, FramesBecomeUprightSpritesOfTheirSizeAndTextureCorners) {
    struct Case {
        const char* atlas;
        const char* suffix;
        const char* frame;
        double spriteScale;
        int width, height;  // source pixels
        bool turned;
    };
    const Case cases[] = {
        {"dialog", "@2x", "arcade-yellow.png", 1, 326, 70, false},
        {"dialog", "@2x", "arcade-blue.png", 1, 326, 70, true},
        {"game", "@2x", "Bomb.png", 1, 76, 72, false},
        {"menu", "@2x", "CLASSIC-BUTTON.png", 1, 174, 90, true},
        {"dialog", "@4x", "board-1.png", 0.5, 1108, 908, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        sv::Sprite::setDefaultScale(c.spriteScale, c.spriteScale);
        const kit::AtlasFiles files = kit::atlasFiles(c.atlas, c.suffix);
        kit::loadTexturePackerFiles(c.atlas, files.sheet, files.description);
        const auto description = kit::preloadTexturePackerLuaFile(files.description);
        ASSERT_NE(description, nullptr);
        // The frame's position in the description is needed as well as its data, because the
        // deck's index is checked against it.
        const auto frame = std::find_if(description->frames.begin(), description->frames.end(),
                                        [&](const kit::AtlasFrame& f) { return f.name == c.frame; });
        ASSERT_NE(frame, description->frames.end());
        EXPECT_EQ(frame->textureRotated, c.turned);

        const kit::TextureDeck deck = getTextureDeckFromTP(c.frame, c.atlas);
        ASSERT_TRUE(deck);
        // Deck indices count from 1, so the first frame of a description has index 1.
        EXPECT_EQ(deck.index, static_cast<int>(frame - description->frames.begin()) + 1);
        EXPECT_EQ(deck.width, c.width);
        EXPECT_EQ(deck.height, c.height);

        const auto layer = pixelLayer();
        const auto sprite = newSpriteFromSheet(c.frame, c.atlas, layer);
        EXPECT_EQ(sprite->getScl().x, c.spriteScale);
        // The default scale is positive on both axes, but a sprite from a sheet gets its y scale
        // negated. Code that sets or compares y scales has to allow for the sign.
        EXPECT_EQ(sprite->getScl().y, -c.spriteScale);
        EXPECT_EQ(sprite->getWidth(), c.width);
        EXPECT_EQ(sprite->getHeight(), c.height);

        // Screen corners top left, top right, bottom right, bottom left.
        const auto v = drawn(*layer);
        ASSERT_EQ(v.size(), 4u);
        // Half the size on screen. For "board-1.png" this is 1108 * 0.5 / 2 = 277 by 908 * 0.5 / 2
        // = 227, so its corners run from (235, 157) to (789, 611).
        const float hw = static_cast<float>(c.width * c.spriteScale / 2),
                    hh = static_cast<float>(c.height * c.spriteScale / 2);
        const float px[4][2] = {
            {512 - hw, 384 - hh}, {512 + hw, 384 - hh}, {512 + hw, 384 + hh}, {512 - hw, 384 + hh}};
        const auto& uv = frame->uvRect;
        const double upright[4][2] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
        // A turned frame lies a quarter turn clockwise in the sheet: the screen's top left corner
        // reads the sheet's top right (u1, v0), and the other corners follow in the same order.
        const double turned[4][2] = {{uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}, {uv.u0, uv.v0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(v[i].x, px[i][0], 1e-3) << "corner " << i;
            EXPECT_NEAR(v[i].y, px[i][1], 1e-3) << "corner " << i;
            const auto& want = c.turned ? turned[i] : upright[i];
            EXPECT_NEAR(v[i].u, want[0], 1e-6) << "corner " << i;
            EXPECT_NEAR(v[i].v, want[1], 1e-6) << "corner " << i;
        }
        // Needed between cases: "dialog" comes back with "@4x", and with the "@2x" atlas still
        // loaded under that id the new files would be ignored.
        kit::removeTPTexture(c.atlas);
    }
}

TEST_F(TexturePackerTest, ASecondLoadReadsNothingAndALoadAfterRemovalReadsOnlyTheSheet) {
    makeTempRoot();
    loadCopy();
    ASSERT_EQ(kit::tpMaps().count("copy"), 1u);
    // Taken before anything is removed, to tell an atlas that was kept from one that was built
    // anew.
    const auto deck = kit::tpMaps().find("copy")->second.deck;

    // Without the sheet on disk a second load keeps the first atlas.
    fs::rename(tempRoot / "copy/dialog@2x.png", tempRoot / "copy/sheet.png");
    loadCopy();
    // Neither of these files exists. The id alone decides that the atlas is already loaded, so the
    // paths are not looked at.
    kit::loadTexturePackerFiles("copy", "copy/other.png", "copy/other.lua");
    EXPECT_EQ(kit::tpMaps().find("copy")->second.deck, deck);

    const auto layer = pixelLayer();
    const auto sprite = newSpriteFromSheet("close.png", "copy", layer);
    EXPECT_EQ(drawn(*layer).size(), 4u);
    kit::removeTPTexture("copy");
    EXPECT_EQ(kit::tpMaps().count("copy"), 0u);
    EXPECT_EQ(drawn(*layer).size(), 0u);  // the sprite keeps its deck and draws nothing
    // Removing an id that is no longer there must pass quietly.
    kit::removeTPTexture("copy");

    // The sheet is read again: missing, it leaves the atlas unloaded.
    loadCopy();
    EXPECT_EQ(kit::tpMaps().count("copy"), 0u);
    // The description is not: with the sheet back and the description gone, the atlas loads.
    fs::rename(tempRoot / "copy/sheet.png", tempRoot / "copy/dialog@2x.png");
    fs::remove(tempRoot / "copy/dialog@2x.lua");
    loadCopy();
    EXPECT_EQ(kit::tpMaps().count("copy"), 1u);
    // A different deck shows that the atlas was built again from the sheet, with the description
    // remembered from the first load.
    EXPECT_NE(kit::tpMaps().find("copy")->second.deck, deck);
}

// The dialogs' atlas serves a dialog, the help and the reward screen: it goes with the last of
// them to close, and not before.
TEST_F(TexturePackerTest, ASharedAtlasStaysUntilTheLastScreenUsingItLetsItGo) {
    // An earlier test may have loaded these assets without unloading them, so this brings the
    // atlas to a known absent state before the uses are counted.
    kit::unloadDialogAssets();
    ASSERT_EQ(kit::tpMaps().count("dialog"), 0u);
    kit::loadDialogAssets("@2x");  // a dialog
    kit::loadDialogAssets("@2x");  // the help over it
    EXPECT_EQ(kit::tpMaps().count("dialog"), 1u);
    kit::unloadDialogAssets();
    EXPECT_EQ(kit::tpMaps().count("dialog"), 1u) << "the help still shows it";
    kit::unloadDialogAssets();
    EXPECT_EQ(kit::tpMaps().count("dialog"), 0u);
    kit::unloadDialogAssets();  // once more than loaded: nothing to let go, nothing owed
    // The uses went 2, 1, 0 and stayed at 0 on the extra unload. One load and one unload must
    // therefore pair up again; a count below zero would upset that.
    kit::loadDialogAssets("@2x");
    kit::unloadDialogAssets();
    EXPECT_EQ(kit::tpMaps().count("dialog"), 0u);
}

TEST_F(TexturePackerTest, AMissingFrameOrAtlasGivesASpriteThatDrawsNothing) {
    kit::loadDialogAssets("@2x");
    const auto layer = pixelLayer();
    // Two ways to miss: a frame unknown to a loaded atlas, and a frame that exists in "dialog" but
    // is asked of "menu", which is not loaded here.
    for (auto [frame, atlas] : {std::pair{"no-such-frame.png", "dialog"}, std::pair{"close.png", "menu"}}) {
        EXPECT_FALSE(getTextureDeckFromTP(frame, atlas));
        const auto sprite = newSpriteFromSheet(frame, atlas, layer);
        // The caller still gets a sprite, placed in its layer but without a deck, so it need not
        // check for null before using it.
        EXPECT_EQ(sprite->getDeck(), nullptr);
        EXPECT_EQ(sprite->getLayer(), layer);
    }
    EXPECT_TRUE(drawn(*layer).empty());
}

TEST_F(TexturePackerTest, AFrameMissingFromItsAtlasIsToldOnceNamingBoth) {
    kit::loadDialogAssets("@2x");
    const auto close = newSpriteFromSheet("close.png", "dialog");
    // Six calls meet the same missing frame but leave one line, which names the function that met
    // it first. The memory is shared by both functions, so replaceImageForSprite() adds nothing
    // for this frame.
    for (int i = 0; i < 3; ++i) {
        newSpriteFromSheet("missing-once.png", "dialog");
        kit::replaceImageForSprite(*close, "missing-once.png", "dialog");
    }
    kit::replaceImageForSprite(*close, "missing-too.png", "dialog");
    EXPECT_EQ(log, (std::vector<std::string>{
                       "[warn]\tTexturePacker\tnewSpriteFromSheet()\tno frame \"missing-once.png\" in atlas \"dialog\"",
                       "[warn]\tTexturePacker\treplaceImageForSprite()\tno frame \"missing-too.png\" in atlas \"dialog\""}));
}

TEST_F(TexturePackerTest, ReplacingTheImageChangesOnlyTheFrameShown) {
    kit::loadGameAssets("@2x");
    const auto badge = newSpriteFromSheet("number-5.png", "game");
    badge->setLoc(30, 40);
    badge->setScale(0.72, 0.72);
    // Read back rather than written as 0.72, so the check holds whatever sign the y scale is
    // stored with.
    const auto scale = badge->getScl();
    kit::replaceImageForSprite(*badge, "number-3.png", "game");
    EXPECT_EQ(badge->getIndex(), getTextureDeckFromTP("number-3.png", "game").index);
    EXPECT_EQ(badge->getLoc().x, 30);
    EXPECT_EQ(badge->getScl().y, scale.y);
    // A missing frame leaves the former image showing instead of blanking the sprite.
    kit::replaceImageForSprite(*badge, "no-such-frame.png", "game");
    EXPECT_EQ(badge->getIndex(), getTextureDeckFromTP("number-3.png", "game").index);
}

TEST_F(TexturePackerTest, FaultyOrRefusedFilesLoadNothingAndSayWhy) {
    makeTempRoot();
    {
        std::FILE* out = std::fopen((tempRoot / "copy/bad.lua").c_str(), "w");
        std::fputs("return { frames = { { name = 3 } } }", out);
        std::fclose(out);
    }
    // The sheet is good in all three loads, so the description decides: one has a number for a
    // frame's name, one lies outside the resource root, and one does not exist.
    kit::loadTexturePackerFiles("copy", "copy/dialog@2x.png", "copy/bad.lua");
    kit::loadTexturePackerFiles("copy", "copy/dialog@2x.png", "../outside.lua");
    kit::loadTexturePackerFiles("copy", "copy/dialog@2x.png", "copy/missing.lua");
    EXPECT_EQ(kit::tpMaps().count("copy"), 0u);
    ASSERT_EQ(log.size(), 3u);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    for (const auto& line : log) EXPECT_EQ(line.rfind("[warn]\tTexturePacker", 0), 0u) << line;
}

TEST_F(TexturePackerTest, AndroidLooksForADescriptionUnderItsResourcesPathToo) {
    makeTempRoot();
    kit::ANDROID_RESOURCES_PATH = "copy/";
    // The bare name exists only below "copy/", so iOS finds nothing. It goes first because a
    // description once read is kept and might answer for it. Android then also shows that a failed
    // look is not held against a later one.
    for (const char* brand : {"iOS", "Android"}) {
        engine::injectDeviceFacts(engine::DeviceFacts{1024, 768, brand, ""});
        const auto description = kit::preloadTexturePackerLuaFile("dialog@2x.lua");
        EXPECT_EQ(description != nullptr, std::string(brand) == "Android") << brand;
    }
    // The path and the device facts are global and would otherwise reach the tests that follow.
    kit::ANDROID_RESOURCES_PATH.clear();
    engine::injectDeviceFacts(std::nullopt);
}

TEST_F(TexturePackerTest, AtlasIdsNameTheirFilesByTheAtlasSuffix) {
    struct Case {
        std::string_view id, suffix;
        const char* sheet;
        // A suffix with no atlas of its own, the empty one included, falls back to "@2x" and logs
        // one warning.
        bool warns;
    } cases[] = {
        {kit::getGameAssetsId(), "@2x", "images/game/game-assets@2x.png", false},
        {kit::getMenuAssetId(), "@4x", "images/menu/menu-assets@4x.png", false},
        {kit::getDialogAssetId(), "@1x", "images/dialog/dialog-assets@2x.png", true},
        {kit::getDialogAssetId(), "", "images/dialog/dialog-assets@2x.png", true},
    };
    for (const Case& c : cases) {
        log.clear();
        const kit::AtlasFiles files = kit::atlasFiles(c.id, c.suffix);
        EXPECT_EQ(files.sheet, c.sheet);
        // The description has the sheet's path with the last four characters, ".png", exchanged
        // for ".lua".
        EXPECT_EQ(files.description, std::string(c.sheet).replace(files.sheet.size() - 4, 4, ".lua"));
        EXPECT_EQ(log.size(), c.warns ? 1u : 0u) << c.suffix;
    }
    kit::loadMenuAssets("@2x");
    EXPECT_TRUE(getTextureDeckFromTP("logo.png", "menu"));
    kit::unloadMenuAssets();
    EXPECT_FALSE(getTextureDeckFromTP("logo.png", "menu"));
}

// The profile picks the atlas files and the scale, so a frame covers the same share of every
// world; the "@1x" view reads "@2x" at half size.
TEST_F(TexturePackerTest, TheProfileChoosesTheAtlasAndTheScaleOfItsFrames) {
    struct Case {
        int width, height;
        const char* suffix;
        // At "@4x" the board has 1108 pixels at scale 0.5, again 554. On the 480 x 320 screen the
        // "@2x" frame is shown at half size: 554 * 0.5 = 277.
        double worldWidth;  // of "board-1.png", 554 x 454 pixels at "@2x"
    } cases[] = {
        {1024, 768, "@2x", 554},
        {2048, 1536, "@4x", 554},
        {480, 320, "@2x", 277},
    };
    for (const Case& c : cases) {
        engine::injectDeviceFacts(engine::DeviceFacts{c.width, c.height, "iOS", ""});
        kit::KVN::init();
        EXPECT_EQ(kit::ATLAS_SUFFIX, c.suffix) << c.width;
        kit::loadDialogAssets();
        const auto board = newSpriteFromSheet("board-1.png", kit::getDialogAssetId());
        EXPECT_DOUBLE_EQ(board->getWidth() * board->getScl().x, c.worldWidth) << c.width;
        EXPECT_DOUBLE_EQ(board->getHeight() * board->getScl().y, -c.worldWidth * 454 / 554) << c.width;
        // Lets the atlas go so that the next profile's files can load under the same id.
        kit::unloadDialogAssets();
    }
    engine::injectDeviceFacts(std::nullopt);
    // Has to come after the facts are cleared, because the profile is worked out from them.
    kit::KVN::init();
}

}  // namespace
