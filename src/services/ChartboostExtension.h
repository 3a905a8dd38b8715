#pragma once

#include <string>
#include <vector>

#include "services/CallLog.h"

namespace services {

// The maker's native extensions for the Chartboost ad network, one per phone platform, bound by
// two calls: initialisation with an identifier and a signature, and the page of more games.
// Simulated: each call is recorded, the signature withheld.
class ChartboostExtension : public CallLog {
  public:
    virtual ~ChartboostExtension() = default;
    void init(const std::string& appId, const std::string& appSignature) {
        record("init(" + appId + ", (signature))");
        appId_ = appId;
        appSignature_ = appSignature;
    }
    void showMoreApps() { record("showMoreApps()"); }

    // The last init's pair, for tests; never printed.
    const std::string& appId() const { return appId_; }
    const std::string& appSignature() const { return appSignature_; }

  private:
    std::string appId_, appSignature_;
};

class KVNEXTChartBoostIOS final : public ChartboostExtension {};
class KVNEXTChartboostAndroid final : public ChartboostExtension {};

}  // namespace services
