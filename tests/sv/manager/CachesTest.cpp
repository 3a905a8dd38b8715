/*
 * Checks how names are resolved to files under a resource root, and how textures and fonts are
 * cached on top of that. Each fixture test works in a temporary folder of its own, writes the
 * files it needs, requests them through the managers and looks at the identity of the returned
 * pointers and at the captured log. The two caches differ in ownership: a texture lives only as
 * long as someone holds it, while a font stays cached. The root, the search list and the log sink
 * are global, so the fixture replaces them before each test and resets them after it.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/Canvas.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Deck.h"
#include "engine/scene/Layer.h"
#include "engine/text/Font.h"
#include "engine/text/TextBox.h"
#include "sv/manager/FontManager.h"
#include "sv/manager/ResourceManager.h"
#include "sv/manager/TextureManager.h"
#include "sv/util/Failure.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

// Copying throws if this font is not installed, so the tests that call copyFont need it on the
// machine.
const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A resource root of its own per test, with the search list emptied and the log captured.
class ResourceRoot : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests do not see one another's files. It is removed
    // first because an interrupted run may have left it behind. The root and the sink are saved as
    // they are replaced, for TearDown to put back.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("lines-caches-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        savedRoot_ = ResourceManager::getRoot();
        ResourceManager::setRoot(root_);
        ResourceManager::clearPaths();
        savedSink_ = engine::setLogSink([this](std::string_view line) { log_.emplace_back(line); });
    }
    void TearDown() override {
        // The sink goes back first, because the one installed by SetUp writes into this fixture's
        // log and must not be called once the fixture is destroyed.
        engine::setLogSink(savedSink_);
        ResourceManager::clearPaths();
        ResourceManager::setRoot(savedRoot_);
        fs::remove_all(root_);
    }
    void writeFile(const std::string& path, const std::string& contents) {
        fs::create_directories((root_ / path).parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be read at once. Binary mode keeps the bytes as given.
        std::ofstream(root_ / path, std::ios::binary) << contents;
    }
    void writePng(const std::string& path, int width, int height) {
        fs::create_directories((root_ / path).parent_path());
        // Four bytes of 255 for each pixel make an opaque white image. The surface made from this
        // buffer does not copy it, so the buffer must outlive the surface.
        std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4, 255);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(IMG_SavePNG(s, (root_ / path).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    void copyFont(const std::string& path) {
        fs::create_directories((root_ / path).parent_path());
        fs::copy_file(kSystemFont, root_ / path, fs::copy_options::overwrite_existing);
    }
    // Looks for a part of a line, so that a test can name a file or a message without fixing the
    // rest of the line.
    bool logged(const std::string& part) const {
        for (const auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path root_;
    std::vector<std::string> log_;

private:
    fs::path savedRoot_;
    engine::LogSink savedSink_;
};

// --- resolving ---

TEST_F(ResourceRoot, SearchListKeepsOrderWithoutDuplicates) {
    ResourceManager::addPath("a");
    ResourceManager::addPath("b");
    ResourceManager::addPath("a");
    EXPECT_EQ(ResourceManager::getPaths(), (std::vector<std::string>{"a", "b"}));
    // The result is the position the folder had, counted from 1, and 0 means it was not in the
    // list. "b" was second, so 2 comes back. Adding "a" again left it in first place, which the
    // later result of 1 confirms.
    EXPECT_EQ(ResourceManager::removePath("b"), 2);
    EXPECT_EQ(ResourceManager::removePath("b"), 0);
    ResourceManager::addPath("c");
    EXPECT_EQ(ResourceManager::removePath("a"), 1);
    ResourceManager::clearPaths();
    EXPECT_TRUE(ResourceManager::getPaths().empty());
}

TEST_F(ResourceRoot, ResolvesBareNameFirstThenFoldersInOrder) {
    writeFile("x.txt", "bare");
    writeFile("one/x.txt", "one");
    writeFile("one/y.txt", "one");
    writeFile("two/y.txt", "two");
    writeFile("two/z.txt", "two");
    ResourceManager::addPath("one");
    ResourceManager::addPath("two");

    // Each file's contents name the place it was written to. x.txt exists bare and in "one", and
    // the bare one wins. y.txt exists in both folders, and the one added first wins. The resolved
    // path is relative to the root.
    struct Case {
        const char* name;
        const char* resolved;
    };
    const Case cases[] = {{"x.txt", "x.txt"}, {"y.txt", "one/y.txt"}, {"z.txt", "two/z.txt"}};
    for (const Case& c : cases) EXPECT_EQ(ResourceManager::getFilePath(c.name), c.resolved) << c.name;
    // With a second argument, a name that is not found returns that argument instead of raising an
    // error.
    EXPECT_EQ(ResourceManager::getFilePath("none.txt", "fallback/none.txt"), "fallback/none.txt");
    EXPECT_EQ(ResourceManager::readFile("z.txt"), "two");
}

TEST_F(ResourceRoot, MissingFileRaisesAndNamesTheFile) {
    using Call = void (*)();
    // These lambdas capture nothing, so they convert to plain function pointers and fit in one
    // array. Loading, reading and even removing must all fail alike on a name that resolves to no
    // file.
    const Call calls[] = {
        [] { ResourceManager::getFilePath("images/missing.png"); },
        [] { ResourceManager::readFile("images/missing.png"); },
        [] { TextureManager::request("images/missing.png"); },
        [] { TextureManager::remove("images/missing.png"); },
        [] { FontManager::request("images/missing.png", 24); },
    };
    for (Call call : calls) {
        // Cleared for each call, so that the log lines checked below come from this call and not
        // from an earlier one.
        log_.clear();
        try {
            call();
            ADD_FAILURE() << "no error raised";
        } catch (const RaisedError& e) {
            // The plain message leaves the file out, and describe() adds it in brackets.
            EXPECT_STREQ(e.what(), "File not found error!");
            // What the program's top level reports when nothing on the way catches it.
            EXPECT_EQ(e.describe(), "File not found error! (images/missing.png)");
        }
        EXPECT_TRUE(logged("images/missing.png"));
        EXPECT_TRUE(logged("error: File not found error!"));
    }
}

TEST_F(ResourceRoot, UnsafeNamesResolveToNothing) {
    // The file exists in the root and ".." is on the search list, yet a name with a parent step or
    // an absolute path still raises the error.
    writeFile("x.txt", "bare");
    ResourceManager::addPath("..");
    for (const char* name : {"../x.txt", "/etc/passwd", "x.txt/../x.txt"})
        EXPECT_THROW(ResourceManager::getFilePath(name), RaisedError) << name;
}

// --- textures ---

TEST_F(ResourceRoot, TextureIsSharedWhileHeldAndLoadedAgainAfter) {
    writePng("images/piece.png", 4, 2);
    ResourceManager::addPath("images");

    auto first = TextureManager::request("piece.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 4);
    EXPECT_EQ(first->height(), 2);
    EXPECT_EQ(first->filter(), engine::Texture::Filter::Linear);
    // The cache goes by the resolved path: "piece.png", found through the search list, and
    // "images/piece.png" give the same object. The extra argument does not make a second entry
    // either.
    EXPECT_EQ(TextureManager::request("images/piece.png", true), first);
    EXPECT_EQ(TextureManager::request("piece.png"), first);

    std::weak_ptr<engine::Texture> watch = first;
    // This is the last owning pointer, as the requests compared above returned temporaries. The
    // weak pointer can therefore tell whether the cache owns the texture.
    first.reset();
    EXPECT_TRUE(watch.expired()) << "the cache kept a texture alive by itself";
    // cached() only looks and does not load, so it gives null here although the file is still on
    // disk.
    EXPECT_EQ(TextureManager::cached("images/piece.png"), nullptr);

    auto again = TextureManager::request("piece.png");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->released());
    EXPECT_EQ(TextureManager::cached("images/piece.png"), again);
}

TEST_F(ResourceRoot, RemovedTextureDrawsNothingForEveryUser) {
    writePng("bg.png", 8, 8);
    auto texture = TextureManager::request("bg.png");

    auto layer = std::make_shared<engine::Layer>();
    // Each prop has its own deck, and both decks share the one texture. Two quads of four vertices
    // give the 8 expected below.
    for (int i = 0; i < 2; ++i) {
        auto deck = std::make_shared<engine::Quad>();
        deck->setTexture(texture);
        deck->setRect({-4, -4, 4, 4});
        auto prop = std::make_shared<engine::Prop>();
        prop->setDeck(deck);
        layer->insertProp(prop);
    }
    auto vertices = [&] {
        // A new list for every call, so that the counts before and after the removal do not add
        // up.
        engine::DrawList list;
        layer->drawInto(list);
        return list.vertices().size();
    };
    EXPECT_EQ(vertices(), 8u);

    // The test and both decks still hold the texture, so the object stays valid. It is marked as
    // released, and the quads that use it add no vertices.
    TextureManager::remove("bg.png");
    EXPECT_TRUE(texture->released());
    EXPECT_EQ(vertices(), 0u);
    EXPECT_EQ(TextureManager::cached("bg.png"), nullptr);

    // The file is still there, so a request after the removal loads it into a new object and does
    // not revive the released one.
    auto fresh = TextureManager::request("bg.png");
    EXPECT_NE(fresh, texture);
    EXPECT_FALSE(fresh->released());
    // Removing what is not cached changes nothing.
    fresh.reset();
    TextureManager::remove("bg.png");
}

TEST_F(ResourceRoot, UndecodableTextureIsAnEmptyTexture) {
    writeFile("broken.png", "not an image");
    // Unlike a missing file, a file that cannot be decoded raises nothing. The caller gets a
    // texture of width 0 without pixels, the log names the file, and a second request returns the
    // same object.
    auto t = TextureManager::request("broken.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 0);
    EXPECT_TRUE(t->pixels().empty());
    EXPECT_TRUE(logged("broken.png"));
    EXPECT_EQ(TextureManager::request("broken.png"), t);
}

// --- fonts ---

TEST_F(ResourceRoot, FontsAreCachedByPathPointsCharactersAndDpi) {
    copyFont("fonts/arial-rounded.ttf");
    copyFont("fonts/other.ttf");
    // Fonts from earlier tests may still be cached, so the size is compared with this starting
    // count and not with zero.
    const std::size_t before = FontManager::cacheSize();

    // The bare name finds fonts/arial-rounded.ttf although the search list is empty, and a request
    // by the full path returns the same font.
    auto a = FontManager::request("arial-rounded", 24, std::string("0123"), 72);
    ASSERT_NE(a->font, nullptr);
    EXPECT_EQ(a->path, "fonts/arial-rounded.ttf");
    EXPECT_EQ(a->uid, "fonts/arial-rounded.ttf$24$0123$72");
    EXPECT_EQ(FontManager::request("fonts/arial-rounded.ttf", 24, std::string("0123"), 72), a);

    // The uid joins path, points, characters and dpi with "$". A value not given leaves its field
    // empty, so 24.5 points alone end in "$24.5$$".
    struct Case {
        const char* name;
        std::optional<double> points;
        std::optional<std::string> charcodes;
        std::optional<double> dpi;
        const char* uid;
    };
    const Case different[] = {
        {"arial-rounded", 30, "0123", 72, "fonts/arial-rounded.ttf$30$0123$72"},
        {"arial-rounded", 24, "01", 72, "fonts/arial-rounded.ttf$24$01$72"},
        {"arial-rounded", 24, "0123", 144, "fonts/arial-rounded.ttf$24$0123$144"},
        {"fonts/other.ttf", 24, "0123", 72, "fonts/other.ttf$24$0123$72"},
        {"arial-rounded", 24.5, std::nullopt, std::nullopt, "fonts/arial-rounded.ttf$24.5$$"},
        {"arial-rounded", std::nullopt, std::nullopt, std::nullopt, "fonts/arial-rounded.ttf$$$"},
    };
    for (const Case& c : different) {
        auto f = FontManager::request(c.name, c.points, c.charcodes, c.dpi);
        EXPECT_NE(f, a) << c.uid;
        EXPECT_EQ(f->uid, c.uid);
        EXPECT_EQ(FontManager::request(c.name, c.points, c.charcodes, c.dpi), f) << c.uid;
    }
    // The first font and the six in the table make seven new entries. The repeated requests in the
    // loop added none.
    EXPECT_EQ(FontManager::cacheSize(), before + 1 + std::size(different));

    // newFont builds a separate font with an equal uid and leaves the cache as it was.
    auto fresh = FontManager::newFont("arial-rounded", 24, std::string("0123"), 72);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->uid, a->uid);
    EXPECT_EQ(FontManager::cacheSize(), before + 1 + std::size(different));
}

TEST_F(ResourceRoot, FontStaysCachedAfterItsUsersLetGo) {
    copyFont("fonts/kept.ttf");
    // The returned pointer is a temporary, so after this statement the test owns nothing. If the
    // weak pointer is still live, the cache itself must hold the font.
    std::weak_ptr<Font> watch = FontManager::request("fonts/kept.ttf", 20);
    EXPECT_FALSE(watch.expired());
    auto again = FontManager::request("fonts/kept.ttf", 20);
    EXPECT_EQ(again, watch.lock());
}

TEST_F(ResourceRoot, UnloadableFontIsCachedWithoutGlyphs) {
    writeFile("fonts/broken.ttf", "not a font");
    writeFile("fonts/page.fnt", "info face=x");
    for (const char* name : {"fonts/broken.ttf", "fonts/page.fnt"}) {
        log_.clear();
        // The result is an object without a font inside, not a null pointer and not an error, so
        // callers must check its font member. The failure is cached too.
        auto f = FontManager::request(name, 24, std::string("ab"));
        EXPECT_EQ(f->font, nullptr) << name;
        EXPECT_TRUE(logged(name));
        EXPECT_EQ(FontManager::request(name, 24, std::string("ab")), f);
    }
}

TEST_F(ResourceRoot, BitmapFontLoadsItsPagesAndOneWithoutItsPageIsCachedWithoutGlyphs) {
    // A small bitmap font: one glyph, "A", 4 by 4 pixels with an advance of 5, drawn for size 8.
    // Its page is given by file name alone and is found beside the description in fonts/.
    const std::string description =
        "info size=8\ncommon lineHeight=10 base=8 scaleW=4 scaleH=4 pages=1\npage id=0 file=\"blocks_0.png\"\n"
        "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\n";
    writeFile("fonts/blocks.fnt", description);
    writePng("fonts/blocks_0.png", 4, 4);
    auto f = FontManager::request("fonts/blocks.fnt", 24, std::string("A"));
    ASSERT_NE(f->font, nullptr);
    EXPECT_EQ(f->path, "fonts/blocks.fnt");
    const auto* a = f->font->glyph('A', FontManager::pixelSize(24));
    ASSERT_NE(a, nullptr);
    // The advance is scaled by the size asked for over the size drawn: 5 * 24 / 8 = 15.
    EXPECT_FLOAT_EQ(a->advance, 15) << "drawn at 8 pixels, asked for 24";
    EXPECT_EQ(FontManager::request("fonts/blocks.fnt", 24, std::string("A")), f);

    std::string pagelessDescription = description;
    // Only the 8 characters of "blocks_0" are replaced, so the ending .png stays and the page
    // becomes pageless_0.png, a file this test never writes.
    pagelessDescription.replace(pagelessDescription.find("blocks_0"), 8, "pageless_0");
    writeFile("fonts/pageless.fnt", pagelessDescription);
    log_.clear();
    auto pageless = FontManager::request("fonts/pageless.fnt", 24, std::string("A"));
    EXPECT_EQ(pageless->font, nullptr);
    EXPECT_TRUE(logged("fonts/pageless.fnt: cannot load its page 0: cannot load image"));
    EXPECT_TRUE(logged("fonts/pageless_0.png"));
    auto text = std::make_shared<engine::TextBox>();
    // The font set here is null. Drawing the text box must cope with that and add no commands.
    text->setFont(pageless->font);
    text->setRect({0, 0, 100, 40});
    text->setString("A");
    engine::DrawList list;
    engine::Canvas canvas(list, {}, {1, 1, 1, 1}, {1, 1, 1, 1}, {});
    text->draw(canvas);
    EXPECT_TRUE(list.commands().empty()) << "nothing drawn";
}

TEST(FontPixelSize, PointsAtDpi) {
    EXPECT_EQ(FontManager::pixelSize(24), 24);
    // Pixels are points * dpi / 72: 24 * 144 / 72 = 48. Ten points at 96 dpi come to 13.33, which
    // gives 13. Without a dpi, 24 points stay 24 pixels, as they would at 72.
    EXPECT_EQ(FontManager::pixelSize(24, 144), 48);
    EXPECT_EQ(FontManager::pixelSize(10, 96), 13);
}

}  // namespace
}  // namespace sv
