/*
 * Builds a scrolling list in two steps: newListView makes a view whose layer covers the list's
 * window, then fillListView puts a scroller with the items into it. Both take the same ListPlace,
 * since the window and the layout inside it have to agree on the size.
 */
#include "screens/ScrollList.h"

#include <algorithm>

#include "kit/KVN.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/gui/Button2.h"
#include "sv/gui/Scroller.h"
#include "sv/gui/View.h"
#include "sv/layout/VBoxLayout.h"

namespace screens {

double listWindowLength(double worldLength, bool horizontal) {
    return horizontal ? worldLength / kit::GLOBAL_SCALE_X / kit::KVN::getScaleX()
                      : worldLength / kit::GLOBAL_SCALE_Y / kit::KVN::getScaleY();
}

// With a sprite scale of 0.5, a list 400 long has a layout box of 800, which overhangs it by 200
// at each end: a margin of 250 becomes 50, and one of 150 becomes 0. At scale 1 the margin is
// unchanged.
double listMargin(double margin, double listLength) {
    const double layoutLength = listLength / kit::GLOBAL_SCALE_Y;
    return std::max(0.0, margin - (layoutLength - listLength) / 2);
}

std::shared_ptr<sv::View> newListView(const std::shared_ptr<sv::Scene>& scene, const ListPlace& place) {
    auto view = sv::View::create();
    view->setScene(scene);
    sv::Layer& layer = *view->layer();
    // The layer's world is its window size times the sprite scale and the view scale: the
    // list's own size again.
    layer.setSize(listWindowLength(place.width, true), listWindowLength(place.height, false), true);
    // Read after setSize and written back whole, so that only the corner differs from what setSize
    // left.
    engine::Viewport v = layer.platformLayer().viewport();
    v.x = static_cast<float>(listWindowLength(place.x, true));
    v.y = static_cast<float>(listWindowLength(place.y, false));
    layer.platformLayer().setViewport(v);
    // The view takes its size in world units, unlike the layer above, which takes window pixels.
    view->setSize(place.width, place.height);
    return view;
}

std::shared_ptr<sv::Scroller> fillListView(const std::shared_ptr<sv::View>& view, const ListPlace& place,
                                           const std::vector<std::shared_ptr<sv::DisplayObject>>& items) {
    std::vector<sv::Value> children(items.begin(), items.end());
    auto layout = sv::VBoxLayout::create({{"w", place.width},
                                          {"h", place.height},
                                          {"align", sv::List{"center", "top"}},
                                          {"padding", sv::List{0, listMargin(place.top, place.height), 0,
                                                               listMargin(place.bottom, place.height)}},
                                          {"gap", sv::List{place.gapX, place.gapY}}});
    auto scroller = sv::Scroller::create({{"parent", view},
                                          {"layout", sv::List{layout}},
                                          {"vScrollEnabled", true},
                                          {"hScrollEnabled", false},
                                          {"children", sv::List{sv::List(children)}}});
    scroller->updateComponent();
    // Only the items themselves are tested: one that is not a Button2 is skipped, and a button
    // nested inside an item does not get the container.
    for (const auto& item : items)
        if (const auto button = std::dynamic_pointer_cast<sv::Button2>(item)) button->setContainer(scroller);
    return scroller;
}

}  // namespace screens
