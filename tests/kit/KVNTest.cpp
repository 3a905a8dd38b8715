/*
 * Checks how device facts turn into the display set-up of kit::KVN and how its platform tests
 * answer. A test injects a brand, a size and a maker, calls KVN::init where it needs the fixed
 * profile, and then reads the results back from KVN, the kit globals and the defaults that Sprite,
 * Layer and Scroller hold. Because those results live in static state shared by the whole process,
 * the facts must be injected before init runs. The desktop window choice is tested apart from that
 * state, since it works on the display area it is given. Tables of cases drive most of it, one row
 * per device.
 */
#include "kit/KVN.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Device.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/gui/Scroller.h"
#include "sv/util/Logger.h"

namespace {

using kit::KVN;

// Injects device facts for one test and captures the log; both are put back afterwards.
class DeviceFixture : public ::testing::Test {
protected:
    // Takes the brand first, while DeviceFacts starts with the width. It does not run KVN::init,
    // so a test that reads the profile must call that itself afterwards.
    void inject(std::string brand, int width, int height, std::string maker = "") {
        engine::injectDeviceFacts(engine::DeviceFacts{width, height, std::move(brand), std::move(maker)});
    }
    // The old target has to be saved before the capture replaces it. The lambda holds this
    // fixture's address, so it must not stay installed once the fixture is gone.
    void SetUp() override {
        savedTarget_ = sv::Logger::logTarget();
        sv::Logger::logTarget() = [this](const std::vector<std::string>& args) { lines_.push_back(args); };
    }
    // The empty optional withdraws the injected facts, so the next test does not start with this
    // one's device. Restoring the target also drops the lambda that points into this object.
    void TearDown() override {
        engine::injectDeviceFacts(std::nullopt);
        sv::Logger::logTarget() = savedTarget_;
    }
    // Looks at the first argument of each captured log call, which must be exactly "[warn]". Calls
    // without arguments are skipped before that element is read.
    bool warned() const {
        for (const auto& l : lines_)
            if (!l.empty() && l[0] == "[warn]") return true;
        return false;
    }
    // One entry per log call, holding its arguments. GoogleTest builds a new fixture for each
    // test, so it starts empty and warned() sees this test's calls alone.
    std::vector<std::vector<std::string>> lines_;

private:
    sv::Logger::Target savedTarget_;
};

// One device and all that init must derive from it. The screen is the reported size turned to
// landscape, scale is view divided by screen, and world is view times globalScale. For 1334 by 750
// the view is 1136 by 640, so scaleX is 1136 / 1334 and the world is 1136 * 0.5 = 568 wide. A new
// row must keep these relations.
struct ProfileCase {
    const char* brand;
    int reportedWidth, reportedHeight;
    int screenWidth, screenHeight;
    int viewWidth, viewHeight;
    double scaleX, scaleY;
    double worldWidth, worldHeight;
    float globalScale;
    const char* assetSuffix;
    const char* bgSuffix;
    const char* atlasSuffix;
    double atlasScale;
    // Compared as text with the names in the test's own table, so it has to match one of them
    // exactly; a misspelt name would fail as if no profile held.
    const char* profile;  // the one profile test that holds, "" for none
    bool iPhoneRetina, iPadRetina, twoX, fourX;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProfileCase. Failures then name the device instead of dumping the struct's bytes.
void PrintTo(const ProfileCase& c, std::ostream* os) {
    *os << c.brand << " " << c.reportedWidth << "x" << c.reportedHeight;
}

// clang-format off
const ProfileCase kProfileCases[] = {
    // brand      reported     screen       view         scale            world        gs    asset  bg             atlas  as    profile
    {"Desktop", 1024, 768,   1024, 768,   1024, 768,   1, 1,             1024, 768,   1,    "@2x", "-1024x768",  "@2x", 1,    "4_3_768",    false, false, true,  false},
    {"iOS",     2048, 1536,  2048, 1536,  2048, 1536,  1, 1,             1024, 768,   0.5f, "@4x", "-2048x1536", "@4x", 1,    "4_3_1536",   false, true,  false, true},
    {"iOS",     960, 640,    960, 640,    960, 640,    1, 1,             480, 320,    0.5f, "@2x", "-960x640",   "@2x", 1,    "3_2_640",    true,  false, true,  false},
    {"iOS",     1136, 640,   1136, 640,   1136, 640,   1, 1,             568, 320,    0.5f, "@2x", "-1136x640",  "@2x", 1,    "16_9_640",   true,  false, true,  false},
    {"Desktop", 1280, 720,   1280, 720,   1280, 720,   1, 1,             1280, 720,   1,    "@2x", "-1280x800",  "@2x", 1,    "16_9_720",   false, false, true,  false},
    {"Desktop", 1280, 800,   1280, 800,   1280, 800,   1, 1,             1280, 800,   1,    "@2x", "-1280x800",  "@2x", 1,    "16_10_800",  false, false, true,  false},
    {"Desktop", 2560, 1440,  2560, 1440,  2560, 1440,  1, 1,             1280, 720,   0.5f, "@4x", "-2560x1600", "@4x", 1,    "16_9_1440",  false, false, false, true},
    {"Desktop", 2560, 1600,  2560, 1600,  2560, 1600,  1, 1,             1280, 800,   0.5f, "@4x", "-2560x1600", "@4x", 1,    "16_10_1600", false, false, false, true},
    // 480 by 320 keeps "@1x" for its backgrounds and effects; its atlases are "@2x" drawn at half size.
    {"iOS",     480, 320,    480, 320,    480, 320,    1, 1,             480, 320,    1,    "@1x", "-480x320",   "@2x", 0.5,  "3_2_320",    false, false, false, false},
    // iOS and the desktop map 750 and 1080 lines onto the retina views.
    {"iOS",     1334, 750,   1334, 750,   1136, 640,   1136.0 / 1334, 640.0 / 750, 568, 320, 0.5f, "@2x", "-1136x640", "@2x", 1, "16_9_640", true, false, true, false},
    {"iOS",     1080, 1920,  1920, 1080,  2560, 1440,  2560.0 / 1920, 1440.0 / 1080, 1280, 720, 0.5f, "@4x", "-2560x1600", "@4x", 1, "16_9_1440", false, false, false, true},
    {"Desktop", 1920, 1080,  1920, 1080,  2560, 1440,  2560.0 / 1920, 1440.0 / 1080, 1280, 720, 0.5f, "@4x", "-2560x1600", "@4x", 1, "16_9_1440", false, false, false, true},
    {"iOS",     768, 1024,   1024, 768,   1024, 768,   1, 1,             1024, 768,   1,    "@2x", "-1024x768",  "@2x", 1,    "4_3_768",    false, false, true,  false},
    // Android always gets one of six views.
    {"Android", 1920, 1080,  1920, 1080,  2560, 1440,  2560.0 / 1920, 1440.0 / 1080, 1280, 720, 0.5f, "@4x", "-2560x1600", "@4x", 1, "16_9_1440", false, false, false, true},
    {"Android", 1080, 1920,  1920, 1080,  2560, 1440,  2560.0 / 1920, 1440.0 / 1080, 1280, 720, 0.5f, "@4x", "-2560x1600", "@4x", 1, "16_9_1440", false, false, false, true},
    {"Android", 1024, 600,   1024, 600,   1280, 720,   1.25, 1.2,        1280, 720,   1,    "@2x", "-1280x800",  "@2x", 1,    "16_9_720",   false, false, true,  false},
    {"Android", 1280, 960,   1280, 960,   2048, 1536,  1.6, 1.6,         1024, 768,   0.5f, "@4x", "-2048x1536", "@4x", 1,    "4_3_1536",   false, true,  false, true},
    {"Android", 800, 480,    800, 480,    1280, 800,   1.6, 800.0 / 480, 1280, 800,   1,    "@2x", "-1280x800",  "@2x", 1,    "16_10_800",  false, false, true,  false},
    {"Android", 1920, 1200,  1920, 1200,  2560, 1600,  2560.0 / 1920, 1600.0 / 1200, 1280, 800, 0.5f, "@4x", "-2560x1600", "@4x", 1, "16_10_1600", false, false, false, true},
    {"Android", 1024, 768,   1024, 768,   1024, 768,   1, 1,             1024, 768,   1,    "@2x", "-1024x768",  "@2x", 1,    "4_3_768",    false, false, true,  false},
    {"Android", 480, 320,    480, 320,    1280, 800,   1280.0 / 480, 2.5, 1280, 800,  1,    "@2x", "-1280x800",  "@2x", 1,    "16_10_800",  false, false, true,  false},
    // No resolution is a 1024 by 768 screen.
    {"Desktop", 0, 0,        1024, 768,   1024, 768,   1, 1,             1024, 768,   1,    "@2x", "-1024x768",  "@2x", 1,    "4_3_768",    false, false, true,  false},
    {"Android", 0, 0,        1024, 768,   1024, 768,   1, 1,             1024, 768,   1,    "@2x", "-1024x768",  "@2x", 1,    "4_3_768",    false, false, true,  false},
    // A size of no profile: its own world at scale 1; atlases "@2x" at full size for its large layout.
    {"Desktop", 1600, 900,   1600, 900,   1600, 900,   1, 1,             1600, 900,   1,    "@1x", "-480x320",   "@2x", 1,    "",           false, false, false, false},
    {"iOS",     900, 1600,   1600, 900,   1600, 900,   1, 1,             1600, 900,   1,    "@1x", "-480x320",   "@2x", 1,    "",           false, false, false, false},
};
// clang-format on

class ProfileTest : public DeviceFixture, public ::testing::WithParamInterface<ProfileCase> {};

// Init must run after inject, because it reads the device once and fixes the profile from it.
TEST_P(ProfileTest, InitFixesViewScalesWorldAndSuffixes) {
    const ProfileCase& c = GetParam();
    inject(c.brand, c.reportedWidth, c.reportedHeight);
    KVN::init();

    EXPECT_TRUE(KVN::isInitialized());
    EXPECT_EQ(KVN::getScreenWidth(), c.screenWidth);
    EXPECT_EQ(KVN::getScreenHeight(), c.screenHeight);
    EXPECT_EQ(KVN::getViewWidth(), c.viewWidth);
    EXPECT_EQ(KVN::getViewHeight(), c.viewHeight);
    EXPECT_DOUBLE_EQ(KVN::getScaleX(), c.scaleX);
    EXPECT_DOUBLE_EQ(KVN::getScaleY(), c.scaleY);
    EXPECT_DOUBLE_EQ(KVN::getValueForViewportScaleX(), c.worldWidth);
    EXPECT_DOUBLE_EQ(KVN::getValueForViewportScaleY(), c.worldHeight);
    // Exact comparison of floats is fine here, since the two values used, 0.5 and 1, have exact
    // binary forms.
    EXPECT_EQ(kit::GLOBAL_SCALE_X, c.globalScale);
    EXPECT_EQ(kit::GLOBAL_SCALE_Y, c.globalScale);
    EXPECT_EQ(sv::Sprite::defaultScaleX(), c.globalScale);
    EXPECT_EQ(sv::Sprite::defaultScaleY(), c.globalScale);
    const sv::Layer::WorldSettings& world = sv::Layer::worldSettings();
    EXPECT_DOUBLE_EQ(world.width, c.worldWidth);
    EXPECT_DOUBLE_EQ(world.height, c.worldHeight);
    // The layer's own scale combines both factors. Android at 1280 by 960 gets 0.5 * 1.6 = 0.8,
    // while the desktop at 1024 by 768 gets 1 * 1 = 1.
    EXPECT_DOUBLE_EQ(world.customScaleX, c.globalScale * c.scaleX);
    EXPECT_DOUBLE_EQ(world.customScaleY, c.globalScale * c.scaleY);
    // The scroll bar's lengths are adjust(5), adjust(30) and adjust(5): halved on the iPhone views.
    const bool iPhoneView = c.iPhoneRetina || std::string(c.profile) == "3_2_320";
    const sv::ScrollBarMetrics& bar = sv::Scroller::scrollBarMetrics();
    EXPECT_DOUBLE_EQ(bar.viewScaleX, c.scaleX);
    EXPECT_DOUBLE_EQ(bar.viewScaleY, c.scaleY);
    EXPECT_DOUBLE_EQ(bar.thickness, iPhoneView ? 5 : 10);
    EXPECT_DOUBLE_EQ(bar.length, iPhoneView ? 30 : 60);
    EXPECT_DOUBLE_EQ(bar.margin, iPhoneView ? 5 : 10);
    // The smallest profile is tested first and gets 0.5, the "@2x" profiles get 0.7, and the rest
    // get 1. That rest holds the "@4x" profiles and also the sizes that match no profile.
    EXPECT_DOUBLE_EQ(bar.scaleX, std::string(c.profile) == "3_2_320" ? 0.5 : c.twoX ? 0.7 : 1);
    EXPECT_DOUBLE_EQ(bar.scaleY, 1);
    EXPECT_EQ(kit::ASSET_SUFFIX, c.assetSuffix);
    EXPECT_EQ(kit::BG_SUFFIX, c.bgSuffix);
    EXPECT_EQ(kit::ATLAS_SUFFIX, c.atlasSuffix);
    EXPECT_DOUBLE_EQ(KVN::getAtlasScale(), c.atlasScale);
    // A warning is expected exactly when the assets fall back to "@1x", which in the table means
    // 480 by 320 on iOS and the two 1600 by 900 rows. The comparison works both ways, so a stray
    // warning on another device fails too.
    EXPECT_EQ(warned(), kit::ASSET_SUFFIX == "@1x");

    // Pairs each profile name with its test function, so that one loop can call them all.
    const std::pair<const char*, bool (*)()> tests[] = {
        {"3_2_320", kit::isGfx_3_2_320},     {"3_2_640", kit::isGfx_3_2_640},     {"16_9_640", kit::isGfx_16_9_640},
        {"4_3_768", kit::isGfx_4_3_768},     {"4_3_1536", kit::isGfx_4_3_1536},   {"16_9_720", kit::isGfx_16_9_720},
        {"16_10_800", kit::isGfx_16_10_800}, {"16_9_1440", kit::isGfx_16_9_1440}, {"16_10_1600", kit::isGfx_16_10_1600},
    };
    // Checks the tests that must be false as well as the one that must be true, so two overlapping
    // profiles would show up. With an empty profile name no entry matches, and all of them must
    // return false.
    for (const auto& [name, test] : tests) EXPECT_EQ(test(), std::string(name) == c.profile) << name;
    EXPECT_EQ(kit::isGfxiPhoneRetina(), c.iPhoneRetina);
    EXPECT_EQ(kit::isGfxiPadRetina(), c.iPadRetina);
    EXPECT_EQ(kit::is2xGfx(), c.twoX);
    EXPECT_EQ(kit::is4xGfx(), c.fourX);
    EXPECT_EQ(kit::isHalfScaleGfx(), c.globalScale == 0.5f);
}

INSTANTIATE_TEST_SUITE_P(EveryProfile, ProfileTest, ::testing::ValuesIn(kProfileCases));

// The second inject comes without another init. View, profile and global scale must therefore
// still be those of the 960 by 640 device, although the facts now describe a desktop.
TEST_F(DeviceFixture, ProfileStaysFixedWhenTheDeviceChangesAfterInit) {
    inject("iOS", 960, 640);
    KVN::init();
    inject("Desktop", 1280, 800);
    EXPECT_EQ(KVN::getViewWidth(), 960);
    EXPECT_TRUE(kit::isGfx_3_2_640());
    EXPECT_EQ(kit::GLOBAL_SCALE_X, 0.5f);
    // The platform tests follow the device at every call.
    EXPECT_FALSE(KVN::isiOS());
}

// The frame takes its borders off the display before a profile is tried. With titleBar that is 2
// across and 31 down: 1282 by 1024 leaves 1280 by 993, where 1280 by 800 fits, but 1280 by 720
// leaves 1278 by 689, so the choice drops to 1136 by 640. Without a display the result is 1024 by
// 768, and when nothing fits it is the smallest profile, 480 by 320.
TEST(DesktopScreen, LargestProfileThatFitsTheDisplayWithTheWindowsFrame) {
    struct Case {
        std::optional<engine::DisplaySize> display;
        engine::WindowFrame frame;
        int width, height;
    };
    const engine::WindowFrame none{}, titleBar{1, 30, 1, 1};
    const Case cases[] = {
        {std::nullopt, none, 1024, 768},                          // headless
        {engine::DisplaySize{1280, 1024}, none, 1280, 800},
        {engine::DisplaySize{1282, 1024}, titleBar, 1280, 800},
        {engine::DisplaySize{1280, 720}, none, 1280, 720},
        {engine::DisplaySize{1280, 720}, titleBar, 1136, 640},     // neither 1280 by 720 nor 1024 by 768 fits
        {engine::DisplaySize{1280, 800}, titleBar, 1024, 768},     // the side borders leave 1278
        {engine::DisplaySize{1366, 768 - 32}, titleBar, 1136, 640},  // a laptop with a panel
        {engine::DisplaySize{960, 640}, none, 960, 640},
        {engine::DisplaySize{960, 640}, titleBar, 480, 320},
        {engine::DisplaySize{1024, 768}, titleBar, 960, 640},
        {engine::DisplaySize{1920, 1050}, none, 1280, 800},
        {engine::DisplaySize{1920, 1080}, titleBar, 1280, 800},
        {engine::DisplaySize{2560, 1440}, none, 2560, 1440},
        {engine::DisplaySize{2560, 1440}, titleBar, 1280, 800},
        {engine::DisplaySize{3840, 2160}, titleBar, 2560, 1600},
        {engine::DisplaySize{1100, 700}, none, 960, 640},
        {engine::DisplaySize{400, 300}, none, 480, 320},          // smaller than every profile
    };
    for (const Case& c : cases) {
        std::optional<engine::DesktopArea> desktop;
        // A case without a display leaves the optional empty, which is how chooseDesktopScreen is
        // told that there is no desktop.
        if (c.display) desktop = engine::DesktopArea{*c.display, c.frame};
        const engine::DisplaySize s = KVN::chooseDesktopScreen(desktop);
        // The frame's top is part of the text because several display sizes appear twice, with and
        // without a frame.
        const std::string what = c.display ? std::to_string(c.display->width) + "x" + std::to_string(c.display->height) +
                                                 " frame " + std::to_string(c.frame.top)
                                           : "headless";
        EXPECT_EQ(s.width, c.width) << what;
        EXPECT_EQ(s.height, c.height) << what;
    }
}

// Expected answers for one brand and maker. The two format strings carry their leading dot.
struct PlatformCase {
    const char* brand;
    const char* maker;
    bool iOS, android, mobile, chrome, amazon;
    const char* music;
    const char* sfx;
};

void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.brand << " " << c.maker; }

// Matching is by exact text: "android" with "amazon" in lower case counts as no known platform and
// gets the desktop's sound formats. The maker matters for isAmazonDevice alone; the two "Android"
// rows are otherwise equal.
const PlatformCase kPlatformCases[] = {
    {"Desktop", "", false, false, false, false, false, ".mp3", ".wav"},
    {"iOS", "Apple", true, false, true, false, false, ".mp3", ".wav"},
    {"Android", "Samsung", false, true, true, false, false, ".ogg", ".ogg"},
    {"Android", "Amazon", false, true, true, false, true, ".ogg", ".ogg"},
    {"Linux", "", false, false, false, true, false, ".mp3", ".wav"},
    {"android", "amazon", false, false, false, false, false, ".mp3", ".wav"},
};

class PlatformTest : public DeviceFixture, public ::testing::WithParamInterface<PlatformCase> {};

// No init is called here, because these questions are answered from the device facts at the time
// of the call. The size stays at 1024 by 768 throughout, so just brand and maker vary between the
// cases.
TEST_P(PlatformTest, BrandAndMakerDecideThePlatformTests) {
    const PlatformCase& c = GetParam();
    inject(c.brand, 1024, 768, c.maker);
    EXPECT_EQ(KVN::isiOS(), c.iOS);
    EXPECT_EQ(KVN::isAndroid(), c.android);
    EXPECT_EQ(KVN::isMobile(), c.mobile);
    EXPECT_EQ(KVN::isChrome(), c.chrome);
    EXPECT_EQ(KVN::isAmazonDevice(), c.amazon);
    EXPECT_FALSE(KVN::isSimulateAndroid());
    EXPECT_TRUE(KVN::isLandscape());
    EXPECT_EQ(KVN::getMusicFormat(), c.music);
    EXPECT_EQ(KVN::getSfxFormat(), c.sfx);
}

INSTANTIATE_TEST_SUITE_P(EveryBrand, PlatformTest, ::testing::ValuesIn(kPlatformCases));

}  // namespace
