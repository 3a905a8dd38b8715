/*
 * Builds the in-game HUD on two layers and then changes it only when the engine's port calls
 * arrive. One board object serves successive game screens: init forgets the last screen's widgets,
 * measures what the layer shows, asks for a layout and builds panel, decorations and buttons from
 * it. Layers are held weakly, so the effects lock theirs first and do nothing once it has gone.
 * Clicks go the other way, through a check of the engine's state, to the engine or the game
 * handler. Dialog requests pass through a small queue that retries on a timer until the scene
 * manager accepts them.
 */
#include "screens/game/GameBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "game/BackgroundManager.h"
#include "game/DialogParams.h"
#include "game/GameGlobals.h"
#include "game/ProgressMeter.h"
#include "game/rules/LinesConstants.h"
#include "game/rules/LinesEngine.h"
#include "kit/Datablocks.h"
#include "kit/KVN.h"
#include "kit/SceneNames.h"
#include "kit/TexturePacker.h"
#include "kit/Utils.h"
#include "sv/display/Animation.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/display/Sprite.h"
#include "sv/display/TextLabel.h"
#include "sv/gui/Button2.h"
#include "sv/manager/SceneManager.h"

namespace screens {
namespace {

// Draw priorities: the board and the panel at the bottom, what lies on them above, the marker
// just under the pieces (20), the badge and the level-up message above them.
constexpr int BEHIND_BOARD_PRIORITY = 0;
constexpr int BOARD_PRIORITY = 1;
constexpr int PLATE_PRIORITY = 2;
constexpr int METER_PRIORITY = 3;
constexpr int TEXT_PRIORITY = 8;
constexpr int SELECT_PRIORITY = 19;
// The badge's text is drawn at this value plus one, and the level-up text likewise at 31, so the
// next number up has to stay free.
constexpr int COMBO_PRIORITY = 25;
constexpr int LEVEL_UP_PRIORITY = 30;

// White reads on the title's dark plank; the light parchment, plates and sign take dark ink.
constexpr engine::Color INK{0.36, 0.2, 0.07, 1};

// Equals the text's fade-in plus its stay, 1 + 0.7 = 1.7 s, so that panel and text start to vanish
// together. Changing one of the three times means changing another.
constexpr double LEVEL_UP_HOLD = 1.7;
constexpr double LEVEL_UP_FADE = 1;
constexpr double LEVEL_UP_STAY = 0.7;
constexpr double LEVEL_UP_GROWTH = 6;
// One frame: a refused dialog is offered again at every frame until the scene manager takes it.
constexpr double DIALOG_RETRY_SECONDS = 0.01;

// Several callers drop the returned pointer; the board then has no handle with which to move or
// remove that sprite later.
std::shared_ptr<sv::Sprite> sprite(std::string_view frame, const std::shared_ptr<sv::Layer>& layer, double x,
                                   double y, int priority) {
  auto s = kit::newSpriteFromSheet(frame, kit::getGameAssetsId(), layer);
  s->setLoc(x, y);
  s->setPriority(priority);
  return s;
}

// The text is centred in a width by height box placed at x, y. Callers that need it above a plate
// of higher priority raise the priority afterwards.
std::shared_ptr<sv::TextLabel> label(const std::string& text, const std::shared_ptr<sv::Layer>& layer, double x,
                                     double y, double width, double height, double size) {
  auto t = sv::TextLabel::create();
  t->setTextSize(size);
  t->setFont(GameBoard::FONT);
  t->setSize(width, height);
  t->setAlign("center", "center");
  t->setText(text);
  t->fixScale();
  t->setLoc(x, y);
  t->setPriority(TEXT_PRIORITY);
  t->setLayer(layer);
  return t;
}

std::shared_ptr<sv::TextLabel> inkLabel(const std::string& text, const std::shared_ptr<sv::Layer>& layer, double x,
                                        double y, double width, double height, double size) {
  auto t = label(text, layer, x, y, width, height, size);
  t->setColor(INK.r, INK.g, INK.b, INK.a);
  return t;
}

// Takes the pointer by reference and clears it, because the members double as flags: a null marker
// or plate means "build a new one at the next show".
void destroy(std::shared_ptr<sv::Sprite>& s) {
  kit::safeDestroy(s);
  s = nullptr;
}

void destroy(std::shared_ptr<sv::TextLabel>& t) {
  kit::safeDestroy(t);
  t = nullptr;
}

// The rules engine's idle state gates every HUD button.
std::function<void(sv::Event&)> whenReady(std::function<void(game::LE&)> action) {
  // The engine is looked up at each click rather than captured when the button is made, so a
  // button never holds on to an engine that has been replaced. With no engine, or a busy one, the
  // click is dropped, not queued.
  return [action = std::move(action)](sv::Event&) {
    game::LE* engine = game::globals().linesEngine;
    if (engine && engine->isStateReady()) action(*engine);
  };
}

// The end of a level-up part: the object fades and grows to nothing over a second, then goes;
// `growY` carries the sign of the object's vertical scale.
void vanish(sv::Animation& animation, const std::shared_ptr<sv::DisplayObject>& object, double growY) {
  // Adds to whatever steps the caller has already queued, so waits and fade-ins must be chained
  // before this call. Both parts last equally long, and the removal follows them. The callback
  // holds the object weakly, so it does not itself keep the object alive.
  auto fade = sv::Animation::create(object, LEVEL_UP_FADE);
  fade->seekColor(0, 0, 0, 0);
  auto grow = sv::Animation::create(object, LEVEL_UP_FADE);
  grow->moveScl(LEVEL_UP_GROWTH, growY, 0);
  animation.parallel({fade, grow}).callFunc(
      [weak = std::weak_ptr<sv::DisplayObject>(object)](sv::Animation&) { kit::safeDestroy(weak.lock()); });
}

}  // namespace

// A dialog the game must show is never dropped: one the scene manager refuses (a transition
// running, another dialog open) waits here and is offered again each frame, once per kind.
struct GameBoard::Pending {
  // Waiting ids, oldest first; requestDialog lets an id in only once.
  std::vector<std::string> dialogIds;
  // The scene last opened for each id. While it is alive a repeated request is ignored; once it
  // has expired the same dialog may be asked for again.
  std::map<std::string, std::weak_ptr<sv::Scene>> opened;
  kit::KVNTimer::Record retry;
  std::weak_ptr<sv::SceneManager> manager;
  // Tells "no manager was given" from "the given one has gone": in the first case the program's
  // manager is fetched at every offer, in the second the lock yields null and the queue is
  // emptied.
  bool programManager = true;
  // The screen the dialogs belong to: once it has gone, nothing is left to show them over.
  std::weak_ptr<sv::Layer> screen;
  // Lets offer hand its timer a weak handle. A strong one would keep a replaced queue alive and
  // retrying.
  std::weak_ptr<Pending> self;

  ~Pending() { kit::KVNTimer::cancelTimer(retry); }

  void offer();
};

// Reached both from a new request and from the timer. Cancelling first means a request that
// arrives during a wait cannot leave two timers running.
void GameBoard::Pending::offer() {
  kit::KVNTimer::cancelTimer(retry);
  retry = nullptr;
  const auto sceneManager = programManager ? sv::SceneManager::instance() : manager.lock();
  if (!sceneManager || screen.expired()) {
    dialogIds.clear();
    return;
  }
  while (!dialogIds.empty()) {
    // Asked only when it would be taken, so that waiting does not warn at every frame.
    if (sceneManager->isTransitioning() || sceneManager->findSceneByName(kit::DIALOG_SCENE)) break;
    // The id leaves the queue only after its scene has opened, so a refusal at any step keeps it
    // at the front and preserves the order.
    const std::string id = dialogIds.front();
    auto params = std::make_shared<game::DialogParams>();
    params->animation = std::string("popIn");
    params->dialogId = id;
    params->isSmallBoard = true;
    // Every id other than "gameOver" gets the match-five text, so a further kind of dialog needs
    // its own branch here.
    if (id == "gameOver") {
      params->title = "Game Over";
      params->msgTxt = "Would you like to play again?";
    } else {
      params->msgTxt = "You need to match 5 pieces\nor more to remove them\nfrom now on.";
    }
    auto scene = sceneManager->openScene(kit::DIALOG_SCENE, params);
    if (!scene) break;
    game::globals().gameScenes.dialog = scene;
    opened[id] = scene;
    dialogIds.erase(dialogIds.begin());
  }
  if (!dialogIds.empty()) {
    // Armed only while something still waits. Each failed offer starts a new timer, so the retries
    // go on until the queue is empty or its screen or manager has gone.
    retry = kit::KVNTimer::startTimer(DIALOG_RETRY_SECONDS, [weak = self] {
      if (const auto p = weak.lock()) p->offer();
    });
  }
}

GameBoard::GameBoard() { resetPending(); }

// Dropping the old queue runs its destructor, which cancels the retry, and also forgets which
// dialogs were open. The self handle is set here because no shared pointer to the object exists
// yet inside its constructor. The board's constructor calls this too, so pending_ is never null.
void GameBoard::resetPending() {
  pending_ = std::make_shared<Pending>();
  pending_->self = pending_;
}

GameBoard::~GameBoard() = default;

GameBoard& gameBoard() {
  static GameBoard board;
  return board;
}

// Takes effect at the next dialog request, which copies the manager into the queue; a queue
// already waiting keeps its old one until then. The flag stays set even if the manager later
// expires.
void GameBoard::setSceneManager(std::weak_ptr<sv::SceneManager> manager) {
  sceneManager_ = std::move(manager);
  sceneManagerSet_ = true;
}

// The order matters: the half sizes feed the layout, and the builders read the layout and both
// layers. If either layer is null the widgets stay null, which the update methods accept.
void GameBoard::init(int mode, const std::shared_ptr<sv::Layer>& layer,
                     const std::shared_ptr<sv::Layer>& controlLayer) {
  layer_ = layer;
  // Nothing of an earlier game screen carries over.
  modeTitle_ = scoreText_ = levelText_ = requiredText_ = comboText_ = nullptr;
  selectMarker_ = comboPlate_ = nullptr;
  undoButton_ = helpButton_ = pauseButton_ = nullptr;
  decorations_.clear();
  resetPending();
  if (!layer || !controlLayer) return;

  // What the board layer shows, in its units: the world, less the layer's own scale.
  const double scale = std::abs(layer->getScl().x) > 0 ? std::abs(layer->getScl().x) : 1;
  // For example, a viewport 1000 units wide on a layer scaled by 0.5 gives 1000 / 2 / 0.5 = 1000
  // layer units from centre to edge. The scale is taken as absolute since it may be negative, and
  // zero counts as 1 to avoid a division by zero.
  halfWidth_ = kit::KVN::getValueForViewportScaleX() / 2 / scale;
  halfHeight_ = kit::KVN::getValueForViewportScaleY() / 2 / scale;
  layout_ = gameBoardLayout(halfWidth_, halfHeight_);
  controlLayer_ = controlLayer;
  buildPanel(mode);
  if (layout_.showDecorations) buildDecorations();
  buildButtons();
}

void GameBoard::buildPanel(int mode) {
  const auto layer = layer_.lock();
  const GameBoardLayout& l = layout_;
  auto board = sprite("board.png", layer, l.BOARD_POS_X, l.BOARD_POS_Y, BOARD_PRIORITY);
  board->setScale(l.BOARD_SCALE_X, l.BOARD_SCALE_Y);
  sprite("menu.png", layer, l.HUD_POS_X, l.HUD_POS_Y, BOARD_PRIORITY);
  // Any mode other than arcade is titled "Classic".
  modeTitle_ = label(mode == game::GAME_MODE_ARCADE ? "Arcade" : "Classic", layer, l.TEXT_GAMEMODE_TITLE_POS_X,
                     l.TEXT_GAMEMODE_TITLE_POS_Y, l.TEXT_GAMEMODE_TITLE_SIZE_W, l.TEXT_GAMEMODE_TITLE_SIZE_H,
                     l.TEXT_GAMEMODE_TITLE_FONT);
  sprite("star-bar.png", layer, l.SCORE_LABEL_POS_X, l.SCORE_LABEL_POS_Y, PLATE_PRIORITY);
  // The starting texts here and below are placeholders that stand until the engine's first
  // updates.
  scoreText_ = inkLabel("0", layer, l.TEXT_SCORE_POS_X, l.TEXT_SCORE_POS_Y, l.TEXT_SCORE_SIZE_W, l.TEXT_SCORE_SIZE_H,
                     l.TEXT_SCORE_FONT_SIZE);
  levelText_ = inkLabel("Level: 1", layer, l.TEXT_LEVEL_POS_X, l.TEXT_LEVEL_POS_Y, l.TEXT_LEVEL_SIZE_W,
                     l.TEXT_LEVEL_SIZE_H, l.TEXT_LEVEL_FONT_SIZE);
  sprite("star-bar.png", layer, l.REQUIRED_TEXT_SCORE_POS_X, l.REQUIRED_TEXT_SCORE_POS_Y + kit::iPhoneAdjust(4),
         PLATE_PRIORITY);
  requiredText_ = inkLabel("0", layer, l.REQUIRED_TEXT_SCORE_POS_X, l.REQUIRED_TEXT_SCORE_POS_Y,
                        l.REQUIRED_TEXT_SCORE_SIZE_W, l.REQUIRED_TEXT_SCORE_SIZE_H, l.REQUIRED_TEXT_SCORE_FONT_SIZE);

  // The meter is a shared object, so it is attached afresh to this screen's layer. Its priorities
  // are set last, once its sprites may exist, with the fill one step above its bar.
  auto& meter = game::progressMeter();
  meter.init(layer, {l.METER_BAR_POS_X, l.METER_BAR_POS_Y, l.METER_POS_X, l.METER_POS_Y});
  meter.showMeter();
  // The meter's own sprites would lie under the panel at the layer's default priority.
  if (meter.bar()) meter.bar()->setPriority(PLATE_PRIORITY);
  if (meter.meter()) meter.meter()->setPriority(METER_PRIORITY);
}

void GameBoard::buildDecorations() {
  const auto layer = layer_.lock();
  const GameBoardLayout& l = layout_;
  // The round web hangs in the gap between the panel and the board, behind both, so that it
  // never covers the meter or a square.
  const struct {
    const char* frame;
    double x, y, sx, sy;
    int priority;
  } webs[] = {
      {"spider -02.png", l.WEB_1_LOC_X, l.WEB_1_LOC_Y, l.WEB_1_SCL_X, l.WEB_1_SCL_Y, PLATE_PRIORITY},
      {"spider -03.png", l.WEB_2_LOC_X, l.WEB_2_LOC_Y, l.WEB_2_SCL_X, l.WEB_2_SCL_Y, PLATE_PRIORITY},
      {"spider -04.png", l.WEB_3_LOC_X, l.WEB_3_LOC_Y, l.WEB_3_SCL_X, l.WEB_3_SCL_Y, BEHIND_BOARD_PRIORITY},
      {"spider -05.png", l.WEB_4_LOC_X, l.WEB_4_LOC_Y, l.WEB_4_SCL_X, l.WEB_4_SCL_Y, PLATE_PRIORITY},
      {"spider.png", l.SPIDER_LOC_X, l.SPIDER_LOC_Y, 1, 1, PLATE_PRIORITY},
  };
  for (const auto& w : webs) {
    auto web = sprite(w.frame, layer, w.x, w.y, w.priority);
    web->setScale(w.sx, w.sy);
    decorations_.push_back(web);
  }
  // Placed at the centre first because its final place depends on its own scaled size. With a half
  // width of 500 and a tree drawn 200 wide, x is 500 - 100 = 400, which puts its right edge on the
  // view's edge; the bottom works the same way.
  auto tree = sprite("tree.png", layer, 0, 0, PLATE_PRIORITY);
  tree->setScale(l.BOARD_SCALE_X, l.BOARD_SCALE_Y);
  tree->setLoc(halfWidth_ - tree->getWidth() * std::abs(tree->getScl().x) / 2,
               halfHeight_ - tree->getHeight() * std::abs(tree->getScl().y) / 2);
  decorations_.push_back(tree);
}

void GameBoard::buildButtons() {
  const auto layer = layer_.lock();
  const auto controlLayer = controlLayer_.lock();
  const GameBoardLayout& l = layout_;
  // Each rope's centre lies 70 units above its button's (35 on the iPhone layouts). Ropes go on
  // the board layer and buttons on the control layer, so moving one in the layout means moving the
  // other.
  for (const auto& [x, y] : {std::pair{l.BTN_UNDO_HANGER_POS_X, l.BTN_UNDO_HANGER_POS_Y},
                             std::pair{l.BTN_HELP_HANGER_POS_X, l.BTN_HELP_HANGER_POS_Y},
                             std::pair{l.BTN_MENU_HANGER_POS_X, l.BTN_MENU_HANGER_POS_Y}}) {
    auto rope = sprite("rope.png", layer, x, y, BOARD_PRIORITY);
    rope->setScale(1, 1.5);
  }
  // The name picks both frames: "undo" gives undo-button.png and undo-button-pressed.png.
  const auto button = [&](const char* name, double x, double y, std::function<void(sv::Event&)> onClick) {
    const std::string frame = std::string(name) + "-button";
    return sv::Button2::create({{"layer", controlLayer},
                                {"image", kit::newSpriteFromSheet(frame + ".png", kit::getGameAssetsId())},
                                {"imagePressed", kit::newSpriteFromSheet(frame + "-pressed.png", kit::getGameAssetsId())},
                                {"x", x},
                                {"y", y},
                                {"onClick", sv::Value::of(sv::EventCallback(std::move(onClick)))}});
  };
  // The selection is let go before the position steps back, so that none is carried over into the
  // restored position.
  undoButton_ = button("undo", l.BTN_UNDO_POS_X, l.BTN_UNDO_POS_Y, whenReady([](game::LE& engine) {
                         engine.deselectPiece();
                         engine.undo();
                       }));
  helpButton_ = button("help", l.BTN_HELP_POS_X, l.BTN_HELP_POS_Y,
                       whenReady([](game::LE&) { game::portOr(game::globals().gameHandler).showHelp(); }));
  pauseButton_ = button("pause", l.BTN_MENU_POS_X, l.BTN_MENU_POS_Y,
                        whenReady([](game::LE&) { game::portOr(game::globals().gameHandler).pauseGame(); }));
}

void GameBoard::updateScore(int score) {
  if (scoreText_) scoreText_->setText(std::to_string(score));
}

void GameBoard::updateLevel(int level) {
  if (levelText_) levelText_->setText("Level: " + std::to_string(level));
}

// The text shows the points still missing, not the points won: 45 of 60 shows 15.
void GameBoard::updateScoreProgress(int levelScore, int requiredScores) {
  if (requiredText_) requiredText_->setText(std::to_string(requiredScores - levelScore));
  double progress = 0;
  // The cast comes before the division, since an integer one would give 0 for any unfinished
  // level. 2 of 3 points give floor(66.7) = 66, so 100 is not reported before the level's points
  // are complete. The result is not capped: 90 of 60 passes on 150. With nothing required, any
  // points count as 100.
  if (levelScore > 0 && requiredScores > 0)
    progress = std::floor(static_cast<double>(levelScore) / requiredScores * 100);
  else if (levelScore > 0)
    progress = 100;
  game::progressMeter().update(progress);
}

// The marker is made and set bouncing at the first selection; later calls only move it until
// hideSelectPiece removes it.
void GameBoard::showSelectPiece(double x, double y) {
  const auto layer = layer_.lock();
  if (!layer) return;
  if (!selectMarker_) {
    selectMarker_ = sprite("effect-swipe.png", layer, x, y, SELECT_PRIORITY);
    selectMarker_->bounce(100);
  }
  selectMarker_->setLoc(x, y);
}

void GameBoard::hideSelectPiece() {
  if (!selectMarker_) return;
  selectMarker_->endBounce();
  destroy(selectMarker_);
}

// The position passed in is ignored: the badge sits at the layout's fixed place. Plate and text
// are made and destroyed together, so testing the plate covers both. A further combo changes the
// text, such as "3x", and sparks again.
void GameBoard::createComboEffect(int combo, double, double) {
  const auto layer = layer_.lock();
  if (!layer) return;
  const GameBoardLayout& l = layout_;
  if (!comboPlate_) {
    comboPlate_ = sprite("combo-bar.png", layer, l.COMBO_HANGER_POS_X, l.COMBO_HANGER_POS_Y, COMBO_PRIORITY);
    comboText_ = inkLabel("", layer, l.COMBO_POS_X, l.COMBO_POS_Y, l.TEXT_COMBO_MESSAGE_SIZE_W,
                       l.TEXT_COMBO_MESSAGE_SIZE_H, l.COMBO_MESSAGE_TEXT_FONT_SIZE);
    comboText_->setPriority(COMBO_PRIORITY + 1);
  }
  comboText_->setText(std::to_string(combo) + "x");
  game::portOr(game::globals().particleHelper)
      .createSparkingEffect(layer, l.COMBO_POS_X, l.COMBO_POS_Y, kit::iPhoneAdjust(200), kit::iPhoneAdjust(200), 1);
}

void GameBoard::hideComboEffect() {
  destroy(comboPlate_);
  destroy(comboText_);
}

void GameBoard::levelUp() {
  const auto layer = layer_.lock();
  if (!layer) return;
  const GameBoardLayout& l = layout_;
  // Each level-up owns its panel and text; the animations hold them weakly and take them away.
  auto panel = sprite("level-up-panel.png", layer, l.BOARD_POS_X, l.BOARD_POS_Y, LEVEL_UP_PRIORITY);
  panel->setScale(1.6, 1.6);
  auto panelAnimation = sv::Animation::create(panel);
  // The panel waits 1.7 s, then takes 1 s to vanish, so it is gone after 2.7 s, along with the
  // text.
  vanish(panelAnimation->wait(LEVEL_UP_HOLD), panel, -LEVEL_UP_GROWTH);
  panelAnimation->autoRelease().play();

  auto text = label("Level Up!", layer, l.BOARD_POS_X, l.BOARD_POS_Y, l.TEXT_READY_MESSAGE_SIZE_W,
                    l.TEXT_READY_MESSAGE_SIZE_H, l.READY_MESSAGE_TEXT_FONT_SIZE);
  text->setPriority(LEVEL_UP_PRIORITY + 1);
  // Starts with zero alpha so that the text is invisible until the animation below fades it in.
  text->setColor(1, 0.8, 0.2, 0);
  auto textAnimation = sv::Animation::create(text);
  vanish(textAnimation->seekColor(1, 0.8, 0.2, 1, LEVEL_UP_FADE, engine::EaseType::Linear)
             .wait(LEVEL_UP_STAY)
             .setColor(1, 1, 1, 1),
         text, LEVEL_UP_GROWTH);
  textAnimation->autoRelease().play();

  auto& background = game::backgroundManager();
  // The new background is loaded before it is dimmed, and at once, while the level-up animation is
  // still playing above it.
  background.loadBackground();
  background.dimBackground();
}

void GameBoard::showMatch5Dialog() { requestDialog("message"); }

void GameBoard::gameOver() { requestDialog("gameOver"); }

std::vector<std::string> GameBoard::pendingDialogs() const { return pending_->dialogIds; }

// Ignores a dialog that is still open or already waiting. Otherwise it refreshes the queue's
// manager and screen, which also apply to dialogs queued earlier, and makes the first offer
// immediately, so an accepted dialog needs no timer.
void GameBoard::requestDialog(const std::string& dialogId) {
  Pending& p = *pending_;
  const auto opened = p.opened.find(dialogId);
  if (opened != p.opened.end() && !opened->second.expired()) return;
  if (std::find(p.dialogIds.begin(), p.dialogIds.end(), dialogId) != p.dialogIds.end()) return;
  p.dialogIds.push_back(dialogId);
  p.manager = sceneManager_;
  p.programManager = !sceneManagerSet_;
  p.screen = layer_;
  p.offer();
}

}  // namespace screens
