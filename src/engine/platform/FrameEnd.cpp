#include "engine/platform/FrameEnd.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
std::vector<std::shared_ptr<const void>>& kept() {
    static std::vector<std::shared_ptr<const void>> list;
    return list;
}
}  // namespace

void releaseAtFrameEnd(std::shared_ptr<const void> object) {
    if (object) kept().push_back(std::move(object));
}

void endFrame() {
    // Destructors may keep more objects; those wait for the next frame.
    auto dying = std::exchange(kept(), {});
    dying.clear();
}

std::size_t pendingReleases() { return kept().size(); }

}  // namespace engine
