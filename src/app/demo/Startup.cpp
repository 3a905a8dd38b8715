#include "app/demo/Startup.h"

#include "app/demo/DemoScene.h"
#include "kit/KVN.h"
#include "kit/Utils.h"
#include "sv/core/Application.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/gui/Scroller.h"
#include "sv/manager/SceneManager.h"

namespace app {
namespace {

// The scroll bar on this profile: the kit's scale factors and adjusted lengths.
sv::ScrollBarMetrics scrollBarMetrics() {
    sv::ScrollBarMetrics m;
    m.viewScaleX = kit::KVN::getScaleX();
    m.viewScaleY = kit::KVN::getScaleY();
    m.thickness = kit::iPhoneAdjust(5);
    m.length = kit::iPhoneAdjust(30);
    m.margin = kit::iPhoneAdjust(5);
    m.scaleX = (kit::isGfx_3_2_320() ? 0.5 : kit::is2xGfx() ? 0.7 : 1.0) * kit::GFX_SCALE_X;
    m.scaleY = kit::GFX_SCALE_Y;
    return m;
}

}  // namespace

std::string startProgram(const StartupOptions& options) {
    if (options.device) {
        engine::injectDeviceFacts(options.device);
    } else {
        const auto screen = kit::KVN::chooseDesktopScreen(engine::usableDisplaySize());
        engine::setHostWindowSize(screen.width, screen.height);
    }
    kit::KVN::init();
    sv::Sprite::setDefaultScale(kit::GLOBAL_SCALE_X, kit::GLOBAL_SCALE_Y);
    sv::Scroller::setScrollBarMetrics(scrollBarMetrics());
    sv::Layer::setWorldSettings({kit::KVN::getValueForViewportScaleX(), kit::KVN::getValueForViewportScaleY(),
                                 kit::GLOBAL_SCALE_X * kit::KVN::getScaleX(), kit::GLOBAL_SCALE_Y * kit::KVN::getScaleY()});

    sv::ApplicationConfig config;
    config.title = "Amberleaf : <Lines>";
    config.screenWidth = kit::KVN::getViewWidth();
    config.screenHeight = kit::KVN::getViewHeight();
    config.viewWidth = kit::KVN::getViewHeight();
    config.landscape = kit::KVN::isLandscape();
    const auto& application = sv::Application::instance();
    application->setClearColor(0.13f, 0.16f, 0.24f, 1);
    if (std::string error = application->start(config); !error.empty()) return error;

    sv::SceneManager::instance();
    registerDemoScenes();
    sv::SceneManager::instance()->openScene(DEMO_SCENE);
    return {};
}

}  // namespace app
