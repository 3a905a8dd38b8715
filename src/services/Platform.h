#pragma once

#include <string_view>

namespace services {

// Which road the services take: the two phone platforms, or the desktop (and any other brand),
// where they do what the desktop does, mostly nothing.
enum class Platform { Desktop, IOS, Android };

inline Platform platformOf(std::string_view brand) {
    if (brand == "iOS") return Platform::IOS;
    if (brand == "Android") return Platform::Android;
    return Platform::Desktop;
}

inline bool isMobile(Platform platform) { return platform != Platform::Desktop; }

}  // namespace services
