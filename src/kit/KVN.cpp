/*
 * Picks a view size for the device's screen, looks up the profile for that view, and publishes the
 * suffixes, sprite scale and world size that follow from it. KVN::init does this in one pass,
 * stores the result in a single shared state and then passes it on to the framework's sprites,
 * layers and scroll bars. The size getters and the isGfx tests only read that state, so they give
 * zeros and false until init has run. The brand tests and chooseDesktopScreen do not depend on it.
 */
#include "kit/KVN.h"

#include <array>

#include "engine/platform/Device.h"
#include "kit/Utils.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/gui/Scroller.h"
#include "sv/util/Logger.h"

namespace kit {

// The three suffixes are empty until KVN::init fills them.
std::string ASSET_SUFFIX;
std::string ATLAS_SUFFIX;
std::string BG_SUFFIX;
float GLOBAL_SCALE_X = 1;
float GLOBAL_SCALE_Y = 1;

namespace {

struct Size {
    int width, height;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Profile {
    Size view;
    const char* assetSuffix;
    const char* bgSuffix;
    // Sprites are drawn at 0.5, so the world is half the view each way: a 2048x1536 view gives a
    // 1024x768 world.
    bool halfScale;
    // The length factor of the layout (what iPhoneAdjust applies).
    double layoutFactor;
};

// In the order the suffixes are looked up; the first row whose view matches decides.
constexpr std::array<Profile, 9> kProfiles{{
    {{1024, 768}, "@2x", "-1024x768", false, 1.0},
    {{2048, 1536}, "@4x", "-2048x1536", true, 1.0},
    {{960, 640}, "@2x", "-960x640", true, 0.5},
    {{1136, 640}, "@2x", "-1136x640", true, 0.5},
    {{2560, 1440}, "@4x", "-2560x1600", true, 1.0},
    {{1280, 720}, "@2x", "-1280x800", false, 1.0},
    {{2560, 1600}, "@4x", "-2560x1600", true, 1.0},
    {{1280, 800}, "@2x", "-1280x800", false, 1.0},
    {{480, 320}, "@1x", "-480x320", false, 0.5},
}};
// Used for a view that matches no row, such as a 1366x768 desktop screen. It shares its suffixes
// with the 480x320 row but keeps a layout factor of 1.0, so the atlas scale is 1.0 there and not
// 0.5.
constexpr Profile kNoProfile{{0, 0}, "@1x", "-480x320", false, 1.0};
constexpr const char* kAtlasFallbackSuffix = "@2x";

struct State {
    bool initialized = false;
    Size screen{0, 0};
    Size view{0, 0};
    // View pixels per screen pixel, for each axis: a 1920x1080 screen with a 2560x1440 view gives
    // 1.333 for both.
    double scaleX = 0, scaleY = 0;
    double worldWidth = 0, worldHeight = 0;
    double atlasScale = 0;
};

State& state() {
    static State s;
    return s;
}

const Profile& profileOf(Size view) {
    for (const Profile& p : kProfiles)
        if (p.view == view) return p;
    return kNoProfile;
}

// The result is landscape with both sides above 0, which the divisions in androidView and init
// rely on. Each missing side is replaced separately before the swap, so a device that reports
// neither becomes 1024x768.
Size screenOf(const engine::DeviceFacts& facts) {
    Size s{facts.screenWidth > 0 ? facts.screenWidth : 768, facts.screenHeight > 0 ? facts.screenHeight : 1024};
    if (s.width < s.height) std::swap(s.width, s.height);
    return s;
}

// The aspect ratio picks the shape and the pixel count picks the small or large view of that
// shape. A 1920x1080 screen has ratio 1.78 and is large, giving 2560x1440; a 1280x800 one has
// ratio 1.6 and is small, giving 1280x800. The result is always a row of kProfiles.
Size androidView(Size screen) {
    const bool large = screen.width >= 1920 || screen.height > 900;
    const double r = static_cast<double>(screen.width) / static_cast<double>(screen.height);
    if (r >= 1.7) return large ? Size{2560, 1440} : Size{1280, 720};
    if (r < 1.5) return large ? Size{2048, 1536} : Size{1024, 768};
    return large ? Size{2560, 1600} : Size{1280, 800};
}

// Two screen sizes are mapped to a profile of nearly the same shape: 1334x750 becomes 1136x640, a
// scale of about 0.85. Any other screen is its own view, whether or not kProfiles has a row for
// it.
Size desktopOrIosView(Size screen) {
    if (screen.width == 750 || screen.height == 750) return {1136, 640};
    if (screen.width == 1080 || screen.height == 1080) return {2560, 1440};
    return screen;
}

// Compares the chosen view, not the physical screen, so a 1334x750 phone outside Android counts as
// 1136x640.
bool viewIs(int width, int height) { return state().initialized && state().view == Size{width, height}; }

// The framework sits below the kit and cannot ask it: what its sprites, layers and scroll bars
// read from the profile is handed to it here, once the profile is fixed.
void handProfileToFramework() {
    const State& s = state();
    sv::Sprite::setDefaultScale(GLOBAL_SCALE_X, GLOBAL_SCALE_Y);
    // The layer scale joins both steps, sprite scale and view scale: 0.5 * 1.333 = 0.667 for a
    // 2560x1440 view on a 1920x1080 screen.
    sv::Layer::setWorldSettings({s.worldWidth, s.worldHeight, GLOBAL_SCALE_X * s.scaleX, GLOBAL_SCALE_Y * s.scaleY});
    sv::ScrollBarMetrics bar;
    bar.viewScaleX = s.scaleX;
    bar.viewScaleY = s.scaleY;
    bar.thickness = adjust(5);
    bar.length = adjust(30);
    bar.margin = adjust(5);
    // The 480x320 test and is2xGfx exclude each other; 4x views and views without a profile row
    // take 1.0.
    bar.scaleX = (isGfx_3_2_320() ? 0.5 : is2xGfx() ? 0.7 : 1.0) * GFX_SCALE_X;
    bar.scaleY = GFX_SCALE_Y;
    sv::Scroller::setScrollBarMetrics(bar);
}

}  // namespace

void KVN::init() {
    State& s = state();
    s.screen = screenOf(engine::deviceFacts());
    s.view = isAndroid() ? androidView(s.screen) : desktopOrIosView(s.screen);
    s.scaleX = static_cast<double>(s.view.width) / static_cast<double>(s.screen.width);
    s.scaleY = static_cast<double>(s.view.height) / static_cast<double>(s.screen.height);

    const Profile& p = profileOf(s.view);
    const float spriteScale = p.halfScale ? 0.5f : 1.0f;
    GLOBAL_SCALE_X = spriteScale;
    GLOBAL_SCALE_Y = spriteScale;
    s.worldWidth = s.view.width * static_cast<double>(spriteScale);
    s.worldHeight = s.view.height * static_cast<double>(spriteScale);
    ASSET_SUFFIX = p.assetSuffix;
    BG_SUFFIX = p.bgSuffix;
    if (ASSET_SUFFIX == "@1x") {
        ATLAS_SUFFIX = kAtlasFallbackSuffix;
        // For a 480x320 view this is 0.5, which makes up for atlas art of twice the size.
        s.atlasScale = p.layoutFactor;
        sv::Logger::warn("KVN", "init()", "no \"@1x\" atlases: using \"@2x\" at scale", s.atlasScale);
    } else {
        ATLAS_SUFFIX = ASSET_SUFFIX;
        s.atlasScale = 1.0;
    }
    // Must be set before the handover below, whose isGfx tests answer false while it is unset.
    s.initialized = true;
    handProfileToFramework();
}

bool KVN::isInitialized() { return state().initialized; }

bool KVN::isiOS() { return engine::deviceFacts().brand == "iOS"; }
bool KVN::isAndroid() { return engine::deviceFacts().brand == "Android"; }
bool KVN::isMobile() { return isiOS() || isAndroid(); }
bool KVN::isChrome() { return engine::deviceFacts().brand == "Linux"; }
bool KVN::isAmazonDevice() { return engine::deviceFacts().manufacturer == "Amazon"; }

int KVN::getScreenWidth() { return state().screen.width; }
int KVN::getScreenHeight() { return state().screen.height; }
int KVN::getViewWidth() { return state().view.width; }
int KVN::getViewHeight() { return state().view.height; }
double KVN::getScaleX() { return state().scaleX; }
double KVN::getScaleY() { return state().scaleY; }
double KVN::getValueForViewportScaleX() { return state().worldWidth; }
double KVN::getValueForViewportScaleY() { return state().worldHeight; }
double KVN::getAtlasScale() { return state().atlasScale; }

// Picks the profile view with the largest area that fits the usable desktop once the window frame
// is taken off. With 1918x1010 left over, 2048x1536 is too big and 1280x800 beats 1280x720. It
// reads only its argument and the table, so it can run before init.
engine::DisplaySize KVN::chooseDesktopScreen(std::optional<engine::DesktopArea> desktop) {
    constexpr Size kUnknownDisplay{1024, 768};
    constexpr Size kSmallest{480, 320};
    if (!desktop) return {kUnknownDisplay.width, kUnknownDisplay.height};
    const int roomW = desktop->usable.width - desktop->frame.left - desktop->frame.right;
    const int roomH = desktop->usable.height - desktop->frame.top - desktop->frame.bottom;
    Size best = kSmallest;
    long bestArea = 0;  // a display smaller than every profile still gets the smallest
    for (const Profile& p : kProfiles) {
        const long area = static_cast<long>(p.view.width) * p.view.height;
        if (p.view.width <= roomW && p.view.height <= roomH && area > bestArea) {
            best = p.view;
            bestArea = area;
        }
    }
    return {best.width, best.height};
}

std::string_view KVN::getMusicFormat() { return isAndroid() ? ".ogg" : ".mp3"; }
std::string_view KVN::getSfxFormat() { return isAndroid() ? ".ogg" : ".wav"; }

bool isGfx_3_2_320() { return viewIs(480, 320); }
bool isGfx_3_2_640() { return viewIs(960, 640); }
bool isGfx_16_9_640() { return viewIs(1136, 640); }
bool isGfx_4_3_768() { return viewIs(1024, 768); }
bool isGfx_4_3_1536() { return viewIs(2048, 1536); }
bool isGfx_16_9_720() { return viewIs(1280, 720); }
bool isGfx_16_10_800() { return viewIs(1280, 800); }
bool isGfx_16_9_1440() { return viewIs(2560, 1440); }
bool isGfx_16_10_1600() { return viewIs(2560, 1600); }

bool isGfxiPhoneRetina() { return isGfx_3_2_640() || isGfx_16_9_640(); }
bool isGfxiPadRetina() { return isGfx_4_3_1536(); }
bool is2xGfx() { return isGfxiPhoneRetina() || isGfx_4_3_768() || isGfx_16_9_720() || isGfx_16_10_800(); }
bool is4xGfx() { return isGfxiPadRetina() || isGfx_16_9_1440() || isGfx_16_10_1600(); }
// Has to name the same views as the rows of kProfiles with halfScale set, since init takes the
// sprite scale from the table and not from here.
bool isHalfScaleGfx() { return isGfxiPhoneRetina() || isGfxiPadRetina() || isGfx_16_9_1440() || isGfx_16_10_1600(); }

}  // namespace kit
