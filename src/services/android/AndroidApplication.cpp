/*
 * Keeps one listener for each phone event and calls it when the simulation raises that event;
 * setting another replaces the one before.
 */
#include "services/android/AndroidApplication.h"

namespace services {

void AndroidApplication::setForegroundListener(std::function<void()> listener) {
    record("setForegroundListener");
    foreground_ = std::move(listener);
}

void AndroidApplication::setBackgroundListener(std::function<void()> listener) {
    record("setBackgroundListener");
    background_ = std::move(listener);
}

void AndroidApplication::setBackButtonListener(std::function<bool()> listener) {
    record("setBackButtonListener");
    backButton_ = std::move(listener);
}

std::optional<bool> AndroidApplication::pressBackButton() {
    // A copy is called, so a listener that replaces itself through setBackButtonListener() does
    // not destroy the function while it runs. The two methods below do the same.
    const auto listener = backButton_;
    if (!listener) return std::nullopt;
    return listener();
}

bool AndroidApplication::goToBackground() {
    const auto listener = background_;
    if (listener) listener();
    return static_cast<bool>(listener);
}

bool AndroidApplication::comeToForeground() {
    const auto listener = foreground_;
    if (listener) listener();
    return static_cast<bool>(listener);
}

}  // namespace services
