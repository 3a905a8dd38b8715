#pragma once

#include <optional>
#include <string>

namespace engine {

// What the program is told about the device it runs on.
struct DeviceFacts {
    int screenWidth = 1024;
    int screenHeight = 768;
    std::string brand = "Desktop";
    std::string manufacturer;  // none on the desktop
};

// The injected facts, when a test gave some, else the host's: the desktop reports its window.
DeviceFacts deviceFacts();
void setHostWindowSize(int width, int height);
void injectDeviceFacts(std::optional<DeviceFacts> facts);

// The usable area of the first display, when one is known (none headless).
struct DisplaySize {
    int width, height;
};
std::optional<DisplaySize> usableDisplaySize();

}  // namespace engine
