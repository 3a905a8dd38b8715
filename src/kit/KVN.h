#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Device.h"

// The kit's configuration: how the game is drawn on the device at hand. KVN::init reads the
// device facts once at start-up and fixes the view, the scales, the world that every
// full-screen layer shows and the asset suffixes; nothing is recomputed when a window changes.
// The platform tests read the device facts at every call and work before init.

namespace kit {

// The profile globals. Until KVN::init they hold their load values.
inline constexpr std::string_view PNG_EXTENSION = ".png";
// "@2x" or "@4x" by profile, "@1x" on 480 by 320 and on a view of no profile: part of the
// names of the backgrounds and the effect textures, which exist at every one of these.
extern std::string ASSET_SUFFIX;
// The atlases exist at "@2x" and "@4x" only: where ASSET_SUFFIX is "@1x" they are read at
// "@2x" and drawn at ATLAS_SCALE (see KVN::getAtlasScale).
extern std::string ATLAS_SUFFIX;
// The splash image's size, such as "-1024x768".
extern std::string BG_SUFFIX;
// The scale every sprite starts at: 0.5 on the half-scale profiles, else 1.
extern float GLOBAL_SCALE_X;
extern float GLOBAL_SCALE_Y;
// The build setting: the Android build targets the Amazon store (store links, ad identifiers).
inline bool ANDROID_BUILD_TARGET_AMAZON = false;
inline constexpr float GFX_SCALE_X = 1;
inline constexpr float GFX_SCALE_Y = 1;

class KVN {
public:
    // Computes the sizes, scales and profile globals from the device facts, and gives the
    // framework what it draws by: the sprites' starting scale, the layers' world and the scroll
    // bar's lengths and scale. Called once at start-up; calling it again recomputes everything
    // from the facts of that moment.
    static void init();
    static bool isInitialized();

    static bool isiOS();
    // Amazon devices included.
    static bool isAndroid();
    static bool isMobile();
    // The brand "Linux": a platform without a sound system.
    static bool isChrome();
    static bool isAmazonDevice();
    static bool isSimulateAndroid() { return false; }
    static bool isLandscape() { return true; }

    // The getters give 0 before init.
    static int getScreenWidth();
    static int getScreenHeight();
    static int getViewWidth();
    static int getViewHeight();
    // View pixels per screen pixel.
    static double getScaleX();
    static double getScaleY();
    // The world, in units, of every full-screen layer (layers negate the height).
    static double getValueForViewportScaleX();
    static double getValueForViewportScaleY();
    // What an atlas frame's size is multiplied by: 1 where the atlas of ASSET_SUFFIX exists;
    // where "@2x" stands in for "@1x", the length factor of the view's layout (0.5 on 480 by
    // 320, whose layout is halved at sprite scale 1), so that a frame covers what it would.
    static double getAtlasScale();

    // The desktop window: the largest profile view (by area) that fits the usable display with
    // the window's frame around it, 1024 by 768 when nothing is known. The host reports it as
    // its screen before init.
    static engine::DisplaySize chooseDesktopScreen(std::optional<engine::DesktopArea> desktop);

    static std::string_view getMusicFormat();
    static std::string_view getSfxFormat();
};

// Each true when the view has exactly that size, width first; false before KVN::init.
bool isGfx_3_2_320();
bool isGfx_3_2_640();
bool isGfx_16_9_640();
bool isGfx_4_3_768();
bool isGfx_4_3_1536();
bool isGfx_16_9_720();
bool isGfx_16_10_800();
bool isGfx_16_9_1440();
bool isGfx_16_10_1600();

bool isGfxiPhoneRetina();
bool isGfxiPadRetina();
bool is2xGfx();
bool is4xGfx();
// The profiles whose world is half the view and whose sprites start at scale 0.5.
bool isHalfScaleGfx();

}  // namespace kit
