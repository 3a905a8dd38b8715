#pragma once

#include <array>
#include <functional>
#include <string>

#include "services/PhoneShell.h"

namespace services {

// The maker's native iOS extension for the application's life cycle, URL opening and the
// automatic-rendering switch. Simulated: the harness and tests send the life-cycle events.
class KVNEXTAppIOS final : public PhoneShell {
  public:
    enum Event {
        APP_DID_BECOME_ACTIVATE,
        APP_WILL_RESIGN_ACTIVE,
        APP_WILL_ENTER_FOREGROUND,
        APP_DID_ENTER_BACKGROUND,
        APP_WILL_TERMINATE,
        APP_OPENED_FROM_URL,
        EVENT_COUNT
    };
    using Listener = std::function<void(const std::string& params)>;

    // The web, the store application and nothing else.
    KVNEXTAppIOS() : PhoneShell({"http", "https", "itms-apps"}) {}

    void setListener(Event event, Listener listener);
    bool hasListener(Event event) const { return static_cast<bool>(listeners_[event]); }

    // The simulation: one event, or the pairs the system sends when the application leaves
    // the front (resigns, then enters the background) and comes back (will enter, then active).
    // Whether a listener took it.
    bool send(Event event, const std::string& params = {});
    bool goToBackground();
    bool comeToForeground();

  private:
    std::array<Listener, EVENT_COUNT> listeners_;
};

}  // namespace services
