/*
 * Checks the board's measurements, the way from a touch to a square and the arrows of a path, with
 * plain numbers as the expected results. The parameterised fixture poses as one device per table
 * row, takes the geometry for it and compares squares, touch rectangle, touch conversion and move
 * time. The device facts are global state, so a test that injects them takes them out again and
 * initialises KVN once more. The arrow test needs no device at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/Device.h"
#include "game/BoardProfile.h"
#include "game/rules/LinesUtils.h"
#include "kit/KVN.h"
#include "sv/display/Layer.h"

namespace game {
namespace {

struct ProfileGeometry {
  const char* brand;
  int width, height;
  // The margins are the centre of square (0,0) in layer units, measured from the middle of the
  // screen. The global scale is what a distance in view pixels is multiplied by to get layer
  // units.
  double cell, left, top, moveUnits, globalScale;
};

// One profile of each group of the table, and both members of the iPhone groups.
const ProfileGeometry kProfiles[] = {
    {"Desktop", 1024, 768, 66.5, -145, -266, 400, 1},
    {"iOS", 2048, 1536, 66.5, -145, -266, 400, 0.5},
    {"iOS", 1136, 640, 33.4, -68, -131, 200, 0.5},
    {"iOS", 480, 320, 31.5, -61, -124, 200, 1},
    {"iOS", 960, 640, 31.5, -61, -124, 200, 0.5},
    {"Desktop", 1280, 800, 66.5, -134, -267, 400, 1},
    {"Desktop", 2560, 1600, 66.5, -134, -267, 400, 0.5},
    {"Desktop", 2560, 1440, 66.5, -134, -267, 400, 0.5},
    {"Desktop", 1280, 720, 66.5, -134, -267, 400, 1},
    // A view of no profile takes the 1024x768 board at its own scale.
    {"Desktop", 1600, 900, 66.5, -145, -266, 400, 1},
};

class BoardGeometryByProfile : public testing::TestWithParam<ProfileGeometry> {
 protected:
  void SetUp() override {
    const ProfileGeometry& p = GetParam();
    // The order matters: the facts are injected before KVN is initialised, and the geometry is
    // taken last, so that it belongs to this row's view and not to that of an earlier test.
    engine::injectDeviceFacts(engine::DeviceFacts{p.width, p.height, p.brand, ""});
    kit::KVN::init();
    geometry = boardGeometryForProfile();
  }
  void TearDown() override {
    engine::injectDeviceFacts(std::nullopt);
    kit::KVN::init();
  }
  // The screen pixel of a point in layer units of the board layer.
  double screenX(double x) const { return kit::KVN::getScreenWidth() / 2.0 + x / geometry.globalScaleX / kit::KVN::getScaleX(); }
  double screenY(double y) const { return kit::KVN::getScreenHeight() / 2.0 + y / geometry.globalScaleY / kit::KVN::getScaleY(); }
  BoardGeometry geometry;
};

TEST_P(BoardGeometryByProfile, SquaresAndTheTouchRectangle) {
  const ProfileGeometry& p = GetParam();
  EXPECT_DOUBLE_EQ(geometry.cellWidth, p.cell);
  EXPECT_DOUBLE_EQ(geometry.cellHeight, p.cell);
  EXPECT_DOUBLE_EQ(geometry.leftMargin, p.left);
  EXPECT_DOUBLE_EQ(geometry.topMargin, p.top);
  EXPECT_DOUBLE_EQ(geometry.moveUnits, p.moveUnits);
  EXPECT_DOUBLE_EQ(geometry.globalScaleX, p.globalScale);
  const BoardPosition position = setupBoardPosition(geometry);
  // Positions are centres, indexed by row and then column. At 1024x768 the last one has x = -145 +
  // 8 * 66.5 = 387 and y = -266 + 532 = 266.
  EXPECT_DOUBLE_EQ(position[8][8].x, p.left + 8 * p.cell);
  EXPECT_DOUBLE_EQ(position[8][8].y, p.top + 8 * p.cell);

  // In touch units (view pixels from the centre), a layer unit is 1 / GLOBAL_SCALE.
  const double s = p.globalScale;
  // The rectangle starts half a cell before the first centre. At 1024x768 that gives x from -145 -
  // 33.25 = -178.25 to -178.25 + 598.5 = 420.25, and y from -299.25 to 299.25. At 2048x1536 the
  // scale of 0.5 doubles these numbers.
  const double minX = (p.left - p.cell / 2) / s, minY = (p.top - p.cell / 2) / s;
  const double maxX = minX + 9 * p.cell / s, maxY = minY + 9 * p.cell / s;
  const double w = p.cell / s;
  struct Edge {
    const char* what;
    double x, y;
    PieceIndex square;
    bool inside;
  };
  // The far edges count as inside the rectangle, yet a touch exactly on one gives row or column 9,
  // so the 1e-9 is what keeps the corner in square (8,8). Left of and above the board the index is
  // mirrored: 1.2 cells above the top gives row 1. An index therefore does not tell whether the
  // touch was on the board, and isInBoardTouchArea has to be asked as well.
  const Edge edges[] = {
      {"top left corner", minX, minY, {0, 0}, true},
      {"bottom right corner", maxX - 1e-9, maxY - 1e-9, {8, 8}, true},
      {"on the right edge", maxX, minY + w / 2, {0, 9}, true},
      {"on the bottom edge", minX + w / 2, maxY, {9, 0}, true},
      {"left of the board, mirrored", minX - w / 3, minY + w / 2, {0, 0}, false},
      {"above the board, mirrored", minX + 1.5 * w, minY - 1.2 * w, {1, 1}, false},
      {"beyond the right edge", maxX + 1, minY, {0, 9}, false},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(getPieceIndex(geometry, e.x, e.y), e.square);
    EXPECT_EQ(isInBoardTouchArea(geometry, e.x, e.y), e.inside);
  }

  // A touch on a square's centre on the screen finds that square through the board layer.
  auto layer = sv::Layer::create();
  const auto convert = boardTouchConversion(layer);
  for (PieceIndex square : {PieceIndex{0, 0}, PieceIndex{8, 8}, PieceIndex{3, 7}}) {
    const PiecePos& centre = position[square.row][square.col];
    // screenX and screenY go from layer units to the screen and the conversion goes back to touch
    // units, so a scale applied on one side only would lead to another square.
    const PiecePos touch = convert(screenX(centre.x), screenY(centre.y));
    EXPECT_TRUE(isInBoardTouchArea(geometry, touch.x, touch.y));
    EXPECT_EQ(getPieceIndex(geometry, touch.x, touch.y), square) << square.row << "," << square.col;
  }

  // One square at the pieces' speed: about 0.04 s on every profile.
  EXPECT_DOUBLE_EQ(moveDuration(geometry, position[0][0], position[0][1], 0.25), 0.04);
}

INSTANTIATE_TEST_SUITE_P(Profiles, BoardGeometryByProfile, testing::ValuesIn(kProfiles),
                         [](const testing::TestParamInfo<ProfileGeometry>& profile) {
                           // GoogleTest wants unique names of letters, digits and underscores,
                           // such as Desktop_1024x768. A second row with the same brand and size
                           // would clash.
                           return std::string(profile.param.brand) + "_" + std::to_string(profile.param.width) + "x" +
                                  std::to_string(profile.param.height);
                         });

TEST(BoardTouchConversion, DividesByTheBoardLayersScaleWhileTheLayerLives) {
  engine::injectDeviceFacts(engine::DeviceFacts{1024, 768, "Desktop", ""});
  kit::KVN::init();
  auto layer = sv::Layer::create();
  layer->setScl(2, 2);
  const auto convert = boardTouchConversion(layer);
  // The centre of a 1024x768 view is (512, 384), so the touch lies 100 pixels from it both ways,
  // and the layer's scale of 2 halves that to 50.
  EXPECT_DOUBLE_EQ(convert(612, 484).x, 50);
  EXPECT_DOUBLE_EQ(convert(612, 484).y, 50);
  // This drops the test's own pointer to the layer. The conversion must not keep the layer alive:
  // it then works without the scale and gives the plain 100.
  layer.reset();
  EXPECT_DOUBLE_EQ(convert(612, 484).x, 100);
  engine::injectDeviceFacts(std::nullopt);
  kit::KVN::init();
}

// Straight nodes turn with the way to the target; corners by where the piece arrives from
// and leaves towards (up is towards row 0).
TEST(PathArrows, FrameRotationAndFlipByNeighbours) {
  struct Case {
    const char* what;
    PieceIndex towardsTarget, towardsStart;  // neighbours of the node (4,4)
    const char* frame;
    double rotation;
    bool flipX, flipY;
  };
  // Rotation is in degrees, clockwise, and a flip is applied before the turn. Unturned, arrow-2
  // comes from the right and leaves upwards. For "from below, left" flipY makes it come from the
  // right and leave downwards, and the turn by 90 then makes it come from below and leave to the
  // left. Turning first and flipping afterwards would give a different corner.
  const Case cases[] = {
      {"straight up", {3, 4}, {5, 4}, "arrow-1.png", 0, false, false},
      {"straight down", {5, 4}, {3, 4}, "arrow-1.png", 180, false, false},
      {"straight left", {4, 3}, {4, 5}, "arrow-1.png", -90, false, false},
      {"straight right", {4, 5}, {4, 3}, "arrow-1.png", 90, false, false},
      {"from the left, up", {3, 4}, {4, 3}, "arrow-2.png", 0, true, false},
      {"from the right, up", {3, 4}, {4, 5}, "arrow-2.png", 0, false, false},
      {"from the left, down", {5, 4}, {4, 3}, "arrow-2.png", 180, false, false},
      {"from the right, down", {5, 4}, {4, 5}, "arrow-2.png", 180, true, false},
      {"from above, left", {4, 3}, {3, 4}, "arrow-2.png", -90, false, false},
      {"from below, left", {4, 3}, {5, 4}, "arrow-2.png", 90, false, true},
      {"from above, right", {4, 5}, {3, 4}, "arrow-2.png", 90, true, false},
      {"from below, right", {4, 5}, {5, 4}, "arrow-2.png", 90, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ArrowLook look = pathArrowFor({4, 4}, c.towardsTarget, c.towardsStart);
    // The frame is a C string, so its characters are compared and not the pointers.
    EXPECT_STREQ(look.frame, c.frame);
    EXPECT_DOUBLE_EQ(look.rotation, c.rotation);
    EXPECT_EQ(look.flipX, c.flipX);
    EXPECT_EQ(look.flipY, c.flipY);
  }
}

}  // namespace
}  // namespace game
