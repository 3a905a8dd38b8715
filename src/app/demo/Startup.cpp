/*
 * Starts the demo program: it settles the screen profile, opens the window from it and shows the
 * first demo scene. The profile comes first because the dialog constants and the window's
 * configuration are read from it.
 */
#include "app/demo/Startup.h"

#include "app/demo/DemoScene.h"
#include "kit/KVN.h"
#include "screens/dialog/DialogConstants.h"
#include "screens/dialog/DialogScene.h"
#include "sv/core/Application.h"
#include "sv/manager/SceneManager.h"

namespace app {

std::string startProgram(const StartupOptions& options) {
    // Injected facts replace the choice of a desktop screen, and the host window is then not
    // resized.
    if (options.device) {
        engine::injectDeviceFacts(options.device);
    } else {
        const auto screen = kit::KVN::chooseDesktopScreen(engine::usableDisplaySize());
        engine::setHostWindowSize(screen.width, screen.height);
    }
    kit::KVN::init();
    // Every dialog size passes through the profile, which is known from here on.
    screens::loadDialogConstants();

    sv::ApplicationConfig config;
    config.title = "Amberleaf : <Lines>";
    config.screenWidth = kit::KVN::getViewWidth();
    config.screenHeight = kit::KVN::getViewHeight();
    config.viewWidth = kit::KVN::getViewHeight();
    config.landscape = kit::KVN::isLandscape();
    const auto& application = sv::Application::instance();
    application->setClearColor(0.13f, 0.16f, 0.24f, 1);
    // A failure returns before any scene is registered or opened.
    if (std::string error = application->start(config); !error.empty()) return error;

    sv::SceneManager::instance();
    // The handlers must be known before openScene asks for one by name.
    registerDemoScenes();
    screens::registerDialogScene();
    sv::SceneManager::instance()->openScene(DEMO_SCENE);
    return {};
}

}  // namespace app
