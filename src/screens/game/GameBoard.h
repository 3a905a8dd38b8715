#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/rules/LinesEnginePorts.h"
#include "screens/game/GameBoardLayout.h"

namespace sv {
class Button2;
class Layer;
class SceneManager;
class Sprite;
class TextLabel;
}  // namespace sv

namespace screens {

// The in-game HUD (`gameBoard`): the board image, the side panel with the mode, score, level,
// points needed and meter, the undo, help and pause buttons, the selection marker, the combo
// badge, the level-up animation and the game-over and match-five dialogs. It holds no rule:
// the rules engine tells it what to show.
class GameBoard final : public game::GameBoardPort {
 public:
  static constexpr const char* FONT = "fonts/[z] Arista.ttf";

  GameBoard();
  ~GameBoard() override;

  void init(int mode, const std::shared_ptr<sv::Layer>& layer,
            const std::shared_ptr<sv::Layer>& controlLayer) override;
  void updateScore(int score) override;
  void updateLevel(int level) override;
  void updateScoreProgress(int levelScore, int requiredScores) override;
  void levelUp() override;
  void showMatch5Dialog() override;
  void gameOver() override;
  void createComboEffect(int combo, double x, double y) override;
  void hideComboEffect() override;
  void showSelectPiece(double x, double y) override;
  void hideSelectPiece() override;

  // The scene manager the dialogs open on; the program's when none is given.
  void setSceneManager(std::weak_ptr<sv::SceneManager> manager);

  const GameBoardLayout& layout() const { return layout_; }
  const std::shared_ptr<sv::TextLabel>& scoreText() const { return scoreText_; }
  const std::shared_ptr<sv::TextLabel>& levelText() const { return levelText_; }
  const std::shared_ptr<sv::TextLabel>& requiredText() const { return requiredText_; }
  const std::shared_ptr<sv::TextLabel>& modeTitle() const { return modeTitle_; }
  const std::shared_ptr<sv::Sprite>& selectMarker() const { return selectMarker_; }
  const std::shared_ptr<sv::Sprite>& comboPlate() const { return comboPlate_; }
  const std::shared_ptr<sv::TextLabel>& comboText() const { return comboText_; }
  const std::shared_ptr<sv::Button2>& undoButton() const { return undoButton_; }
  const std::shared_ptr<sv::Button2>& helpButton() const { return helpButton_; }
  const std::shared_ptr<sv::Button2>& pauseButton() const { return pauseButton_; }
  // The webs, the spider and the tree; empty on the iPhone profiles.
  const std::vector<std::shared_ptr<sv::Sprite>>& decorations() const { return decorations_; }
  // Dialogs refused by the scene manager, still to be opened ("gameOver", "message").
  std::vector<std::string> pendingDialogs() const;

 private:
  struct Pending;

  void buildPanel(int mode);
  void buildDecorations();
  void buildButtons();
  void requestDialog(const std::string& dialogId);
  void resetPending();

  GameBoardLayout layout_{};
  // What the board layer shows, from its centre, in its units.
  double halfWidth_ = 0, halfHeight_ = 0;
  std::weak_ptr<sv::Layer> layer_, controlLayer_;
  std::shared_ptr<sv::TextLabel> modeTitle_, scoreText_, levelText_, requiredText_, comboText_;
  std::shared_ptr<sv::Sprite> selectMarker_, comboPlate_;
  std::shared_ptr<sv::Button2> undoButton_, helpButton_, pauseButton_;
  std::vector<std::shared_ptr<sv::Sprite>> decorations_;
  std::weak_ptr<sv::SceneManager> sceneManager_;
  bool sceneManagerSet_ = false;
  // Held weakly by its retry timer: a new game screen drops what the last one left waiting.
  std::shared_ptr<Pending> pending_;
};

// The program's HUD.
GameBoard& gameBoard();

}  // namespace screens
