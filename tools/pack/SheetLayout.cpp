/*
 * Places rectangles on a sheet of fixed size by tracking the free room as a list of rectangles
 * that may overlap. Fixed requests are checked and taken first, in the order given; the others
 * follow from large to small, each in the free rectangle it fits most tightly. Every placement is
 * taken out of the free list before the next search, which is what keeps the results apart. One
 * request that finds no room ends the whole layout without a result.
 */
#include "pack/SheetLayout.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace pack {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap and can lie
// side by side.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Each free rectangle reaches as far as it can in both directions, and none lies inside another.
// Any empty area is therefore inside at least one of them, which lets fits and find look at them
// one by one.
class FreeSpace {
  public:
    FreeSpace(int width, int height) { free_.push_back({0, 0, width, height}); }

    bool fits(const Rect& used) const {
        return std::any_of(free_.begin(), free_.end(), [&](const Rect& f) { return contains(f, used); });
    }

    std::optional<Rect> find(int width, int height) const {
        std::optional<Rect> best;
        int bestShort = INT_MAX, bestLong = INT_MAX;
        for (const Rect& f : free_) {
            if (f.width < width || f.height < height) continue;
            // The smallest leftover on the tighter side wins, then the smaller one on the other
            // side. For 30 x 20, a space of 100 x 20 (leftovers 70 and 0) beats 40 x 30 (10 and
            // 10). On a full tie the earlier space stays.
            int shortSide = std::min(f.width - width, f.height - height);
            int longSide = std::max(f.width - width, f.height - height);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                best = Rect{f.x, f.y, width, height};
                bestShort = shortSide;
                bestLong = longSide;
            }
        }
        return best;
    }

    void take(const Rect& used) {
        std::vector<Rect> next;
        for (const Rect& f : free_) {
            if (!overlaps(f, used)) {
                next.push_back(f);
                continue;
            }
            // Up to four strips remain around the used part, each at full height or width, so they
            // overlap. Taking 30 x 20 from the corner of 100 x 100 leaves 70 x 100 on the right
            // and 100 x 80 below.
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.height});
            if (used.x + used.width < f.x + f.width)
                next.push_back({used.x + used.width, f.y, f.x + f.width - used.x - used.width, f.height});
            if (used.y > f.y) next.push_back({f.x, f.y, f.width, used.y - f.y});
            if (used.y + used.height < f.y + f.height)
                next.push_back({f.x, used.y + used.height, f.width, f.y + f.height - used.y - used.height});
        }
        free_.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j)
                inside = i != j && contains(next[j], next[i]) && (!contains(next[i], next[j]) || j < i);
            if (!inside) free_.push_back(next[i]);
        }
    }

  private:
    std::vector<Rect> free_;
};

}  // namespace

std::optional<std::vector<Rect>> layoutSheet(int sheetWidth, int sheetHeight, int padding,
                                             const std::vector<Request>& requests) {
    // Every rectangle takes its padding on the right and below; the sheet gets the same
    // margin, so a rectangle may touch the sheet's right and bottom edges.
    FreeSpace space(sheetWidth + padding, sheetHeight + padding);
    std::vector<Rect> places(requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        // Fixed ones go first, or a free one could be put on their spot.
        if (!r.fixed) continue;
        Rect used{r.x, r.y, r.width + padding, r.height + padding};
        if (!space.fits(used)) return std::nullopt;
        space.take(used);
        places[i] = {r.x, r.y, r.width, r.height};
    }
    // Large rectangles first pack best; the order is total, so the layout is reproducible.
    std::vector<size_t> order(requests.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Longer side first, then area: 60 x 20, 60 x 10, 50 x 50. Equal ones keep the order of
        // the requests.
        const Request &ra = requests[a], &rb = requests[b];
        return std::max(ra.width, ra.height) > std::max(rb.width, rb.height) ||
               (std::max(ra.width, ra.height) == std::max(rb.width, rb.height) &&
                ra.width * ra.height > rb.width * rb.height);
    });
    for (size_t i : order) {
        const Request& r = requests[i];
        if (r.fixed) continue;
        auto found = space.find(r.width + padding, r.height + padding);
        if (!found) return std::nullopt;
        space.take(*found);
        // The padding was taken from the free room but is not part of the reported place.
        places[i] = {found->x, found->y, r.width, r.height};
    }
    return places;
}

}  // namespace pack
