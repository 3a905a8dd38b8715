#include "app/Startup.h"

#include <memory>

#include "effects/ParticleGenerate.h"
#include "engine/audio/Sound.h"
#include "engine/core/ActionTree.h"
#include "engine/core/FrameClock.h"
#include "engine/core/FrameEnd.h"
#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/platform/Files.h"
#include "game/AdsManager.h"
#include "game/GameAudio.h"
#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "game/GameHandler.h"
#include "game/MusicManager.h"
#include "game/RewardHelper.h"
#include "game/rules/LinesEngine.h"
#include "kit/KVN.h"
#include "kit/KVNTimer.h"
#include "kit/KvnAudio.h"
#include "kit/SceneNames.h"
#include "kit/TexturePacker.h"
#include "screens/dialog/DialogConstants.h"
#include "screens/dialog/DialogScene.h"
#include "screens/game/GameBoard.h"
#include "screens/game/GameScene.h"
#include "screens/help/HelpScene.h"
#include "screens/menu/MenuScene.h"
#include "screens/reward/RewardScene.h"
#include "screens/splash/SplashScene.h"
#include "services/AppDelegate.h"
#include "services/Services.h"
#include "services/android/KVNEXTAmazonGameCircle.h"
#include "services/android/KVNEXTAudioAndroid.h"
#include "sv/core/Application.h"
#include "sv/manager/SceneManager.h"

namespace app {
namespace {

// The program's own objects behind game::globals(), beside the services (services::installServices).
struct ProgramObjects {
    std::unique_ptr<game::GameData> gameData;
    services::KVNEXTAudioAndroid androidAudio;
    // Stays unopened on Android and Chrome, where runStart is then given the pointer of a default
    // value.
    engine::Loaded<engine::Audio> audio;
};

// Built on the first call and kept until the process ends, so the addresses handed to the globals
// and to the mixer stay valid meanwhile.
ProgramObjects& program() {
    static ProgramObjects objects;
    return objects;
}

// The frame loop: one step of 1/60 s; late frames catch up in boosted steps, long stalls are forgiven.
void applyLoopSettings(engine::FrameClock& clock) {
    // Begins with the engine's defaults, so a setting not named here keeps its default value.
    engine::LoopSettings settings = engine::defaultLoopSettings();
    settings.allowBoost = true;
    settings.allowLongDelay = true;
    settings.boostThreshold = 0;
    clock.setLoopSettings(settings);
}

}  // namespace

void wireGlobals(const std::string& documentsFolder, std::optional<std::uint32_t> rulesSeed) {
    ProgramObjects& p = program();
    game::GameGlobals& g = game::globals();
    g.gameScenes = {};
    // The services come first: the delegate before everything, and on Android the saved games
    // live in the GameCircle adapter's cloud strings.
    const engine::DeviceFacts device = engine::deviceFacts();
    services::Services& s = services::installServices(
        {device.brand, device.manufacturer,
         services::ServiceSettings::read(services::ServiceSettings::settingsFile(documentsFolder)), documentsFolder,
         kit::ANDROID_BUILD_TARGET_AMAZON});
    p.gameData = std::make_unique<game::GameData>(documentsFolder, device.brand, engine::posixFileSystem(), s.cloudStrings());
    if (const services::KVNEXTAmazonGameCircle* cloud = s.amazonGameCircle(); cloud && cloud->keptAside())
        p.gameData->tellSavedGamesKeptAside(*cloud->keptAside());
    g.gameData = p.gameData.get();
    g.linesEngine = &game::linesEngine();
    g.gameHandler = &game::gameHandler();
    g.gameBoard = &screens::gameBoard();
    game::installGameAudio();
    game::gameAudio().setAndroidPackage(s.appDelegate().androidPackage());
    effects::installParticleHelper();
    g.musicManager = &game::musicManager();
    g.rewardHelper = &game::rewardHelper();
    g.rulesSeed = rulesSeed;
}

// The ports are looked up in game::globals() when the timer ends, not when it is started, so a
// port replaced in between is the one initialised.
void initLibs() {
    game::GameGlobals& g = game::globals();
    game::portOr(g.sgs).init();
    game::portOr(g.analytics).init();
    game::portOr(g.chartboost).init();
    game::portOr(g.facebook).init();
    game::portOr(g.rewardHelper).init();
    game::adsManager().init();
}

// runStart calls this after KvnAudio::init and after the stored records are loaded.
void applyGameConfig(const game::GameConfig& config) {
    kit::KvnAudio::enableSFX(config.sfx);
    kit::KvnAudio::enableMusic(config.music);
    kit::KvnAudio::setMasterMusicVolume(config.musicVolume);
    kit::KvnAudio::setMasterSoundVolume(config.sfxVolume);
}

// Needs wireGlobals to have run and the splash handler to be registered, since the scene is opened
// by name.
void runStart(sv::SceneManager& scenes, engine::Audio* audio) {
    scenes.openScene(kit::SPLASH_SCENE);
    kit::KVNTimer::startTimer(0.2, [] { initLibs(); });
    kit::KVNTimer::startTimer(3, [] { game::portOr(game::globals().gameHandler).openMenuScene(false); });

    // The Android adapter is in place before init runs, and it lives in ProgramObjects, so the
    // mixer can keep its address.
    if (kit::KVN::isAndroid()) kit::KvnAudio::setAndroidAudio(&program().androidAudio);
    kit::KvnAudio::init(audio);
    if (kit::KVN::isAndroid()) game::gameAudio().loadSoundForAndroids();

    game::GameGlobals& g = game::globals();
    // The stored records replace the defaults whole; the first-run flag is answered once and
    // stored false, an unset piece set becomes 1, and the state is saved at once.
    const bool firstRun = g.gameData->startUp();
    // Read after startUp, so the stored switches and volumes reach the mixer instead of the
    // defaults.
    applyGameConfig(g.gameData->config());
    game::portOr(g.appDelegate).isFirstRun = firstRun;
}

std::string startProgram(const StartupOptions& options) {
    engine::platformLog("load:\trunning init.lua");
    kit::ANDROID_BUILD_TARGET_AMAZON = false;
    if (options.device) {
        engine::injectDeviceFacts(options.device);
    } else {
        const auto screen = kit::KVN::chooseDesktopScreen(engine::usableDesktopArea());
        engine::setHostWindowSize(screen.width, screen.height);
    }
    kit::KVN::init();
    kit::ANDROID_RESOURCES_PATH.clear();
    // Every dialog size passes through the profile, which is known from here on.
    screens::loadDialogConstants();

    sv::ApplicationConfig config;
    config.title = "Amberleaf : <Lines>";
    config.screenWidth = kit::KVN::getViewWidth();
    config.screenHeight = kit::KVN::getViewHeight();
    config.viewWidth = kit::KVN::getViewHeight();
    config.landscape = kit::KVN::isLandscape();
    const auto& application = sv::Application::instance();
    applyLoopSettings(application->frameClock());

    std::string documents = options.documentsFolder;
    if (documents.empty()) documents = engine::documentsFolder().string();
    wireGlobals(documents, options.rulesSeed);
    screens::registerSplashScene();
    screens::registerMenuScene();
    screens::registerDialogScene();
    screens::registerHelpScene();
    screens::registerRewardScene();
    screens::registerGameScene();

    if (std::string error = application->start(config); !error.empty()) return error;
    ProgramObjects& p = program();
    if (!kit::KVN::isChrome() && !kit::KVN::isAndroid()) {
        p.audio = engine::Audio::open();
        if (!p.audio) engine::platformLog("[warn]\t" + p.audio.error);
        application->setAudio(p.audio.value.get());
    }
    runStart(*sv::SceneManager::instance(), p.audio.value.get());
    return {};
}

void shutDownProgram(sv::SceneManager& scenes) {
    game::GameGlobals& g = game::globals();
    if (!g.gameScenes.game.expired()) game::portOr(g.gameHandler).saveGame();
    // The singletons go in whatever order the process ends them: the screens, with the rules
    // engine's sprites and the effects, must end first, their removals and timers on the
    // action tree, and then whatever is still running must be dropped while everything lives.
    scenes.closeAllScenes();
    kit::KvnAudio::reset();
    engine::actionTree().clear();
    engine::endFrame();
}

}  // namespace app
