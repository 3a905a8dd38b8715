#pragma once

#include <string>

#include "game/GameGlobals.h"
#include "services/Platform.h"

namespace services {

class ChartboostExtension;
class ServiceSettings;

// The ad network adapter (`chartboost`): initialises the network with the pair of the store at
// hand and shows its page of more games; nothing on the desktop, or without the pair.
class Chartboost final : public game::AdNetworkPort {
  public:
    // `extension` borrowed: the iOS one on iOS, the Android one on Android, none elsewhere.
    Chartboost(Platform platform, const ServiceSettings& settings, bool amazonTarget, ChartboostExtension* extension);

    void init() override;
    void showMoreApps() override;

  private:
    ChartboostExtension* extension_;
    std::string appId_, appSignature_;
};

}  // namespace services
