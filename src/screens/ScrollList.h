#pragma once

#include <memory>
#include <vector>

namespace sv {
class DisplayObject;
class Scene;
class Scroller;
class View;
}  // namespace sv

// The scrolling lists of the credits, help and reward screens: a view whose layer is the list's
// window on the screen, and a scroller in it that stacks the items from the top.
namespace screens {

// A list's window as the layout tables give it, in world units of the profile group's world:
// its top left from the screen's top left, its size, its inner margins and its gaps. The
// margins are measured in the list's layout units (its size over the sprite scale), centred on
// the list, as the tables write them for every member of a group.
struct ListPlace {
    double x = 0, y = 0;
    double width = 0, height = 0;
    double top = 0, bottom = 0;
    double gapX = 0, gapY = 0;
};

// The window pixels of a length given in the group's world: over the sprite scale and the
// kit's view scale, so that the list keeps its place and size on every member of a group.
double listWindowLength(double worldLength, bool horizontal);

// A margin of the table in the list's own world: on the half-scale profiles the table counts it
// from the edge of a layout box twice the list's size, centred on it; never below 0.
double listMargin(double margin, double listLength);

// A view of the scene whose layer shows exactly the list's window, its world the list's size
// with the origin at the window's centre.
std::shared_ptr<sv::View> newListView(const std::shared_ptr<sv::Scene>& scene, const ListPlace& place);

// A vertically scrolling list of the items in the view, centred and stacked from the top, laid
// out at once; its buttons get it as their container.
std::shared_ptr<sv::Scroller> fillListView(const std::shared_ptr<sv::View>& view, const ListPlace& place,
                                           const std::vector<std::shared_ptr<sv::DisplayObject>>& items);

}  // namespace screens
