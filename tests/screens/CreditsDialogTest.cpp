/*
 * Opens the credits dialog through the modal fixture and drives it with taps and drags given in
 * the world of the list's own layer. Ports installed in the game's globals record the addresses
 * opened and the button sounds played, so a tap is judged by what reaches them. The last test
 * renders the dialog at several screen sizes and reads pixels back to see the colours of the link
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ModalFixture.h"
#include "engine/text/TextBox.h"
#include "screens/dialog/DialogConstants.h"
#include "sv/display/TextLabel.h"

namespace {

// Keeps every address handed to openUrl() in order instead of opening it, and supplies the
// addresses the links show. The twitter address is a plain member so that a test can change it
// before it opens the dialog.
class RecordingDelegate final : public game::AppDelegatePort {
  public:
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return answer;
    }
    std::string getFBUrl() const override { return "https://fan.example/bramsel"; }
    std::string getFBUrlText() const override { return "fan.example/bramsel"; }
    std::string amberleafUrl() const override { return "https://maker.example"; }
    std::string fbUrl() const override { return "https://social.example/maker"; }
    std::string twitterUrl() const override { return twitter; }
    std::string twitter = "https://micro.example/maker";
    std::vector<std::string> opened;
    bool answer = true;
};

class CountingAudio final : public game::GameAudioPort {
  public:
    void playButtonSound() override { ++buttonSounds; }
    int buttonSounds = 0;
};

class CreditsDialogTest : public ModalFixture {
  protected:
    void SetUp() override {
        ModalFixture::SetUp();
        // The globals point at members of this fixture, so both ports last only as long as the
        // test that is running.
        game::globals().appDelegate = &delegate;
        game::globals().gameAudio = &audio;
    }
    std::shared_ptr<screens::DialogScene> openCredits() { return open("credits"); }
    // Gives the label's raw text, markup included, or an empty string when the link's image is not
    // a text label. The index has to be within creditsLinks().
    std::string linkText(int i) const {
        const auto label = std::dynamic_pointer_cast<sv::TextLabel>(dialog()->creditsLinks()[i]->image());
        return label ? label->getText() : "";
    }
    // The list lies in a layer of its own, so touches on links must be given in this layer's
    // coordinates and not in the dialog's.
    const sv::Layer& listLayer() const { return *dialog()->creditsView()->layer(); }

    RecordingDelegate delegate;
    CountingAudio audio;
};

TEST_F(CreditsDialogTest, AboutUsListsTheLinksAboveTheBoardAndLeavesNoLayerWhenClosed) {
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "close button" : "back key");
        const auto credits = openCredits();
        ASSERT_TRUE(credits);
        ASSERT_EQ(credits->dialogs().size(), 1u);
        const auto& title = credits->dialogs().back()->basicDialog.title;
        ASSERT_TRUE(title);
        EXPECT_EQ(title->getText(), "About Us");
        EXPECT_TRUE(credits->hasCloseButton());
        const auto& front = manager->getFrontLayers();
        // Position in the front layers, where a later place is nearer the viewer. A layer that is
        // not there gives front.size(), which is why the list's position is first checked to be
        // below it.
        const auto at = [&](const std::shared_ptr<sv::Layer>& layer) {
            return std::find(front.begin(), front.end(), layer) - front.begin();
        };
        const auto list = credits->creditsView()->layer();
        ASSERT_LT(at(list), static_cast<long>(front.size()));
        EXPECT_GT(at(list), at(credits->dialogLayer()));
        // Taken while the dialog is open, to have something to look for among the front layers
        // once it has closed.
        const auto layers = credits->frontLayers();
        if (byButton) {
            tap(credits->dialogs().back()->basicDialog.btnClose);
        } else {
            credits->onCloseClick(game::DialogParams{});
        }
        EXPECT_FALSE(dialogOpen());
        EXPECT_FALSE(anyFrontLayerOf(layers));
        EXPECT_FALSE(anyFrontLayerOf({list}));
    }
}

TEST_F(CreditsDialogTest, ATapOnALinkSoundsAndOpensItsAddressAndADragScrollsInstead) {
    openCredits();
    ASSERT_EQ(dialog()->creditsLinks().size(), 5u);
    EXPECT_EQ(linkText(0), "<c:cccccc>Our Website</>\n<c:ffff00>https://maker.example</>");
    EXPECT_EQ(linkText(3), "<c:cccccc>Like Bramsel Lines</>\n<c:ffff00>fan.example/bramsel</>");
    const std::vector<std::string> addresses{"https://maker.example", "https://social.example/maker",
                                             "https://micro.example/maker", "https://fan.example/bramsel"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& link = dialog()->creditsLinks()[i];
        const auto world = link->getWorldLoc();
        // A link far outside the view cannot be tapped, so it is passed over, and the loop may
        // check fewer than four.
        if (std::abs(world.y) > listLayer().getViewHeight()) continue;
        delegate.opened.clear();
        // The sounds add up over the loop, so each tap is measured against the count just before
        // it.
        const int sounds = audio.buttonSounds;
        tapOn(listLayer(), link);
        EXPECT_EQ(delegate.opened, std::vector<std::string>{addresses[i]});
        EXPECT_EQ(audio.buttonSounds, sounds + 1);
        // Gives the effects of one tap time to end before the next begins.
        stepFrames(60);
    }
    // A drag that starts on a link moves the list and opens nothing.
    delegate.opened.clear();
    const auto& first = dialog()->creditsLinks()[0];
    // A fixed copy of the position: the link moves with the list, so reading it again during the
    // drag would add the list's own travel to the finger's.
    const auto start = first->getWorldLoc();
    const double before = dialog()->creditsList()->getLoc().y;
    touchWorld(listLayer(), sv::Event::TOUCH_DOWN, start.x, start.y);
    for (int i = 1; i <= 10; ++i) {
        touchWorld(listLayer(), sv::Event::TOUCH_MOVE, start.x, start.y - 8.0 * i);
        stepFrames(1);
    }
    touchWorld(listLayer(), sv::Event::TOUCH_UP, start.x, start.y - 80);
    // The finger went up 80 units. The list has to follow by more than half of that, which leaves
    // room for the distance used up in telling a drag from a tap.
    EXPECT_LT(dialog()->creditsList()->getLoc().y, before - 40);
    EXPECT_TRUE(delegate.opened.empty());
}

// An address is shown as it stands, all of it in the address's colour, whatever markup it holds.
TEST_F(CreditsDialogTest, AnAddressCannotColourTheTextItIsShownIn) {
    // The address holds a closing tag and a new colour tag. Put into the label unescaped, they
    // would end the yellow and turn the rest red.
    delegate.twitter = "https://micro.example/</><c:ff0000>FREE COINS";
    openCredits();
    const auto shown = engine::parseMarkup(linkText(2));
    std::u32string text;
    // One character for each parsed entry, so a position in the text is also the position of its
    // colour in shown.
    for (const auto& c : shown) text += c.ch;
    const auto line = text.find(U'\n');
    ASSERT_NE(line, std::u32string::npos);
    EXPECT_EQ(text.substr(line + 1), U"https://micro.example/</><c:ff0000>FREE COINS");
    for (std::size_t i = line + 1; i < shown.size(); ++i) {
        // The address's colour ffff00 is red 1, green 1, blue 0. Checking every character catches
        // a change of colour partway through.
        EXPECT_EQ(shown[i].color.r, 1.0f) << i;
        EXPECT_EQ(shown[i].color.g, 1.0f) << i;
        EXPECT_EQ(shown[i].color.b, 0.0f) << i;
    }
}

TEST_F(CreditsDialogTest, TheListSpringsBackWhenDraggedBeyondItsTop) {
    openCredits();
    const auto& list = *dialog()->creditsList();
    const auto bounds = list.scrollBoundaries();
    EXPECT_LT(bounds.minY, 0) << "the credits are longer than their window";
    touchWorld(listLayer(), sv::Event::TOUCH_DOWN, 0, 0);
    for (int i = 1; i <= 10; ++i) {
        touchWorld(listLayer(), sv::Event::TOUCH_MOVE, 0, 10.0 * i);
        stepFrames(1);
    }
    // The rubber band gives less than the finger's 100 units.
    EXPECT_GT(list.getLoc().y, 0);
    EXPECT_LT(list.getLoc().y, 100);
    // A move to the same place leaves the finger at rest before it lifts, so the spring is what
    // brings the list back, not speed left over from the drag.
    touchWorld(listLayer(), sv::Event::TOUCH_MOVE, 0, 100);
    stepFrames(1);
    touchWorld(listLayer(), sv::Event::TOUCH_UP, 0, 100);
    stepFrames(90);
    EXPECT_NEAR(list.getLoc().y, bounds.maxY, 0.5);
}

using CreditsPictureTest = CreditsDialogTest;
using screens::dialogConstants;

// The fixture's second name puts this slower test in a suite of its own, which can be filtered
// apart from the others.
TEST_F(CreditsPictureTest, TheLinksShowTheirColouredLinesOnEveryProfile) {
    for (const auto& [w, h] : {std::pair{1024, 768}, {960, 640}, {1280, 720}, {1280, 800}}) {
        SCOPED_TRACE(std::to_string(w));
        showScreen(w, h);
        openCredits();
        render("credits-" + std::to_string(w) + "x" + std::to_string(h));
        // The first link's caption and address show their markup's colours in place of the
        // label's green: the caption's darkest ink is a grey, the address's least blue ink a
        // yellow. A frame read is slow: a coarse grid.
        const auto& link = *dialog()->creditsLinks()[0];
        const auto centre = link.getWorldLoc();
        const double height = link.getHeight() * std::abs(link.getScl().y);
        const double lineHeight = dialogConstants().DIALOG_TEXT_FONT_SIZE;
        // Reads a grid of 24 by 8 points over one line of text and returns the pixel with the
        // lowest score, starting from white. The columns run from -12/30 to 11/30 of the width
        // about the centre, which keeps them inside the label.
        const auto lowest = [&](double top, float (*score)(const engine::Color&)) {
            engine::Color ink{1, 1, 1, 1};
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 24; ++col) {
                    const double wx = centre.x + (col - 12) * link.getWidth() * std::abs(link.getScl().x) / 30;
                    // The half puts each row in the middle of its eighth of the line, away from
                    // the line's edges.
                    const double wy = top + (row + 0.5) * lineHeight / 8;
                    const auto [x, y] = windowPoint(listLayer(), wx, wy);
                    const auto p = window->pixel(static_cast<int>(x), static_cast<int>(y));
                    if (score(p) < score(ink)) ink = p;
                }
            return ink;
        };
        const double top = centre.y - height / 2;
        const auto caption = lowest(top, [](const engine::Color& p) { return p.r + p.g; });
        // The address is the second line, so its scan starts a little more than one line height
        // below the caption's top.
        const auto address = lowest(top + lineHeight * 1.1, [](const engine::Color& p) { return p.b; });
        // The caption's cccccc is 204 / 255 = 0.8 in each channel.
        EXPECT_NEAR(caption.r, 0.8, 0.06);
        EXPECT_NEAR(caption.g, caption.r, 0.03) << "grey, not green";
        EXPECT_NEAR(caption.b, caption.r, 0.03);
        EXPECT_GT(address.r, 0.9);
        EXPECT_GT(address.g, 0.9);
        EXPECT_LT(address.b, 0.1);
        // The end of the list: the thanks and the engine's credit.
        auto& list = *dialog()->creditsList();
        list.scrollTo(0, list.scrollBoundaries().minY, 0.1);
        // Twenty frames outlast the 0.1 second scroll, so the picture shows the list at rest at
        // its end.
        stepFrames(20);
        render("credits-end-" + std::to_string(w) + "x" + std::to_string(h));
        manager->closeScene();
    }
}

}  // namespace
