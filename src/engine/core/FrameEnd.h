#pragma once

#include <memory>

namespace engine {

// Keeps an object alive until the end of the current frame, so that a prop, layer or texture
// dropped during a dispatch or a draw is destroyed only when nothing is walking it.
void releaseAtFrameEnd(std::shared_ptr<const void> object);
// Called by the run loop once a frame is drawn; destroys what was kept.
void endFrame();
std::size_t pendingReleases();

}  // namespace engine
