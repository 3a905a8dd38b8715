#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "sv/util/PropertyUtil.h"

namespace sv {

class Animation;
class Scene;
class SceneHandler;
struct SceneParams;

// A transition made on demand: (current scene, next scene, params) to an unplayed animation.
// Either scene may be missing.
using SceneTransition = std::function<std::shared_ptr<Animation>(const std::shared_ptr<Scene>& current,
                                                                 const std::shared_ptr<Scene>& next,
                                                                 SceneParams& params)>;

// The parameter record of an opening or closing, handed to the factory, to the transition and
// to the new handler's onCreate. A screen with keys of its own derives from it or puts them in
// `values`.
struct SceneParams {
    virtual ~SceneParams() = default;

    // A transition's name ("popIn", "popOut", "fade", ...), one made on demand, or none.
    std::variant<std::monostate, std::string, SceneTransition> animation;
    // The transition's duration (of each half for "fade"); the default second when missing.
    std::optional<double> sec;
    // The covered scene leaves the render list until it is uncovered.
    bool fullScene = false;
    // Set by openNextScene: the new scene replaces the current one.
    bool currentClosing = false;
    // The scene to close, or its name; the current one when missing.
    std::variant<std::monostate, std::string, std::shared_ptr<Scene>> closingScene;
    // Makes the new scene; a plain Scene when missing.
    std::function<std::shared_ptr<Scene>()> sceneClass;
    // Bound instead of one made by name, and not dropped with the scene.
    std::shared_ptr<SceneHandler> handler;
    // The scene just made, set by the factory.
    std::weak_ptr<Scene> scene;
    // The screen's own keys.
    Params values;

    bool hasAnimation() const { return !std::holds_alternative<std::monostate>(animation); }
};

}  // namespace sv
