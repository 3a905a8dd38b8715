#include "engine/core/FrameEnd.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
// Never destroyed: singletons torn down at exit (the rules engine with a game on its board) still
// hand their sprites here after every other static may have gone.
std::vector<std::shared_ptr<const void>>& kept() {
    static auto* list = new std::vector<std::shared_ptr<const void>>;
    return *list;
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
