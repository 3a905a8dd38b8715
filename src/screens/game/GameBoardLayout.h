#pragma once

// Where the in-game HUD places its parts on the board layer, by screen profile: positions in
// the layer's own units (origin at the centre, y downward), text boxes and sizes already
// through iPhoneAdjust.
namespace screens {

struct GameBoardLayout {
  double BOARD_POS_X, BOARD_POS_Y, BOARD_SCALE_X, BOARD_SCALE_Y;
  double HUD_POS_X, HUD_POS_Y;
  double TEXT_GAMEMODE_TITLE_POS_X, TEXT_GAMEMODE_TITLE_POS_Y;
  double TEXT_GAMEMODE_TITLE_SIZE_W, TEXT_GAMEMODE_TITLE_SIZE_H, TEXT_GAMEMODE_TITLE_FONT;
  double SCORE_LABEL_POS_X, SCORE_LABEL_POS_Y;
  double TEXT_SCORE_POS_X, TEXT_SCORE_POS_Y, TEXT_SCORE_SIZE_W, TEXT_SCORE_SIZE_H, TEXT_SCORE_FONT_SIZE;
  double TEXT_LEVEL_POS_X, TEXT_LEVEL_POS_Y, TEXT_LEVEL_SIZE_W, TEXT_LEVEL_SIZE_H, TEXT_LEVEL_FONT_SIZE;
  double REQUIRED_TEXT_SCORE_POS_X, REQUIRED_TEXT_SCORE_POS_Y;
  double REQUIRED_TEXT_SCORE_SIZE_W, REQUIRED_TEXT_SCORE_SIZE_H, REQUIRED_TEXT_SCORE_FONT_SIZE;
  double METER_BAR_POS_X, METER_BAR_POS_Y, METER_POS_X, METER_POS_Y;
  double WEB_1_LOC_X, WEB_1_LOC_Y, WEB_2_LOC_X, WEB_2_LOC_Y, WEB_3_LOC_X, WEB_3_LOC_Y, WEB_4_LOC_X, WEB_4_LOC_Y;
  double WEB_1_SCL_X, WEB_1_SCL_Y, WEB_2_SCL_X, WEB_2_SCL_Y, WEB_3_SCL_X, WEB_3_SCL_Y, WEB_4_SCL_X, WEB_4_SCL_Y;
  double SPIDER_LOC_X, SPIDER_LOC_Y;
  double BTN_UNDO_HANGER_POS_X, BTN_UNDO_HANGER_POS_Y, BTN_HELP_HANGER_POS_X, BTN_HELP_HANGER_POS_Y;
  double BTN_MENU_HANGER_POS_X, BTN_MENU_HANGER_POS_Y;
  double BTN_UNDO_POS_X, BTN_UNDO_POS_Y, BTN_HELP_POS_X, BTN_HELP_POS_Y, BTN_MENU_POS_X, BTN_MENU_POS_Y;
  double COMBO_HANGER_POS_X, COMBO_HANGER_POS_Y, COMBO_POS_X, COMBO_POS_Y;
  double TEXT_COMBO_MESSAGE_SIZE_W, TEXT_COMBO_MESSAGE_SIZE_H, COMBO_MESSAGE_TEXT_FONT_SIZE;
  double TEXT_READY_MESSAGE_SIZE_W, TEXT_READY_MESSAGE_SIZE_H, READY_MESSAGE_TEXT_FONT_SIZE;
  // Where a countdown badge sits relative to its piece.
  double BADGE_POS_X, BADGE_POS_Y;
  // The iPhone views have no room for the webs, the spider and the tree.
  bool showDecorations;
};

// The layout of the screen profile fixed at start-up. The corner webs hang from the corners
// of what the board layer shows: `halfWidth` and `halfHeight` in the layer's units.
GameBoardLayout gameBoardLayout(double halfWidth, double halfHeight);

}  // namespace screens
