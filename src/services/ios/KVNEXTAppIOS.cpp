/*
 * Keeps one listener per life-cycle event and passes simulated events to it, singly or in the
 * pairs that a switch to or from the background brings.
 */
#include "services/ios/KVNEXTAppIOS.h"

namespace services {

void KVNEXTAppIOS::setListener(Event event, Listener listener) {
    record("setListener(" + std::to_string(event) + ")");
    listeners_[event] = std::move(listener);
}

bool KVNEXTAppIOS::send(Event event, const std::string& params) {
    // A listener may replace itself while it runs.
    const Listener listener = listeners_[event];
    if (!listener) return false;
    listener(params);
    return true;
}

bool KVNEXTAppIOS::goToBackground() {
    // Sent into a variable first: inside the || a taken event would keep the other from being
    // sent.
    const bool resigned = send(APP_WILL_RESIGN_ACTIVE);
    return send(APP_DID_ENTER_BACKGROUND) || resigned;
}

bool KVNEXTAppIOS::comeToForeground() {
    const bool entered = send(APP_WILL_ENTER_FOREGROUND);
    return send(APP_DID_BECOME_ACTIVATE) || entered;
}

}  // namespace services
