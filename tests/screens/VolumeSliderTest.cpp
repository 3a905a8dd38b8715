/*
 * Tests the volume sliders from their arithmetic up to touches on a real dialog, and then the
 * layout tables that choose sizes by device profile. A knob position and a volume are two views of
 * one value: a touch moves the knob, the knob sets the volume in the settings and in the audio at
 * once, and closing the dialog saves the settings. On the 1024x768 profile the knob runs from -3
 * to 132 while a full volume spans 140 units, so dragging reaches at most 135/140.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogFixture.h"
#include "screens/ProfileLayout.h"
#include "screens/dialog/VolumeSlider.h"
#include "sv/display/Sprite.h"

namespace {

using screens::VolumeSlider;

class VolumeSliderTest : public DialogFixture {
  protected:
    // Searches the topmost dialog and returns null if it has no slider of that kind. Every opened
    // dialog has its own sliders, so look them up again after each opening.
    std::shared_ptr<VolumeSlider> slider(VolumeSlider::Kind kind) {
        const auto d = dialog();
        for (const auto& s : d->dialogs().back()->sliders)
            if (s->kind == kind) return s;
        return nullptr;
    }
};

// The smaller profile halves the span from 140 to 70 units, but the left end stays at -3 and the
// gap at the right stays 5. A volume of 0.8 gives -3 + 0.8 * 140 = 109 on the large one and -3 +
// 0.8 * 70 = 53 on the small one.
TEST_F(VolumeSliderTest, KnobEndsAndVolumesFollowTheProfileWhileTheEndMarginsStayWhole) {
    struct Case {
        int width, height;
        double left, right, rightVolume, knobAtDefault, labelSize, areaY;
    } cases[] = {
        {1024, 768, -3, 132, 135.0 / 140, 109, 24, 50},
        {960, 640, -3, 62, 65.0 / 70, 53, 12, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width));
        useDevice(c.width, c.height);
        for (const auto& g : {screens::musicSlider(), screens::soundSlider()}) {
            EXPECT_DOUBLE_EQ(g.left(), c.left);
            EXPECT_DOUBLE_EQ(g.right(), c.right);
            // Positions outside the track are held to its ends first, so 40 units too far gives
            // the same volume as the end itself.
            EXPECT_DOUBLE_EQ(g.volumeAt(c.left - 40), 0);
            EXPECT_DOUBLE_EQ(g.volumeAt(c.right + 40), c.rightVolume);
            EXPECT_DOUBLE_EQ(g.knobFor(0.8), c.knobAtDefault);
            // A volume of 1 would put the knob at 137, or 67 on the small profile, so it is held
            // to the right end.
            EXPECT_DOUBLE_EQ(g.knobFor(1), c.right);
            EXPECT_DOUBLE_EQ(g.knobFor(-1), c.left);
        }
        EXPECT_DOUBLE_EQ(screens::dialogConstants().DIALOG_TEXT_FONT_SIZE, c.labelSize);
        EXPECT_DOUBLE_EQ(screens::dialogConstants().DIALOG_SLIDER_SLIDE_AREA_Y, c.areaY);

        // Stored volumes place the knobs and stay as they are: 1 shows the right end.
        data->config().musicVolume = 0.8;
        // No knob position stands for 1, as the right end means 135/140. Opening and closing
        // without a touch must therefore not write the knob's value back.
        data->config().sfxVolume = 1;
        open("options");
        EXPECT_DOUBLE_EQ(slider(VolumeSlider::Kind::Music)->knob->getLoc().x, c.knobAtDefault);
        EXPECT_DOUBLE_EQ(slider(VolumeSlider::Kind::Sound)->knob->getLoc().x, c.right);
        EXPECT_EQ(slider(VolumeSlider::Kind::Music)->knob->getName(), "musicVolumeKnob");
        EXPECT_EQ(slider(VolumeSlider::Kind::Sound)->knob->getName(), "soundVolumeKnob");
        EXPECT_DOUBLE_EQ(data->config().sfxVolume, 1);
        manager->closeScene();
        EXPECT_DOUBLE_EQ(data->config().sfxVolume, 1);
        ASSERT_TRUE(data->loadConfig());
        EXPECT_DOUBLE_EQ(data->loadConfig()->sfxVolume, 1);
    }
}

// Settings read from an empty record show the same picture as a volume of 1; 132 is the right end
// at 1024x768.
TEST_F(VolumeSliderTest, SettingsWithoutVolumesShowBothKnobsAtTheRightEnd) {
    data->config() = game::gameConfigFromRecord(engine::Record{});
    open("pauseGame");
    for (const auto kind : {VolumeSlider::Kind::Music, VolumeSlider::Kind::Sound})
        EXPECT_DOUBLE_EQ(slider(kind)->knob->getLoc().x, 132);
}

// A tap on the bar moves the knob but starts no drag; only a touch that begins on the knob does.
// The volume is the distance from the left end over 140, so a knob at 30 gives (30 + 3) / 140.
// Height matters only for the band: y -20 still belongs to it, y 10 does not, and coming back
// after leaving does not resume the drag.
TEST_F(VolumeSliderTest, TouchesMoveTheKnobOnlyWithinItsBand) {
    // World units of the 1024x768 world; the music row lies at y -50, the knob starts at 109.
    struct Step {
        std::string_view type;
        double x, y;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        double knobX, volume;  // volume -1: unchanged (0.8)
    } cases[] = {
        {"a tap on the bar moves the knob there", {{"touchDown", 30, -50}, {"touchUp", 30, -50}}, 30, 33.0 / 140},
        {"the tap is held to the left end", {{"touchDown", -15, -52}, {"touchUp", -15, -52}}, -3, 0},
        {"dragging after a bar tap leaves the knob",
         {{"touchDown", 30, -50}, {"touchMove", 60, -50}, {"touchMove", 100, -50}, {"touchUp", 100, -50}},
         30,
         33.0 / 140},
        {"a drag from the knob follows the finger",
         {{"touchDown", 109, -50}, {"touchMove", 80, -60}, {"touchMove", 60, -20}, {"touchUp", 60, -20}},
         60,
         63.0 / 140},
        {"a drag past the right end stops there",
         {{"touchDown", 109, -50}, {"touchMove", 400, -50}, {"touchUp", 400, -50}},
         132,
         135.0 / 140},
        {"leaving the band ends the drag for good",
         {{"touchDown", 109, -50}, {"touchMove", 90, -50}, {"touchMove", 90, 10}, {"touchMove", 20, -50},
          {"touchUp", 20, -50}},
         90,
         93.0 / 140},
        {"a touch-up ends the drag", {{"touchDown", 109, -50}, {"touchUp", 109, -50}, {"touchMove", 20, -50}}, 109, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data->config().musicVolume = 0.8;
        data->config().sfxVolume = 0.8;
        // The audio starts from the same value as the settings, so the case without a change can
        // expect 0.8 from both.
        kit::KvnAudio::setMasterMusicVolume(0.8);
        open("options");
        // Counted after opening, so the later comparison shows that touches change the settings in
        // memory without writing the file.
        const int writes = files.configWrites;
        for (const auto& s : c.steps) touchAt(s.type, s.x, s.y);
        const auto music = slider(VolumeSlider::Kind::Music);
        EXPECT_DOUBLE_EQ(music->knob->getLoc().x, c.knobX);
        EXPECT_DOUBLE_EQ(music->knob->getLoc().y, -50);
        const double volume = c.volume < 0 ? 0.8 : c.volume;
        EXPECT_DOUBLE_EQ(data->config().musicVolume, volume);
        EXPECT_DOUBLE_EQ(kit::KvnAudio::masterMusicVolume(), volume);
        EXPECT_DOUBLE_EQ(data->config().sfxVolume, 0.8);
        // The music switch is separate from the volume and stays on even in the case that drags
        // the volume down to 0.
        EXPECT_TRUE(data->config().music);
        EXPECT_FALSE(music->dragging);
        EXPECT_EQ(files.configWrites, writes);
        manager->closeScene();
    }
}

// A tap at x 0 in the sound row gives (0 + 3) / 140 and leaves the music volume alone. Loading
// after the close shows that the value was saved.
TEST_F(VolumeSliderTest, TheSoundSliderStoresTheEffectsVolume) {
    data->config().sfxVolume = 0.8;
    open("options");
    touchAt("touchDown", 0, 20);
    touchAt("touchUp", 0, 20);
    EXPECT_DOUBLE_EQ(data->config().sfxVolume, 3.0 / 140);
    EXPECT_DOUBLE_EQ(kit::KvnAudio::masterSoundVolume(), 3.0 / 140);
    EXPECT_DOUBLE_EQ(data->config().musicVolume, 0.8);
    manager->closeScene();
    ASSERT_TRUE(data->loadConfig());
    EXPECT_DOUBLE_EQ(data->loadConfig()->sfxVolume, 3.0 / 140);
}

// Each group has a row for its smaller size and a step that changes it for the larger one:
// 2048x1536 starts from {1, 10, 10} and ends as {1, 20, 20}. The last function runs on top of the
// second group, so 1136x640 gets {2, 6, 6} with x turned into 9. An empty step leaves the row as
// it is.
TEST_F(VolumeSliderTest, LayoutTablesPickTheirProfileGroupsRow) {
    struct Row {
        int x = 0, top = 0, bottom = 0;
    };
    auto table = screens::ProfileLayout<Row>{
        {{1, 10, 10}, [](Row& r) { r.top = r.bottom = 20; }},
        {{2, 5, 5}, [](Row& r) { r.top = r.bottom = 6; }},
        {{3, 10, 10}, [](Row& r) { r.top = 30; }},
        {{4, 10, 10}, {}},
        [](Row& r) { r.x = 9; },
    };
    struct Case {
        int width, height;
        std::optional<Row> row;
    } cases[] = {
        {1024, 768, Row{1, 10, 10}},  {2048, 1536, Row{1, 20, 20}}, {480, 320, Row{2, 5, 5}},
        {960, 640, Row{2, 6, 6}},     {1136, 640, Row{9, 6, 6}},    {1280, 720, Row{3, 10, 10}},
        {2560, 1440, Row{3, 30, 10}}, {1280, 800, Row{4, 10, 10}},  {2560, 1600, Row{4, 10, 10}},
        {1000, 700, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        useDevice(c.width, c.height);
        // The table is built once, and the profile is looked up at each pick, so the same table
        // follows a change of device.
        const auto row = table.pick();
        ASSERT_EQ(row.has_value(), c.row.has_value());
        // A size that belongs to no profile, such as 1000x700, has no row and nothing more to
        // compare.
        if (!row) continue;
        EXPECT_EQ(row->x, c.row->x);
        EXPECT_EQ(row->top, c.row->top);
        EXPECT_EQ(row->bottom, c.row->bottom);
    }
    useDevice(1280, 800);
    // In this form 1280x800 has no row of its own and takes the one for 1024x768.
    const auto shared = screens::ProfileLayout<Row>::sharingFourThree({{1, 10, 10}, {}}, {{2, 5, 5}, {}});
    EXPECT_EQ(shared.pick()->x, 1);
}

}  // namespace
