/*
 * Moves the program between the menu and the game and passes each step of a game on to the rules
 * engine. For a game screen, init wires the engine first; newGame or continueGame then starts play
 * and endGame closes it. The flag isGameRunning_ follows those calls and decides whether a save
 * writes anything. Pausing takes two steps: pauseGame halts the engine and queues an action, and
 * that action opens the dialog; resumeGame and openMenuScene undo both.
 */
#include "game/GameHandler.h"

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "game/BackgroundManager.h"
#include "game/BoardProfile.h"
#include "game/DialogParams.h"
#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "game/GameSceneParams.h"
#include "game/MusicManager.h"
#include "game/rules/SaveGame.h"
#include "kit/KVN.h"
#include "kit/SceneNames.h"
#include "kit/Utils.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/factory/SceneFactory.h"
#include "sv/manager/SceneManager.h"
#include "sv/util/Logger.h"

namespace game {
namespace {

// The wired engine wins over the built-in one. It is looked up at every call, so a change in the
// globals takes effect at once.
LE& rules() { return globals().linesEngine ? *globals().linesEngine : linesEngine(); }
MusicManagerPort& music() { return globals().musicManager ? *globals().musicManager : musicManager(); }
GameAudioPort& audio() { return portOr(globals().gameAudio); }
sv::SceneManager& scenes() { return *sv::SceneManager::instance(); }

kit::SoundRequest menuMusic() {
  kit::SoundRequest request;
  request.soundFile = "menu";
  request.soundExt = std::string(kit::KVN::getMusicFormat());
  request.channelType = kit::CHANNEL_MUSIC;
  return request;
}

// A refused opening (a transition running, a scene of that name open) gives no scene; the
// entry then keeps the scene it holds, which may still be open and be looked for.
void keep(std::weak_ptr<sv::Scene>& entry, const std::shared_ptr<sv::Scene>& scene) {
  if (scene) entry = scene;
}

// A closed scene can stay alive while something still owns it, so a live pointer is not enough:
// the scene manager must also list it.
bool isOpen(const std::weak_ptr<sv::Scene>& entry) {
  const auto scene = entry.lock();
  if (!scene) return false;
  for (const auto& open : scenes().getScenes())
    if (open == scene) return true;
  return false;
}

const char* text(bool value) { return value ? "true" : "false"; }

}  // namespace

GameHandler& gameHandler() {
  static GameHandler handler;
  return handler;
}

// The retry timer and the pause action both hold callbacks that capture `this`, so neither may
// outlive the handler.
GameHandler::~GameHandler() {
  cancelRetry();
  if (pauseThread_) pauseThread_->stop();
}

double GameHandler::layerScale() {
  if (kit::isGfx_16_10_800() || kit::isGfx_16_10_1600()) return 1.14;
  if (kit::isGfx_16_9_720() || kit::isGfx_16_9_1440()) return 1.05;
  return 1;
}

void GameHandler::init(int mode, const std::shared_ptr<sv::Layer>& bgLayer, const std::shared_ptr<sv::Layer>& layer,
                       const std::shared_ptr<sv::Layer>& controlLayer, GameScreenSetup setup) {
  // Nothing that belonged to an earlier game screen runs on into this one.
  cancelRetry();
  backgroundManager().init(bgLayer);
  backgroundManager().loadBackground();

  const double s = layerScale();
  // Either layer may be null and is then skipped.
  for (const auto& l : {layer, controlLayer})
    if (l) l->setScl(s, s);

  portOr(globals().gameBoard).init(mode, layer, controlLayer);

  GameGlobals& g = globals();
  LinesEnginePorts ports;
  ports.gameBoard = g.gameBoard;
  ports.gameAudio = g.gameAudio;
  ports.particleHelper = g.particleHelper;
  // Goes through the fallback, so this port is never null, while the ports copied straight from
  // the globals may be.
  ports.musicManager = &music();
  ports.gameData = g.gameData;
  ports.sgs = g.sgs;
  ports.analytics = g.analytics;
  // Lets a wired handler stand in for this one when the engine calls back.
  ports.gameHandler = g.gameHandler ? g.gameHandler : this;
  ports.pieceSprites = setup.pieceSprites;

  LinesEngineOptions& options = setup.engine;
  // Only gaps are filled: a conversion or generator that the screen supplied is kept.
  if (!options.convertTouchPos) options.convertTouchPos = boardTouchConversion(layer);
  // With a seed set, each screen gets a fresh generator from that same seed, so its draws repeat
  // from one screen to the next.
  if (!options.rulesRandom)
    options.rulesRandom = std::make_shared<RulesRandom>(g.rulesSeed ? *g.rulesSeed : std::random_device{}());
  rules().init(mode, ports, std::move(options));
}

void GameHandler::newGame() {
  isGameRunning_ = true;
  rules().newGame();
  countStart();
}

void GameHandler::continueGame() {
  isGameRunning_ = true;
  rules().continueGame();
  countStart();
}

// Counts started games for checkRewards. An absent count becomes 1, and at MAX_SAVED_COUNT it
// stays put instead of growing further. A retry does not pass through here, so it brings no reward
// check nearer.
void GameHandler::countStart() {
  GameData* data = globals().gameData;
  if (!data) return;
  auto& count = data->state().rewardCheckCount;
  if (count.value_or(0) < MAX_SAVED_COUNT) count = count.value_or(0) + 1;
  data->saveState();
}

void GameHandler::retryGame() {
  cancelRetry();
  isGameRunning_ = true;
  rules().retry();
}

// A second call replaces the waiting retry, so at most one is pending.
void GameHandler::retryGameAfter(double seconds) {
  cancelRetry();
  retryTimer_ = kit::KVNTimer::startTimer(seconds, [this] {
    // The timer has fired, so its record is dropped before retryGame calls cancelRetry, which
    // would otherwise cancel the timer being run. The finished game is then ended without saving.
    retryTimer_ = nullptr;
    endGame(false);
    retryGame();
  });
}

void GameHandler::cancelRetry() {
  kit::KVNTimer::cancelTimer(retryTimer_);
  retryTimer_ = nullptr;
}

void GameHandler::saveGame() {
  engine::platformLog(std::string(">>>>>>>>> GameHandler.saveGame isGameRunning=") + text(isGameRunning_));
  if (isGameRunning_) rules().save();
}

// The save has to come first: saveGame writes only while isGameRunning_ is true, and the engine
// must still hold the game.
void GameHandler::endGame(bool save) {
  engine::platformLog(std::string(">>>>>>>>> GameHandler.endGame save=") + text(save));
  if (save) saveGame();
  rules().endGame();
  music().stop();
  isGameRunning_ = false;
}

void GameHandler::pauseGame() {
  // Once paused, the tree set aside is the game's; pausing again would lose it.
  if (isEnginePaused_) return;
  kit::pauseEngine();
  isEnginePaused_ = true;
  // The action is kept so that a resume arriving before the dialog opens can stop it.
  pauseThread_ = kit::newThreadWhenPauseEngine([this] { openPauseDialog(); });
}

void GameHandler::openPauseDialog() {
  // The action is running now, so there is nothing left to stop.
  pauseThread_ = nullptr;
  // The pause may have been lifted while the action waited; a dialog would then cover a running
  // game.
  if (!isEnginePaused_) return;
  auto params = std::make_shared<DialogParams>();
  params->animation = std::string("popIn");
  params->dialogId = "pauseGame";
  params->title = "Game Paused";
  auto dialog = scenes().openScene(kit::DIALOG_SCENE, params);
  if (!dialog) {
    // Without the dialog nothing could ever resume the game.
    resumeGame();
    return;
  }
  globals().gameScenes.dialog = dialog;
}

// Also drops a dialog that is still waiting to open, which would otherwise appear over the resumed
// game.
void GameHandler::resumeGame() {
  if (pauseThread_) pauseThread_->stop();
  pauseThread_ = nullptr;
  isEnginePaused_ = false;
  kit::resumeEngine();
}

namespace {

// A screen of this build that has no handler yet opens nothing, as a refused opening does,
// rather than stopping the program.
bool hasScreen(std::string_view name, const char* operation) {
  if (sv::SceneFactory::hasHandler(name)) return true;
  sv::Logger::warn("GameHandler", operation, "no screen " + std::string(name));
  return false;
}

}  // namespace

void GameHandler::showHelp() {
  if (!hasScreen(kit::HELP_SCENE, "showHelp()")) return;
  auto params = std::make_shared<sv::SceneParams>();
  params->animation = std::string("popIn");
  keep(globals().gameScenes.help, scenes().openScene(kit::HELP_SCENE, params));
}

// Loads the saved game of the mode to look at it; one that has already ended cannot be continued.
bool GameHandler::canContinue(int mode) {
  GameData* data = globals().gameData;
  if (!data) return false;
  const auto saved = data->loadGame(mode);
  return saved && !saved->gameOver;
}

// Starts no game itself: the mode and the choice between new and saved game travel to the screen
// in its parameters.
void GameHandler::openGameScene(int mode, bool newGame) {
  kit::SoundRequest stop = menuMusic();
  stop.fadeOut = false;
  stop.time = 2;
  audio().stopMusic(stop);
  auto params = std::make_shared<GameSceneParams>();
  params->animation = std::string("fade");
  params->newGame = newGame;
  params->mode = mode;
  keep(globals().gameScenes.game, scenes().openNextScene(kit::GAME_SCENE, params));
}

void GameHandler::openMenuScene(bool isPlaying) {
  cancelRetry();
  // Unlike resumeGame, this wakes the engine only if it was paused here. It happens before the
  // scene change, so the menu does not open on a halted engine.
  if (isEnginePaused_) kit::resumeEngine();
  isEnginePaused_ = false;
  if (pauseThread_) pauseThread_->stop();
  pauseThread_ = nullptr;
  // Leaving a game that nobody ended keeps it: it is saved now, and a later save (the window
  // closing on the menu) can no longer write the board that leaving clears.
  if (isPlaying && isGameRunning_) endGame(true);
  // Follows endGame, which stops the game's playlist before the menu track starts.
  kit::SoundRequest play = menuMusic();
  play.loop = true;
  audio().playMusic(play);
  auto params = std::make_shared<sv::SceneParams>();
  // Only a game screen has a background to unload and a fade to show; the first opening of the
  // menu has neither.
  if (isPlaying) {
    backgroundManager().unloadBackground();
    params->animation = std::string("fade");
  }
  keep(globals().gameScenes.menu, scenes().openNextScene(kit::MENU_SCENE, params));
}

// Offers are due at every tenth started game: a count of 10 or 20 asks the helper, while 9 or 11
// gives an empty list. Zero is ruled out by itself, because 0 % 10 is also 0. The count is not
// changed by asking, so the answer stays due until another game starts.
std::vector<RewardOffer> GameHandler::checkRewards() {
  GameData* data = globals().gameData;
  if (!data) return {};
  auto& count = data->state().rewardCheckCount;
  if (!count) count = 0;
  if (*count == 0 || *count % 10 != 0) return {};
  auto rewards = portOr(globals().rewardHelper).getAvailableRewards();
  // One enabled offer is enough to return the whole list, disabled offers included; with none
  // enabled the list is empty.
  for (const auto& offer : rewards)
    if (offer.enable) return rewards;
  return {};
}

void GameHandler::showRewardScene(const std::vector<RewardOffer>& rewards) {
  // Keeps a second reward screen from opening over the first.
  if (isOpen(globals().gameScenes.reward) || !hasScreen(kit::REWARD_SCENE, "showRewardScene()")) return;
  auto params = std::make_shared<RewardSceneParams>();
  params->animation = std::string("popIn");
  params->rewards = rewards;
  keep(globals().gameScenes.reward, scenes().openScene(kit::REWARD_SCENE, params));
}

}  // namespace game
