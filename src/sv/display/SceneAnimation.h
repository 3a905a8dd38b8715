#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "sv/display/SceneParams.h"

namespace sv {

class Animation;
class Scene;

// The named transitions between scenes. Each makes an unplayed animation over (current scene,
// next scene); a missing scene is no target, so its commands do nothing.
namespace SceneAnimation {

inline constexpr std::string_view DIMMED_LAYER_NAME = "SceneAnimationPopUpLayer";

// "changeNow", "popIn", "popOut", "fade", "crossFade", "slideToLeft", "slideToRight",
// "slideToTop", "slideToBottom"; none for another name.
std::optional<SceneTransition> find(std::string_view name);

// The duration of later transitions without `sec` (of each half for "fade"); 0.4 s at start.
void setDefaultSecond(double sec);
double defaultSecond();

// Clears the colour of the scene's descendant named DIMMED_LAYER_NAME, when it has one.
void removeDimmedLayer(const std::shared_ptr<Scene>& scene);

}  // namespace SceneAnimation
}  // namespace sv
