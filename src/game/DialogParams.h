#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sv/display/SceneParams.h"

namespace game {

// The opening parameters of the dialog scene. The caller fills them; the scene writes
// `showCloseButton` before it builds the kind, and the kind's buttons work from the same record.
struct DialogParams : sv::SceneParams {
  // "options", "pauseGame", "gameOver", "message", "yesNo", "newGameConfirm", "credits"; any
  // other value gives the plain message.
  std::string dialogId;
  std::optional<std::string> title;
  std::string msgTxt;
  // Exactly true selects the small board.
  std::optional<bool> isSmallBoard;
  bool showCloseButton = true;
  int mode = 0;
  std::function<void()> onYesClick, onNoClick;
  std::function<void()> onContinueGameClick, onNewGameClick;
  // After the close button (or the back key) has closed the dialog.
  std::function<void()> callback;
};

// The dialog scene as the Android back key reaches it.
class DialogClosePort {
 public:
  virtual ~DialogClosePort() = default;
  // Whether the live dialog has a close button.
  virtual bool hasCloseButton() const = 0;
  // What its close button does, with `params` in place of the dialog's own.
  virtual void onCloseClick(const DialogParams& params) = 0;
};

}  // namespace game
