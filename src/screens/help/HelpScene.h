#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/DialogParams.h"
#include "game/GameSceneParams.h"
#include "screens/ScrollList.h"
#include "sv/display/SceneHandler.h"

namespace sv {
class Button2;
class DisplayObject;
class Layer;
class Scroller;
class Sprite;
class View;
}  // namespace sv

namespace screens {

// The help screen's place on each profile group: text sizes, the list, the close button.
struct HelpLayout {
    double HELP_TITLE_FONT_SIZE = 0;
    double HELP_TEXT_FONT_SIZE = 0;
    ListPlace list;
    double HELP_CLOSE_BTN_POS_X = 0, HELP_CLOSE_BTN_POS_Y = 0;
};

// The row of the view's profile group; none for a view of no group.
std::optional<HelpLayout> helpLayout();

// The modal page over the game that explains the rules in titled sections, in a scrolling list
// on a large board. It does not pause the game: the game simply gets no input while it is the
// current scene. Made afresh for every opening.
class HelpScene final : public sv::SceneHandler,
                        public game::DialogClosePort,
                        public std::enable_shared_from_this<HelpScene> {
  public:
    void onCreate(sv::SceneParams& params) override;
    void onDestroy() override;

    // The back key: the help always has its close button, and closes without a callback.
    bool hasCloseButton() const override { return true; }
    void onCloseClick(const game::DialogParams& /*params*/) override { onCloseClick(); }

    // Closes the help at once, then calls the params' close callback when given. The back key
    // calls it without params.
    void onCloseClick(const game::HelpSceneParams* params = nullptr);

    // The page's items in order, for the rules of this moment (lines of five or of four).
    std::vector<std::shared_ptr<sv::DisplayObject>> createHelpChildren();
    // Appends one section: its picture when given, its title, its text in a box `lines` text
    // sizes high, fitted to the text's height.
    void insertItemHelpChildren(std::vector<std::shared_ptr<sv::DisplayObject>>& items,
                                const std::shared_ptr<sv::DisplayObject>& icon, const std::string& title,
                                const std::string& text, int lines) const;

    const std::vector<std::shared_ptr<sv::Layer>>& frontLayers() const { return frontLayers_; }
    const std::shared_ptr<sv::Scroller>& list() const { return list_; }
    const std::shared_ptr<sv::View>& listView() const { return listView_; }
    const std::shared_ptr<sv::Button2>& closeButton() const { return btnClose_; }
    // The picture the page shows: "match-5.png" or "match-4.png".
    const std::string& pictureFrame() const { return pictureFrame_; }
    const std::vector<std::shared_ptr<sv::DisplayObject>>& items() const { return items_; }

  private:
    HelpLayout layout_;
    std::string pictureFrame_;
    std::vector<std::shared_ptr<sv::DisplayObject>> items_;
    // The scene's params as opened (empty when opened without help params).
    std::shared_ptr<game::HelpSceneParams> params_;
    std::shared_ptr<sv::Layer> backLayer_, topLayer_;
    std::shared_ptr<sv::View> bgView_, listView_;
    std::shared_ptr<sv::Sprite> board_;
    std::shared_ptr<sv::Scroller> list_;
    std::shared_ptr<sv::Button2> btnClose_;
    std::vector<std::shared_ptr<sv::Layer>> frontLayers_;
};

// Registers the handler under the help scene's name.
void registerHelpScene();

}  // namespace screens
