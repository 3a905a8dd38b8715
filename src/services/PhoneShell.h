#pragma once

#include <set>
#include <string>
#include <vector>

#include "services/CallLog.h"

// What the phone's application shell offers every platform of this build: opening addresses,
// and the switches of the frame loop. The shells here are simulated: they record each call and
// let a test or the harness decide which addresses open.
namespace services {

class PhoneShell : public CallLog {
  public:
    // `schemes`: the address schemes that some installed application opens.
    explicit PhoneShell(std::set<std::string> schemes) : schemes_(std::move(schemes)) {}
    virtual ~PhoneShell() = default;

    // Asks the system to open `url`; whether an application took it.
    bool openUrl(const std::string& url);
    void setAutoRender(bool on);
    void setHonourLoopFlags(bool on);

    // The simulation.
    void setSchemeInstalled(const std::string& scheme, bool installed);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    bool autoRender() const { return autoRender_; }
    bool honoursLoopFlags() const { return honourLoopFlags_; }

  private:
    std::set<std::string> schemes_;
    std::vector<std::string> opened_;
    bool autoRender_ = true;
    bool honourLoopFlags_ = false;
};

}  // namespace services
