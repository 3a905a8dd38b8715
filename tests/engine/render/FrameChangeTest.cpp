/*
 * Draws a small scene into a fresh draw list and compares it with the frame recorded before, to
 * learn whether a redraw is needed and which areas it must cover. build() makes the scene and
 * empties the record; damage() draws and compares. The first comparison after build() only fills
 * the record, so it must come before a case makes its change. One table checks redraw or no
 * redraw, the other the kind, number and extent of the areas.
 */
#include "engine/render/FrameChange.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/scene/Deck.h"
#include "engine/scene/Layer.h"
#include "engine/text/OutlineFont.h"
#include "engine/text/TextBox.h"

namespace engine {
namespace {

// Sixteen bytes are 2 * 2 texels of four channels. Each call makes a separate texture, which the
// case with equal pixels in another texture depends on.
std::shared_ptr<Texture> grey() { return Texture::fromStraightPixels(2, 2, std::vector<std::uint8_t>(16, 128)); }

// A scene of two sprites and a text, drawn into a draw list as the window draws each frame,
// and the frame record that decides whether the frame must be drawn at all.
class FrameChangeTest : public ::testing::Test {
public:
    void SetUp() override { build(); }
    void build() {
        list = std::make_shared<RenderList>();
        // An empty record makes the next comparison report a change whatever the scene holds.
        change = FrameChange{};
        target = FrameTarget{200, 150, 200, 150, {0, 0, 0, 1}};
        layer = std::make_shared<Layer>();
        // The negative world height makes y run down as window rows do, so holds() can add 75 to y
        // without flipping it.
        layer->setViewport({0, 0, 200, 150, 200, -150, 0, 0});
        list->add(layer);
        // Both sprites share this texture, which lets them be drawn in one batch; the hidden prop
        // case below counts on that.
        texture = grey();
        first = sprite(texture);
        second = sprite(texture);
        second->setLoc(30, 20);
        auto font = OutlineFont::load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        ASSERT_TRUE(font) << font.error;
        text = std::make_shared<TextBox>();
        text->setFont(font.value);
        text->setRect({-50, -10, 50, 10});
        text->setString("Score 10");
        layer->insertProp(text);
    }
    // Also called by a case to add a third sprite after the first frame, so it inserts into the
    // current layer itself.
    std::shared_ptr<Prop> sprite(std::shared_ptr<Texture> tex) {
        auto deck = std::make_shared<Quad>();
        deck->setTexture(std::move(tex));
        deck->setRect({-10, -10, 10, 10});
        auto p = std::make_shared<Prop>();
        p->setDeck(deck);
        layer->insertProp(p);
        return p;
    }
    // Asking also records the frame, so a second call with nothing altered in between answers
    // false.
    bool frameChanged() { return damage().kind != FrameDamage::None; }
    FrameDamage damage() {
        // The draw list is new on every call; what carries over from one frame to the next is held
        // in the record.
        DrawList drawList;
        list->drawInto(drawList);
        return change.compare(drawList, target);
    }

    std::shared_ptr<RenderList> list;
    std::shared_ptr<Layer> layer;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Prop> first, second;
    std::shared_ptr<TextBox> text;
    // Cases alter this directly, since the clear colour and drawable size count towards the
    // comparison just as the draw list does.
    FrameTarget target;
    FrameChange change;
};

TEST_F(FrameChangeTest, EveryChangeOfWhatIsDrawnAndOnlyThatRedrawsTheFrame) {
    struct Case {
        const char* what;
        std::function<void(FrameChangeTest&)> change;
        bool redraws;
    };
    // What counts is the drawn result, not that a setter was called: setting the same location, or
    // adding a layer with nothing in it, leaves the frame as it was.
    const Case cases[] = {
        {"nothing", [](FrameChangeTest&) {}, false},
        {"a location set to what it was", [](FrameChangeTest& t) { t.second->setLoc(30, 20); }, false},
        {"a prop moved", [](FrameChangeTest& t) { t.first->setLoc(0.25f, 0); }, true},
        {"a prop turned", [](FrameChangeTest& t) { t.first->setRot(0, 0, 10); }, true},
        {"a colour", [](FrameChangeTest& t) { t.second->setColor({1, 1, 1, 0.5f}); }, true},
        {"a prop hidden", [](FrameChangeTest& t) { t.second->setVisible(false); }, true},
        {"draw order", [](FrameChangeTest& t) { t.first->setPriority(5); }, true},
        {"a blend mode", [](FrameChangeTest& t) { t.first->setBlendMode(BlendMode::Add); }, true},
        {"a prop removed", [](FrameChangeTest& t) { t.layer->removeProp(t.second); }, true},
        {"a prop added", [](FrameChangeTest& t) { t.sprite(t.texture); }, true},
        {"pixels of a drawn texture", [](FrameChangeTest& t) { t.texture->touch(); }, true},
        {"a texture filter", [](FrameChangeTest& t) { t.texture->setFilter(Texture::Filter::Nearest); }, true},
        {"the same pixels in another texture",
         [](FrameChangeTest& t) {
             // Same rectangle and same bytes as before, so the texture's identity is the only
             // difference left to notice.
             auto deck = std::make_shared<Quad>();
             deck->setTexture(grey());
             deck->setRect({-10, -10, 10, 10});
             t.first->setDeck(deck);
         },
         true},
        {"a text", [](FrameChangeTest& t) { t.text->setString("Score 20"); }, true},
        {"the layer's viewport", [](FrameChangeTest& t) { t.layer->setViewport({0, 0, 200, 150, 400, -300, 0, 0}); },
         true},
        {"a layer added to the render list", [](FrameChangeTest& t) { t.list->add(std::make_shared<Layer>()); },
         false},
        {"the render list emptied", [](FrameChangeTest& t) { t.list->entries.clear(); }, true},
        {"the clear colour", [](FrameChangeTest& t) { t.target.clear = {0, 0, 1, 1}; }, true},
        {"the drawable", [](FrameChangeTest& t) { t.target.drawableW = 400; }, true},
        {"the record invalidated", [](FrameChangeTest& t) { t.change.invalidate(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from the same scene and an empty record, so no change leaks into the
        // next case.
        build();
        EXPECT_TRUE(frameChanged());  // nothing shown yet
        EXPECT_FALSE(frameChanged());
        c.change(*this);
        EXPECT_EQ(frameChanged(), c.redraws);
        // A change is reported once: the comparison before this one has already taken it into the
        // record.
        EXPECT_FALSE(frameChanged());
    }
}

// Whether one of the areas holds a world rectangle: (0, 0) is the centre of the 200 by 150 window.
bool holds(const std::vector<ScissorBox>& areas, const Rect& r) {
    // One area must hold the whole rectangle; one split between two areas does not count. The
    // rectangle from -10 to 10 both ways becomes window columns 90 to 110 and rows 65 to 85.
    for (const ScissorBox& a : areas)
        if (a.x <= r.x0 + 100 && a.y <= r.y0 + 75 && a.x + a.w >= r.x1 + 100 && a.y + a.h >= r.y1 + 75) return true;
    return false;
}

TEST_F(FrameChangeTest, AChangeInPartTellsTheAreasThatHoldItsOldAndNewPixels) {
    struct Case {
        const char* what;
        std::function<void(FrameChangeTest&)> change;
        FrameDamage::Kind kind;
        std::vector<Rect> held;  // world rectangles the areas hold
        // Places that lie close together are expected to come as one area, so this can be less
        // than the number of rectangles held.
        std::size_t areas = 0;
        int most = 0;  // pixels they cover at most
    };
    // The moved prop's old and new places together span x -10 to 22.5 and y -14 to 10, that is
    // 32.5 by 24, and 36 * 28 leaves room for rounding outwards. With two props apart, the old
    // places merge into 50 by 40 and each new place stands alone, giving three areas. Scaled by 7
    // the sprite covers 140 * 140 = 19600 of 30000 pixels, more than half, so the whole frame is
    // drawn.
    const Case cases[] = {
        {"a prop moved", [](FrameChangeTest& t) { t.first->setLoc(12.5f, -4); }, FrameDamage::Area,
         {{-10, -10, 10, 10}, {2.5f, -14, 22.5f, 6}}, 1, 36 * 28},
        {"a colour", [](FrameChangeTest& t) { t.second->setColor({1, 1, 1, 0.5f}); }, FrameDamage::Area,
         {{20, 10, 40, 30}}, 1, 24 * 24},
        {"two props apart", [](FrameChangeTest& t) { t.first->setLoc(-70, -50), t.second->setLoc(70, 50); },
         FrameDamage::Area, {{-80, -60, -60, -40}, {60, 40, 80, 60}, {-10, -10, 10, 10}, {20, 10, 40, 30}}, 3,
         2 * (22 * 22) + 52 * 42},
        // The batch it was drawn in has fewer quads: every quad of it counts (the two lie close).
        {"a prop hidden", [](FrameChangeTest& t) { t.second->setVisible(false); }, FrameDamage::Area,
         {{20, 10, 40, 30}, {-10, -10, 10, 10}}, 1, 52 * 42},
        {"a prop scaled past half the window", [](FrameChangeTest& t) { t.first->setScl(7, 7); }, FrameDamage::Whole},
        {"draw order", [](FrameChangeTest& t) { t.first->setPriority(5); }, FrameDamage::Whole},
        {"pixels of a drawn texture", [](FrameChangeTest& t) { t.texture->touch(); }, FrameDamage::Whole},
        {"the drawable", [](FrameChangeTest& t) { t.target.drawableW = 400; }, FrameDamage::Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        // Records the unchanged scene; its answer is of no interest.
        damage();
        c.change(*this);
        const FrameDamage d = damage();
        ASSERT_EQ(d.kind, c.kind);
        // The cases drawn whole list no rectangles, count or limit to check.
        if (c.kind != FrameDamage::Area) continue;
        EXPECT_EQ(d.areas.size(), c.areas);
        for (const Rect& r : c.held) EXPECT_TRUE(holds(d.areas, r)) << r.x0 << ", " << r.y0;
        int pixels = 0;
        // Overlapping areas count twice here, so needless overlap uses up the limit as well.
        for (const ScissorBox& a : d.areas) pixels += a.w * a.h;
        // Areas that are too large would still pass the check of held rectangles; this limit is
        // what catches them.
        EXPECT_LE(pixels, c.most) << "no more than the places and a pixel or two round them";
    }
}

}  // namespace
}  // namespace engine
