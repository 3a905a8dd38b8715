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

struct DisplaySize {
    int width, height;
};
// What a window manager puts around a window (title bar, borders), in pixels.
struct WindowFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// Where a window can go: the usable area of the first display (panels and docks left out)
// and the frame a window gets there.
struct DesktopArea {
    DisplaySize usable;
    WindowFrame frame;
};
// Starts the video system when it has not started yet, then asks it; nothing headless
// (offscreen or dummy video) or when the display tells nothing.
std::optional<DesktopArea> usableDesktopArea();

}  // namespace engine
