#pragma once

#include <string>

// The harness's `dump`: the scene stack (names, the current one last), then every visible prop
// of every drawn layer in draw order, one a line.
namespace app {

std::string dumpScreen();

}  // namespace app
