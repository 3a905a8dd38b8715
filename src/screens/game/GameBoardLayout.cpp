#include "screens/game/GameBoardLayout.h"

#include "kit/KVN.h"
#include "kit/Utils.h"

namespace screens {
namespace {

// What every group shares: text boxes and sizes through iPhoneAdjust.
GameBoardLayout withTextBoxes(GameBoardLayout l) {
  l.TEXT_SCORE_SIZE_W = l.TEXT_LEVEL_SIZE_W = l.REQUIRED_TEXT_SCORE_SIZE_W = kit::iPhoneAdjust(340);
  l.TEXT_SCORE_SIZE_H = l.TEXT_LEVEL_SIZE_H = l.REQUIRED_TEXT_SCORE_SIZE_H = kit::iPhoneAdjust(120);
  l.TEXT_SCORE_FONT_SIZE = l.TEXT_LEVEL_FONT_SIZE = l.REQUIRED_TEXT_SCORE_FONT_SIZE = kit::iPhoneAdjust(26);
  l.TEXT_COMBO_MESSAGE_SIZE_W = kit::iPhoneAdjust(150);
  l.TEXT_COMBO_MESSAGE_SIZE_H = kit::iPhoneAdjust(50);
  l.COMBO_MESSAGE_TEXT_FONT_SIZE = kit::iPhoneAdjust(26);
  l.TEXT_READY_MESSAGE_SIZE_W = kit::iPhoneAdjust(800);
  l.TEXT_READY_MESSAGE_SIZE_H = kit::iPhoneAdjust(200);
  l.READY_MESSAGE_TEXT_FONT_SIZE = kit::iPhoneAdjust(60);
  return l;
}

// The side panel and what it holds, the buttons under their ropes and the combo badge, around
// the panel's x (`px`). Written for the large worlds (`f` 1; they fit 720 units of height as well
// as 768); the iPhone worlds take them at half size (`f` 0.5).
void placeSidePanel(GameBoardLayout& l, double px, double f) {
  l.HUD_POS_X = px;
  l.HUD_POS_Y = 140 * f;
  l.TEXT_GAMEMODE_TITLE_POS_X = px - 7 * f;
  l.TEXT_GAMEMODE_TITLE_POS_Y = -105 * f;
  l.TEXT_LEVEL_POS_X = px + 5 * f;
  l.TEXT_LEVEL_POS_Y = -44 * f;
  l.SCORE_LABEL_POS_X = l.TEXT_SCORE_POS_X = px + 25 * f;
  l.SCORE_LABEL_POS_Y = 142 * f;
  l.TEXT_SCORE_POS_Y = 140 * f;
  l.REQUIRED_TEXT_SCORE_POS_X = px + 20 * f;
  l.REQUIRED_TEXT_SCORE_POS_Y = 204 * f;
  l.METER_BAR_POS_X = l.METER_POS_X = px + 21 * f;
  l.METER_BAR_POS_Y = l.METER_POS_Y = 273 * f;
  l.BTN_UNDO_POS_X = l.BTN_UNDO_HANGER_POS_X = px + 20 * f;
  l.BTN_UNDO_POS_Y = -230 * f;
  l.BTN_UNDO_HANGER_POS_Y = -300 * f;
  l.BTN_HELP_POS_X = l.BTN_HELP_HANGER_POS_X = px - 40 * f;
  l.BTN_HELP_POS_Y = -280 * f;
  l.BTN_HELP_HANGER_POS_Y = -350 * f;
  l.BTN_MENU_POS_X = l.BTN_MENU_HANGER_POS_X = px - 95 * f;
  l.BTN_MENU_POS_Y = -220 * f;
  l.BTN_MENU_HANGER_POS_Y = -290 * f;
  l.COMBO_HANGER_POS_X = l.COMBO_POS_X = px + 120 * f;
  l.COMBO_HANGER_POS_Y = -270 * f;
  l.COMBO_POS_Y = -180 * f;
}

// The webs hang from the top corners and the top edge of what the layer shows, the round one
// in the gap under the side panel; the spider between the board's right edge and the view's.
void hangDecorations(GameBoardLayout& l, double halfWidth, double halfHeight) {
  l.showDecorations = true;
  l.WEB_1_LOC_X = -halfWidth + 90;
  l.WEB_1_LOC_Y = -halfHeight + 90;
  l.WEB_2_LOC_X = halfWidth - 75;
  l.WEB_2_LOC_Y = -halfHeight + 75;
  l.WEB_3_LOC_X = l.HUD_POS_X + 150;
  l.WEB_3_LOC_Y = halfHeight - 54;
  l.WEB_4_LOC_X = 300;
  l.WEB_4_LOC_Y = -halfHeight + 40;
  l.WEB_1_SCL_X = l.WEB_1_SCL_Y = l.WEB_2_SCL_X = l.WEB_2_SCL_Y = 1;
  l.WEB_3_SCL_X = l.WEB_3_SCL_Y = l.WEB_4_SCL_X = l.WEB_4_SCL_Y = 1;
  const double boardRight = l.BOARD_POS_X + 320 * l.BOARD_SCALE_X;
  l.SPIDER_LOC_X = (boardRight + halfWidth) / 2;
  l.SPIDER_LOC_Y = -140;
}

GameBoardLayout largeWorld(double boardX, double boardY, double halfWidth, double halfHeight) {
  GameBoardLayout l{};
  l.BOARD_POS_X = boardX;
  l.BOARD_POS_Y = boardY;
  l.BOARD_SCALE_X = l.BOARD_SCALE_Y = 1;
  // The panel a little left of the middle of the room between the view's left edge and the
  // board: -370 on the 768-unit world.
  placeSidePanel(l, (-halfWidth + boardX - 320) / 2 - 14, 1);
  l.TEXT_GAMEMODE_TITLE_SIZE_W = 180;
  l.TEXT_GAMEMODE_TITLE_SIZE_H = 30;
  l.TEXT_GAMEMODE_TITLE_FONT = 26;
  l.BADGE_POS_X = 22;
  l.BADGE_POS_Y = -25;
  hangDecorations(l, halfWidth, halfHeight);
  return withTextBoxes(l);
}

// The iPhone worlds (320 units high) have no room for decorations.
GameBoardLayout iPhoneWorld(double boardX, double boardY, double boardScale, double px) {
  GameBoardLayout l{};
  l.BOARD_POS_X = boardX;
  l.BOARD_POS_Y = boardY;
  l.BOARD_SCALE_X = l.BOARD_SCALE_Y = boardScale;
  placeSidePanel(l, px, 0.5);
  l.TEXT_GAMEMODE_TITLE_SIZE_W = 85;
  l.TEXT_GAMEMODE_TITLE_SIZE_H = 25;
  l.TEXT_GAMEMODE_TITLE_FONT = 13;
  l.BADGE_POS_X = 22;
  l.BADGE_POS_Y = -24;
  l.WEB_1_SCL_X = l.WEB_1_SCL_Y = l.WEB_2_SCL_X = l.WEB_2_SCL_Y = 0.9;
  l.WEB_3_SCL_X = l.WEB_3_SCL_Y = l.WEB_4_SCL_X = l.WEB_4_SCL_Y = 0.9;
  l.showDecorations = false;
  return withTextBoxes(l);
}

}  // namespace

GameBoardLayout gameBoardLayout(double halfWidth, double halfHeight) {
  // The board image lies under the squares of the rules engine's board geometry.
  if (kit::isGfx_16_9_640()) return iPhoneWorld(65.6, 2.6, 1, -180);
  if (kit::isGfx_3_2_320() || kit::isGfx_3_2_640()) return iPhoneWorld(65, 2, 0.95, -165);
  if (kit::isGfx_16_9_720() || kit::isGfx_16_9_1440() || kit::isGfx_16_10_800() || kit::isGfx_16_10_1600())
    return largeWorld(132, -1, halfWidth, halfHeight);
  return largeWorld(120, 0, halfWidth, halfHeight);
}

}  // namespace screens
