#pragma once
// Places rectangles in a sheet without overlaps (maximal free rectangles, best short side
// fit), a padding apart; fixed rectangles are placed first, where they are told to go.
#include <optional>
#include <vector>

namespace pack {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Request {
    int width = 0;
    int height = 0;
    bool fixed = false;
    int x = 0;  // where a fixed rectangle goes
    int y = 0;
};

// The places of the requests in their order, or nothing when they do not all fit
// (or a fixed one lies outside the sheet or on another).
std::optional<std::vector<Rect>> layoutSheet(int sheetWidth, int sheetHeight, int padding,
                                             const std::vector<Request>& requests);

}  // namespace pack
