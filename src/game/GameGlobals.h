#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/rules/GameHandlerPort.h"
#include "game/rules/LinesEnginePorts.h"
#include "game/rules/RewardOffer.h"

namespace sv {
class Scene;
}

namespace game {

class GameData;
class LE;

// The open scene of each role. Weak: a scene that has gone reads as none, so a stale entry
// can never keep a closed scene alive.
struct GameScenes {
  std::weak_ptr<sv::Scene> menu, game, dialog, help, reward;
};

// The application delegate as the game calls it.
class AppDelegatePort {
 public:
  virtual ~AppDelegatePort() = default;
  // Opens a page; whether it opened. The desktop opens nothing.
  virtual bool openUrl(const std::string& /*url*/) { return false; }
  // The store's rating page of the game; whether it opened.
  virtual bool openRateAppPage() { return false; }
  // The platform's store page of the game; none on the desktop.
  virtual std::optional<std::string> getAppStoreUrl() const { return std::nullopt; }
  // The game's fan page on the social network, and the text shown for it.
  virtual std::string getFBUrl() const { return {}; }
  virtual std::string getFBUrlText() const { return {}; }
  // The maker's web site, social-network page and microblog page; empty when not set.
  virtual std::string amberleafUrl() const { return {}; }
  virtual std::string fbUrl() const { return {}; }
  virtual std::string twitterUrl() const { return {}; }
  // Whether textures keep the platform's default filter instead of a linear one.
  virtual bool isAndroidSlowDevice() const { return false; }
  // The application's display name.
  std::string name = "Bramsel Lines";
  bool isFirstRun = false;
};

// The ad network adapter (`chartboost`).
class AdNetworkPort {
 public:
  virtual ~AdNetworkPort() = default;
  virtual void init() {}
  virtual void showMoreApps() {}
};

// The social-network adapter (`facebook`).
// A post on the social network; a title, link or image left out takes the adapter's default.
struct SocialPost {
  std::optional<std::string> title;
  std::string message;
  std::optional<std::string> url;
  std::optional<std::string> imageUrl;
  std::string userId;
  std::function<void()> onSuccess, onFailure;
};

class SocialNetworkPort {
 public:
  virtual ~SocialNetworkPort() = default;
  virtual void init() {}
  // Signs in; `callback` runs once the login has happened (never when logged in already).
  virtual void login(std::function<void()> /*callback*/) {}
  virtual bool isLoggedIn() const { return false; }
  // Nothing unless logged in.
  virtual void publish(SocialPost /*post*/) {}
  // The game's and the maker's fan pages, in the social network's application when it can
  // open them, else on the web; whether one opened.
  virtual bool openFanPage() { return false; }
  virtual bool openAmberleafFanPage() { return false; }
};

// The GameCircle adapter (`gameCircle`), on Android.
class GameCirclePort {
 public:
  virtual ~GameCirclePort() = default;
  virtual void showLogin() {}
};

// The program's singletons and shared records, reached by their global names. Start-up wires
// them; a test wires its own and resets them after. Borrowed pointers; a missing one is silent
// (see `portOr`), except `gameData`, which start-up always sets.
struct GameGlobals {
  GameData* gameData = nullptr;  // `gameConfig` and `state` live in it
  LE* linesEngine = nullptr;
  GameHandlerPort* gameHandler = nullptr;
  GameBoardPort* gameBoard = nullptr;
  GameAudioPort* gameAudio = nullptr;
  ParticleHelperPort* particleHelper = nullptr;
  MusicManagerPort* musicManager = nullptr;
  SocialGamingPort* sgs = nullptr;
  AnalyticsPort* analytics = nullptr;
  AdNetworkPort* chartboost = nullptr;
  SocialNetworkPort* facebook = nullptr;
  GameCirclePort* gameCircle = nullptr;
  RewardHelperPort* rewardHelper = nullptr;
  AppDelegatePort* appDelegate = nullptr;
  GameScenes gameScenes;
  // The seed of the rules' generator of every game screen; the program's own when absent.
  std::optional<unsigned> rulesSeed;
};

GameGlobals& globals();
// Forgets every wired singleton and scene (tests).
void resetGlobals();

}  // namespace game
