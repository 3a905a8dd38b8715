#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/DialogParams.h"
#include "sv/display/SceneHandler.h"

namespace sv {
class Animation;
class Button2;
class Event;
class Group;
class Layer;
class Sprite;
class TextLabel;
}  // namespace sv

namespace screens {

// What every kind draws first: the board, the title when the params have one, the close button
// when the kind has one.
struct DialogFrame {
    std::shared_ptr<sv::Sprite> board;
    std::shared_ptr<sv::TextLabel> title;
    std::shared_ptr<sv::Button2> btnClose;
    // 0.8 of the board's drawn width: the width of the kinds' text boxes.
    double textWidth = 0;
};

struct VolumeSlider;

// One dialog of the stack.
struct Dialog {
    // The size of the dialog layer's view; holds every widget of the dialog.
    std::shared_ptr<sv::Group> group;
    DialogFrame basicDialog;
    std::string id;
    // The record the dialog was built from; its buttons act on it.
    std::shared_ptr<game::DialogParams> params;
    std::vector<std::shared_ptr<VolumeSlider>> sliders;
    // The fade and shrink of a dialog popped off the stack.
    std::shared_ptr<sv::Animation> leaving;
    bool destroyed = false;
};

// The handler of the one modal scene that shows every dialog of the game. It dims everything
// below, draws its dialogs on two front layers (the dim, then the dialog), and keeps them on a
// stack whose last one is live. Made afresh for every opening.
class DialogScene final : public sv::SceneHandler,
                          public game::DialogClosePort,
                          public std::enable_shared_from_this<DialogScene> {
  public:
    void onCreate(sv::SceneParams& params) override;
    void onDestroy() override;

    // Whether the live dialog has a close button; false on an empty stack.
    bool hasCloseButton() const override;
    // The close button and the back key: with more than one dialog the top one pops out and the
    // scene stays; otherwise the scene closes at once (the pause dialog resumes the game first).
    // Then the params' callback. Nothing without a close button.
    void onCloseClick(const game::DialogParams& params) override;

    // Building blocks of the kinds.
    std::shared_ptr<sv::Group> createDialogGroup();
    DialogFrame createBasicDialog(const game::DialogParams& params, sv::Group& group, bool isSmallBoard);
    void destroyDialog(const std::shared_ptr<Dialog>& dialog);
    // Hides the live dialog (it stays on the stack) and pushes `dialog` above it.
    void popInDialog(const std::shared_ptr<Dialog>& dialog);
    // Fades and shrinks the dialog away over 0.3 s, then destroys it; the dialog below shows at once.
    void popOutDialog(const std::shared_ptr<Dialog>& dialog);

    // The kind that `dialogId` names, built from the params (which it keeps).
    std::shared_ptr<Dialog> createDialog(const std::shared_ptr<game::DialogParams>& params);
    std::shared_ptr<Dialog> createOptionsDialog(const std::shared_ptr<game::DialogParams>& params);
    std::shared_ptr<Dialog> createPauseGameDialog(const std::shared_ptr<game::DialogParams>& params);
    std::shared_ptr<Dialog> createGameOverDialog(const std::shared_ptr<game::DialogParams>& params);
    std::shared_ptr<Dialog> createYesNoDialog(const std::shared_ptr<game::DialogParams>& params);
    std::shared_ptr<Dialog> createNewGameConfirmationDialog(const std::shared_ptr<game::DialogParams>& params);
    std::shared_ptr<Dialog> createMessageDialog(const std::shared_ptr<game::DialogParams>& params);
    // The two volume sliders, music above sound effects.
    void createOptionsControls(Dialog& dialog);

    // Button actions.
    void onMenuClick();
    void onRetryClick();
    void onYesClick(const game::DialogParams& params);
    void onNoClick(const game::DialogParams& params);
    void onDialogContClick(const game::DialogParams& params);
    void onDialogNewGameClick(const game::DialogParams& params);

    const std::vector<std::shared_ptr<Dialog>>& dialogs() const { return dialogs_; }
    const std::shared_ptr<sv::Layer>& backLayer() const { return backLayer_; }
    const std::shared_ptr<sv::Layer>& dialogLayer() const { return dialogLayer_; }

  private:
    std::shared_ptr<Dialog> newDialog(const std::shared_ptr<game::DialogParams>& params, bool isSmallBoard);
    using ButtonAction = void (*)(DialogScene&, const game::DialogParams&);
    // A button of the kinds: the frames `name`-yellow.png and, pressed, `name`-blue.png.
    std::shared_ptr<sv::Button2> addButton(Dialog& dialog, std::string_view name, double x, double y, double scale,
                                           ButtonAction action);
    std::shared_ptr<sv::TextLabel> addMessage(Dialog& dialog, double width, double height);
    // Closes this scene, at once or with the named transition.
    void closeDialogScene(std::optional<std::string> animation = std::nullopt);
    // Closes at once, then runs the callback (which may open the next scene).
    void closeThenCall(std::function<void()> callback);

    std::vector<std::shared_ptr<Dialog>> dialogs_;
    // Dialogs popped off the stack whose fade is still running.
    std::vector<std::shared_ptr<Dialog>> leaving_;
    bool didDimBg_ = false;
    std::shared_ptr<sv::Layer> backLayer_, dialogLayer_;
    std::vector<std::shared_ptr<sv::Layer>> frontLayers_;
};

// Registers the handler under the dialog scene's name.
void registerDialogScene();

}  // namespace screens
