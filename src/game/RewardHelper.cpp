/*
 * Decides which reward offers are open and carries out the one the player takes. A single table
 * ties each offer's id to its label, image and state flag, and both listing and taking look offers
 * up there. A successful action sets the flag through the table's member pointer, which removes
 * the offer from the next listing. The connect offer has no flag in its row, so its availability
 * is worked out separately.
 */
#include "game/RewardHelper.h"

#include <array>

#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "kit/KVN.h"

namespace game {
namespace {

struct OfferRow {
  int id;
  const char* type;
  const char* imgFile;
  // The flag that a success sets; none for the connect offer.
  std::optional<bool> GameState::*flag;
};

// The row order is the order in which offers are listed. A new row also needs a case in
// `runAction`, or taking it fails.
constexpr std::array<OfferRow, 5> kOffers{{
    {REWARD_ID_RATE_APP, "Rate App", "rate-app.png", &GameState::didRateApp},
    {REWARD_ID_LIKE_APP, "Like Game", "like-game.png", &GameState::didLikeApp},
    {REWARD_ID_LIKE_AMBERLEAF, "Like Amberleaf", "like-amberleaf.png", &GameState::didLikeAmberleaf},
    {REWARD_ID_FOLLOW_TWITTER, "Follow Twitter", "follow-amberleaf.png", &GameState::didFollowTwitter},
    {REWARD_ID_CONNECT_FB, "FB Share", "share-facebook.png", nullptr},
}};

// The result points into the constant table, so it stays valid for the whole run; an unknown id
// gives null.
const OfferRow* rowOf(int id) {
  for (const auto& row : kOffers)
    if (row.id == id) return &row;
  return nullptr;
}

// A flag that was never set counts as false, so its offer stays open.
bool isSet(const std::optional<bool>& flag) { return flag.value_or(false); }

// No title, link or image (the adapter's defaults), an empty message and user, no callbacks.
void publishPost() { portOr(globals().facebook).publish(SocialPost{}); }

bool runAction(int id) {
  AppDelegatePort& delegate = portOr(globals().appDelegate);
  SocialNetworkPort& social = portOr(globals().facebook);
  switch (id) {
    case REWARD_ID_RATE_APP: return delegate.openRateAppPage();
    case REWARD_ID_LIKE_APP: return social.openFanPage();
    case REWARD_ID_LIKE_AMBERLEAF: return social.openAmberleafFanPage();
    case REWARD_ID_FOLLOW_TWITTER: return delegate.openUrl(delegate.twitterUrl());
    case REWARD_ID_CONNECT_FB:
      // Without a login the post waits for the login callback, yet the function returns true
      // straight away in both cases.
      if (social.isLoggedIn()) {
        publishPost();
      } else {
        // The answer may come after the reward screen has gone: it reaches only the globals.
        social.login([] { publishPost(); });
      }
      return true;
    default: return false;
  }
}

}  // namespace

std::optional<RewardOffer> RewardHelper::getReward(int id) const {
  const OfferRow* row = rowOf(id);
  if (!row) return std::nullopt;
  return RewardOffer{row->id, true, row->type, row->imgFile};
}

std::vector<RewardOffer> RewardHelper::getAvailableRewards() {
  std::vector<RewardOffer> offers;
  const GameData* data = globals().gameData;
  // Without game data no flag can be checked, so nothing is offered.
  if (!data) return offers;
  const GameState& state = data->state();
  for (const auto& row : kOffers) {
    bool open = false;
    if (row.flag) {
      open = !isSet(state.*row.flag);
    } else {
      open = kit::KVN::isiOS() && !isSet(state.didShareFB) && !portOr(globals().facebook).isLoggedIn();
    }
    // The id comes from the table itself, so `getReward` finds its row and the dereference holds.
    if (open) offers.push_back(*getReward(row.id));
  }
  return offers;
}

bool RewardHelper::takeReward(const RewardOffer& offer) {
  const OfferRow* row = rowOf(offer.id);
  // An unknown id short-circuits to false before any action runs.
  const bool succeeded = row && runAction(row->id);
  if (succeeded && row->flag)
    if (GameData* data = globals().gameData) {
      // The flag is set before saving so that the saved state includes it. Without game data
      // nothing is recorded, but the result is still true.
      data->state().*row->flag = true;
      data->saveState();
    }
  // The tap is logged for failed actions and unknown ids too, with the label the caller passed in.
  portOr(globals().analytics).logEvent("CLICK_REWARD", 1, {{"Type", offer.type}});
  return succeeded;
}

RewardHelper& rewardHelper() {
  static RewardHelper helper;
  return helper;
}

}  // namespace game
