/*
 * Tests the sprites of board pieces with the real atlas and a real layer, while random draws come
 * from a script and particle effects only write to a log. The fixture loads a screen profile, then
 * builds the layer and the factory on it. Most tests take a piece from that factory, change it and
 * read back its frame, scale, place or layer. Nothing moves until a test steps the action tree, so
 * run times are counted in frames. The last test hands the same factory to the rules engine.
 */
#include "game/PieceSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "engine/platform/Device.h"
#include "game/BoardProfile.h"
#include "game/rules/LinesConstants.h"
#include "game/rules/LinesEngine.h"
#include "kit/Datablocks.h"
#include "kit/KVN.h"
#include "kit/TexturePacker.h"
#include "kit/Utils.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/manager/ResourceManager.h"

namespace game {
namespace {

// Draws from a script, then the lowest value.
class ScriptedDraws final : public RulesRandom {
 public:
  std::deque<int> script;
  int uniformInt(int lo, int hi) override {
    if (script.empty()) return lo;
    // An out-of-range entry is brought to the nearer bound: with lo 1 and hi 7, a scripted 9 gives
    // 7.
    const int value = std::clamp(script.front(), lo, hi);
    script.pop_front();
    return value;
  }
};

// Writes into the log of the RecordingEffects that made it, so calls on the helper and on the
// effect stand in one list in the order they came.
class RecordingEffect final : public ParticleObject {
 public:
  explicit RecordingEffect(std::vector<std::string>& log) : log_(log) {}
  void startEmitter() override { log_.push_back("startEmitter"); }
  void stopEmitter() override { log_.push_back("stopEmitter"); }
  void follow(const std::shared_ptr<sv::DisplayObject>& prop) override {
    followed = prop;
    log_.push_back("follow");
  }
  void setPriority(int priority) override { log_.push_back("setPriority " + std::to_string(priority)); }
  // Weak, so that the recorder does not keep a sprite alive after its piece has gone.
  std::weak_ptr<sv::DisplayObject> followed;

 private:
  std::vector<std::string>& log_;
};

class RecordingEffects final : public ParticleHelperPort {
 public:
  std::vector<std::string> log;
  // Declared after the log it writes to, and so destroyed before it.
  std::shared_ptr<RecordingEffect> last;
  std::shared_ptr<ParticleObject> createSpecialPieceEffect(const std::shared_ptr<sv::Layer>&, int value, int colorValue,
                                                           double, double) override {
    log.push_back("createSpecialPieceEffect " + std::to_string(value) + " " + std::to_string(colorValue));
    // The request is logged before this return, so a normal piece leaves one line and no effect,
    // and `last` still names the effect made before.
    if (isNormalPieceValue(value)) return nullptr;
    last = std::make_shared<RecordingEffect>(log);
    return last;
  }
  void removeParticleObject(const std::shared_ptr<ParticleObject>& object, double delay) override {
    // std::to_string prints six decimals, so a delay of 0.1 reads "0.100000" in the expected
    // lists.
    log.push_back(std::string("removeParticleObject ") + (object == last ? "last " : "other ") + std::to_string(delay));
  }
};

class PieceSprites : public testing::Test {
 protected:
  void SetUp() override {
    engine::actionTree().clear();
    sv::ResourceManager::setRoot(LINES_RES_DIR);
    useProfile(1024, 768);
    layer = sv::Layer::create();
    // The badge test reckons with this offset of 20 and -25.
    factory.emplace(layer, &effects, random, BadgeOffset{20, -25});
  }
  void TearDown() override {
    // The factory and the layer go before the atlas is unloaded, and the profile is set up again
    // once the injected device facts are withdrawn.
    factory.reset();
    layer.reset();
    kit::unloadGameAssets();
    engine::injectDeviceFacts(std::nullopt);
    kit::KVN::init();
    engine::actionTree().clear();
    engine::endFrame();
  }
  // The order matters: the old atlas goes first, then the device facts change, then KVN is set up
  // from them, and only then is the new atlas loaded. The layer and the factory stay, so a test
  // can change profile halfway and go on making pieces.
  void useProfile(int width, int height) {
    kit::unloadGameAssets();
    engine::injectDeviceFacts(engine::DeviceFacts{width, height, "iOS", ""});
    kit::KVN::init();
    kit::loadGameAssets();
  }
  // Ownership passes from the base pointer to the derived one, which gives the tests sprite() and
  // badge().
  std::unique_ptr<BoardPieceSprite> piece(int value, int colorValue) {
    std::unique_ptr<PieceSprite> made = factory->createPiece(value, colorValue);
    return std::unique_ptr<BoardPieceSprite>(dynamic_cast<BoardPieceSprite*>(made.release()));
  }
  static int frameIndex(const std::string& frame) {
    return kit::getTextureDeckFromTP(frame, kit::getGameAssetsId()).index;
  }
  bool onLayer(const std::shared_ptr<sv::DisplayObject>& object) const {
    const auto& props = layer->getProps();
    return std::find(props.begin(), props.end(), object) != props.end();
  }
  static void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::actionTree().step();
  }

  // Passed to the factory by address, so it has to outlive the factory and the pieces made from
  // it.
  RecordingEffects effects;
  std::shared_ptr<ScriptedDraws> random = std::make_shared<ScriptedDraws>();
  std::shared_ptr<sv::Layer> layer;
  std::optional<BoardPieceSpriteFactory> factory;
};

// For value 20 the frame depends on the colour. Colours 1, 2 and 7 are used as given, but {20, 8,
// 6} falls back on the draw: 6 gives blend-purple.png and is also the colour passed to the effect.
TEST_F(PieceSprites, FramesByValue) {
  struct Case {
    int value;
    int colorValue;
    int draw;  // the presentation's draw, where one is made
    const char* frame;
    int effectColour;
  };
  const Case cases[] = {
      {1, 0, 0, "monster-white-1.png", 0},  {2, 0, 0, "monster-cyan-1.png", 0},
      {3, 0, 0, "monster-green-1.png", 0},  {4, 0, 0, "monster-red-1.png", 0},
      {5, 0, 0, "monster-blue-1.png", 0},   {6, 0, 0, "monster-purple-1.png", 0},
      {7, 0, 0, "monster-orange-1.png", 0}, {30, 0, 0, "Multi-color.png", 0},
      {40, 0, 0, "Bomb.png", 0},            {50, 0, 0, "LARGER-BOMB.png", 0},
      {20, 1, 0, "blend-white.png", 1},     {20, 2, 0, "blend-cayon.png", 2},
      {20, 7, 0, "blend-orange.png", 7},
      // Without a colour of its own, a drawn one, for the frame and the effect alike.
      {20, 0, 4, "blend-red.png", 4},       {20, 8, 6, "blend-purple.png", 6},
      {20, -1, 2, "blend-cayon.png", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + ":" + std::to_string(c.colorValue));
    // Assigning replaces the whole script, so a draw that one case left unused cannot reach the
    // next.
    random->script = {c.draw};
    effects.log.clear();
    auto sprite = piece(c.value, c.colorValue);
    // Without this, the comparison below could pass on two zeros.
    ASSERT_GT(frameIndex(c.frame), 0);
    EXPECT_EQ(sprite->sprite()->getIndex(), frameIndex(c.frame));
    EXPECT_EQ(sprite->sprite()->getDeck(), kit::getTextureDeckFromTP(c.frame, "game").deck);
    ASSERT_FALSE(effects.log.empty());
    // Only the first entry is compared, because special pieces log further calls after it.
    EXPECT_EQ(effects.log[0], "createSpecialPieceEffect " + std::to_string(c.value) + " " + std::to_string(c.effectColour));
    EXPECT_TRUE(onLayer(sprite->sprite()));
  }
}

TEST_F(PieceSprites, ASpecialPiecesEffectFollowsItAndGoesWithIt) {
  auto bomb = piece(SPECIAL_PIECE_BOMB, 0);
  const std::vector<std::string> made = {"createSpecialPieceEffect 40 0", "setPriority 5", "follow"};
  EXPECT_EQ(effects.log, made);
  EXPECT_EQ(effects.last->followed.lock(), bomb->sprite());
  // Hiding shows up as stopEmitter and showing as startEmitter in the full list below.
  bomb->setVisibleFollowedParticle(false);
  bomb->setVisibleFollowedParticle(true);
  // A second owner keeps the sprite alive past its piece, so that its absence from the layer can
  // be checked.
  const std::shared_ptr<sv::Sprite> sprite = bomb->sprite();
  bomb.reset();
  const std::vector<std::string> all = {"createSpecialPieceEffect 40 0", "setPriority 5", "follow", "stopEmitter",
                                        "startEmitter", "removeParticleObject last 0.100000"};
  EXPECT_EQ(effects.log, all);
  EXPECT_FALSE(onLayer(sprite));
  // A normal piece has no effect to take away.
  effects.log.clear();
  piece(3, 0).reset();
  EXPECT_EQ(effects.log, std::vector<std::string>{"createSpecialPieceEffect 3 0"});
}

TEST_F(PieceSprites, ScalesArePiecesOfTheProfileScale) {
  for (auto [width, height, base] : {std::tuple{1024, 768, 1.0}, std::tuple{960, 640, 0.5}, std::tuple{480, 320, 0.5}}) {
    SCOPED_TRACE(std::to_string(width));
    // The sprite of the previous round has gone out of scope by now, before its atlas is unloaded.
    useProfile(width, height);
    auto sprite = piece(2, 0);
    EXPECT_DOUBLE_EQ(sprite->sprite()->getScl().x, base);
    sprite->setScale(PIECE_SCALE_X, PIECE_SCALE_Y);
    // The piece's scale multiplies the profile's: at 960 x 640 it is 0.5 * 0.72 = 0.36, not 0.72.
    EXPECT_NEAR(sprite->sprite()->getScl().x, base * 0.72, 1e-6);
    // The atlas frames are y up: the sprite stays mirrored in y.
    EXPECT_NEAR(sprite->sprite()->getScl().y, -base * 0.72, 1e-6);
    sprite->setPriority(PIECE_PRIORITY);
    EXPECT_EQ(sprite->sprite()->getPriority(), PIECE_PRIORITY);
  }
}

TEST_F(PieceSprites, ABadgeCountsOnThePieceAndTravelsWithIt) {
  auto sprite = piece(4, 0);
  sprite->setScale(PIECE_SCALE_X, PIECE_SCALE_Y);
  sprite->setLocation(-145, -266);
  sprite->showBadge(9);
  ASSERT_TRUE(sprite->badge());
  EXPECT_EQ(sprite->badge()->getIndex(), frameIndex("number-9.png"));
  EXPECT_EQ(sprite->badge()->getPriority(), PIECE_BADGE_PRIORITY);
  EXPECT_TRUE(onLayer(sprite->badge()));
  // The offset is in the piece's units.
  EXPECT_NEAR(sprite->badge()->getLoc().x, -145 + 20 * 0.72, 1e-3);
  // With the piece at (-145, -266) and scale 0.72, the offset shrinks to (14.4, -18) and the badge
  // sits at (-130.6, -284).
  EXPECT_NEAR(sprite->badge()->getLoc().y, -266 - 25 * 0.72, 1e-3);
  sprite->showBadge(3);
  EXPECT_EQ(sprite->badge()->getIndex(), frameIndex("number-3.png"));

  // A run of 0.1 s, linear, from the frame after it was asked for; the badge alongside.
  sprite->moveTo(-145, -66.5, 0.1);
  // At 60 frames a second the run takes 6 frames after one of waiting. Four steps therefore cover
  // 3 of 6: half of the 199.5 units from -266 to -66.5, which is -166.25. Three more finish it.
  stepFrames(4);
  EXPECT_NEAR(sprite->sprite()->getLoc().y, -166.25, 1e-3);
  stepFrames(3);
  EXPECT_NEAR(sprite->sprite()->getLoc().y, -66.5, 1e-3);
  EXPECT_NEAR(sprite->badge()->getLoc().y, -66.5 - 25 * 0.72, 1e-3);
  // A run asked for before the last has ended starts where the last one ends.
  sprite->moveTo(-145, 0, 0.1);
  stepFrames(2);
  sprite->moveTo(0, 0, 0.1);
  // Seven steps are the new run's own waiting frame and its six of movement. The five that the
  // earlier run still had to go are not waited for.
  stepFrames(7);
  EXPECT_NEAR(sprite->sprite()->getLoc().x, 0, 1e-3);
  EXPECT_NEAR(sprite->sprite()->getLoc().y, 0, 1e-3);
  EXPECT_NEAR(sprite->badge()->getLoc().y, -25 * 0.72, 1e-3);

  sprite->setStoned(true);
  EXPECT_FLOAT_EQ(sprite->sprite()->getColor().r, 0.5f);
  sprite->setStoned(false);
  EXPECT_FLOAT_EQ(sprite->sprite()->getColor().r, 1.0f);

  // Held here so that the badge can still be looked for on the layer after its piece is destroyed.
  const std::shared_ptr<sv::Sprite> badge = sprite->badge();
  sprite.reset();
  EXPECT_FALSE(onLayer(badge));
}

TEST_F(PieceSprites, ANextPieceGrowsOntoItsSquare) {
  auto sprite = piece(5, 0);
  sprite->setScale(NEXT_PIECE_SCALE_X, NEXT_PIECE_SCALE_Y);
  sprite->growTo(PIECE_SCALE_X, PIECE_SCALE_Y, 1.0);
  stepFrames(30);
  const double halfway = sprite->sprite()->getScl().x;
  // The bounds only ask for a size strictly between start and end, so the growth curve is left
  // open.
  EXPECT_GT(halfway, 0.3);
  EXPECT_LT(halfway, 0.72);
  // 30 + 31 = 61 steps: one frame of waiting and the 60 of a one-second run.
  stepFrames(31);
  EXPECT_NEAR(sprite->sprite()->getScl().x, 0.72, 1e-6);
  EXPECT_NEAR(sprite->sprite()->getScl().y, -0.72, 1e-6);
}

TEST_F(PieceSprites, ArrowsTurnAndMirror) {
  auto made = factory->createArrow("arrow-2.png");
  auto& arrow = dynamic_cast<BoardPieceSprite&>(*made);
  EXPECT_EQ(arrow.sprite()->getIndex(), frameIndex("arrow-2.png"));
  // An arrow asks for no particle effect, unlike a piece, which asks even when it gets none.
  EXPECT_TRUE(effects.log.empty());
  arrow.setPriority(DOT_PRIORITY);
  arrow.setRotation(-90);
  arrow.setFlip(true, false);
  EXPECT_DOUBLE_EQ(arrow.sprite()->getRot().z, -90);
  // An unflipped sprite has scale (1, -1) because of the atlas mirroring. Flipping x gives (-1,
  // -1).
  EXPECT_DOUBLE_EQ(arrow.sprite()->getScl().x, -1);
  EXPECT_DOUBLE_EQ(arrow.sprite()->getScl().y, -1);
  // Each call sets both axes afresh: x returns to 1, and the y flip cancels the mirroring, giving
  // 1.
  arrow.setFlip(false, true);
  EXPECT_DOUBLE_EQ(arrow.sprite()->getScl().x, 1);
  EXPECT_DOUBLE_EQ(arrow.sprite()->getScl().y, 1);
  EXPECT_EQ(arrow.sprite()->getPriority(), DOT_PRIORITY);
}

TEST_F(PieceSprites, TheIdleAnimationShowsAnotherFrame) {
  auto sprite = piece(6, 0);
  sprite->setFrame("monster-purple-3.png");
  EXPECT_EQ(sprite->sprite()->getIndex(), frameIndex("monster-purple-3.png"));
}

// The engine drives real sprites: the piece is carried to its target on the board layer.
TEST_F(PieceSprites, AMovedPieceArrivesOnItsSquare) {
  // Gives the engine the same saved game whatever mode it asks for, which puts a known piece on a
  // known square.
  struct OneGame final : GameDataPort {
    GameSaveData data;
    std::optional<GameSaveData> loadGame(int) override { return data; }
  } saved;
  saved.data.gridData[0][0].value = 3;
  LE engine;
  LinesEngineOptions options = defaultLinesEngineOptions();
  options.geometry = boardGeometryForProfile();
  LinesEnginePorts ports;
  ports.pieceSprites = &*factory;
  ports.particleHelper = &effects;
  ports.gameData = &saved;
  engine.init(GAME_MODE_CLASSIC, ports, options);
  engine.continueGame();
  ASSERT_TRUE(engine.isStateReady());
  // Kept to check that the very same piece, not a new one of equal value, stands on the target
  // square.
  const PieceRef moving = engine.board()[0][0].piece;
  const std::shared_ptr<sv::Sprite> sprite = dynamic_cast<BoardPieceSprite&>(*moving->sprite).sprite();
  EXPECT_NEAR(sprite->getScl().x, 0.72, 1e-6);
  ASSERT_TRUE(engine.movePiece(engine.cellAt(0, 0), {2, 2}));
  // The limit of 60 frames makes an engine stuck in the moving state fail the check below instead
  // of looping for ever.
  for (int frame = 0; frame < 60 && engine.state() == LINES_STATE_MOVING; ++frame) stepFrames(1);
  EXPECT_NE(engine.state(), LINES_STATE_MOVING);
  EXPECT_EQ(engine.board()[2][2].piece, moving);
  // The sprite's run ends in the frame after the rules' own timing.
  stepFrames(1);
  // Squares are 66.5 apart from (-145, -266), so two steps along each axis lead to (-12, -133).
  EXPECT_NEAR(sprite->getLoc().x, -145 + 2 * 66.5, 1e-3);
  EXPECT_NEAR(sprite->getLoc().y, -266 + 2 * 66.5, 1e-3);
  EXPECT_TRUE(onLayer(sprite));
  // Detaching has to take the sprite off the layer even though this test still holds a reference
  // to it.
  engine.detach();
  EXPECT_FALSE(onLayer(sprite));
}

}  // namespace
}  // namespace game
