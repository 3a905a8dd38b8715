#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/rules/RewardOffer.h"
#include "kit/KVNTimer.h"
#include "screens/ScrollList.h"
#include "sv/display/SceneHandler.h"

namespace sv {
class Button2;
class Layer;
class Scroller;
class Sprite;
class TextLabel;
class View;
}  // namespace sv

namespace game {
struct RewardSceneParams;
}

namespace screens {

// The reward screen's place on each profile group.
struct RewardLayout {
    double REWARD_TEXT_FONT_SIZE = 0;
    double REWARD_INTRO_POS_X = 0, REWARD_INTRO_POS_Y = 0;
    double REWARD_THANKS_POS_X = 0, REWARD_THANKS_POS_Y = 0;
    ListPlace list;
    double REWARD_CLOSE_BTN_POS_X = 0, REWARD_CLOSE_BTN_POS_Y = 0;
};

std::optional<RewardLayout> rewardLayout();

inline constexpr double REWARD_BOARD_SCALE_X = 1;
inline constexpr double REWARD_BOARD_SCALE_Y = 1.2;

// Asks a player who keeps coming back to support the game: the open reward offers as buttons in
// a scrolling list on a large board, closed only by its close button. Made afresh for every
// opening, over the menu.
class RewardScene final : public sv::SceneHandler, public std::enable_shared_from_this<RewardScene> {
  public:
    static constexpr double REFRESH_AFTER_SUCCESS = 2;
    static constexpr double REFRESH_AFTER_FAILURE = 1;

    void onCreate(sv::SceneParams& params) override;
    void onDestroy() override;

    // Rebuilds the list: from the given offers, else from the open offers of this moment.
    void refresh(const std::vector<game::RewardOffer>* rewards = nullptr);
    // Greys the button for good, takes the offer, and rebuilds the list a little later.
    void onRewardClick(const std::shared_ptr<sv::Button2>& button, const game::RewardOffer& offer);
    // Cancels the pending refreshes and closes the screen at once.
    void onCloseClick();

    const std::vector<std::shared_ptr<sv::Button2>>& offerButtons() const { return buttons_; }
    const std::vector<game::RewardOffer>& offers() const { return offers_; }
    const std::shared_ptr<sv::Scroller>& list() const { return list_; }
    const std::shared_ptr<sv::View>& listView() const { return listView_; }
    const std::shared_ptr<sv::Button2>& closeButton() const { return btnClose_; }
    const std::vector<std::shared_ptr<sv::Layer>>& frontLayers() const { return frontLayers_; }
    const std::shared_ptr<sv::TextLabel>& intro() const { return intro_; }

  private:
    RewardLayout layout_;
    std::shared_ptr<sv::Layer> backLayer_, topLayer_;
    std::shared_ptr<sv::View> bgView_, listView_;
    std::shared_ptr<sv::Sprite> board_;
    std::shared_ptr<sv::TextLabel> intro_, thanks_;
    std::shared_ptr<sv::Scroller> list_;
    std::vector<std::shared_ptr<sv::Button2>> buttons_;
    std::vector<game::RewardOffer> offers_;
    std::shared_ptr<sv::Button2> btnClose_;
    std::vector<kit::KVNTimer::Record> refreshTimers_;
    std::vector<std::shared_ptr<sv::Layer>> frontLayers_;
};

// Registers the handler under the reward scene's name.
void registerRewardScene();

}  // namespace screens
