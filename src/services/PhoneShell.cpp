/*
 * Logs each request made of the phone shell before changing or consulting its simulated state;
 * addresses are accepted by scheme alone.
 */
#include "services/PhoneShell.h"

namespace services {

bool PhoneShell::openUrl(const std::string& url) {
    record("openUrl(" + url + ")");
    // The scheme is the text before the first colon, matched exactly: "market:x" needs "market" in
    // schemes_, and ":x" is refused.
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || schemes_.count(url.substr(0, colon)) == 0) return false;
    opened_.push_back(url);
    return true;
}

void PhoneShell::setAutoRender(bool on) {
    record(std::string("setAutoRender(") + (on ? "true" : "false") + ")");
    autoRender_ = on;
}

void PhoneShell::setHonourLoopFlags(bool on) {
    record(std::string("setHonourLoopFlags(") + (on ? "true" : "false") + ")");
    honourLoopFlags_ = on;
}

void PhoneShell::setSchemeInstalled(const std::string& scheme, bool installed) {
    if (installed) {
        schemes_.insert(scheme);
    } else {
        schemes_.erase(scheme);
    }
}

}  // namespace services
