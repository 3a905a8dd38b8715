#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sv {

class Scene;
class SceneHandler;
struct SceneParams;

// Makes the scene of a name and binds its handler. Handlers are made afresh, from the maker
// registered under the scene's name, for every opening, so each starts from its initial state
// and ends with its scene.
class SceneFactory {
  public:
    using HandlerMaker = std::function<std::shared_ptr<SceneHandler>()>;

    virtual ~SceneFactory() = default;

    // Registers (or replaces) the maker of a name's handler, for every factory.
    static void registerHandler(std::string name, HandlerMaker maker);
    static bool hasHandler(std::string_view name);

    // Fails with "name is nil!" for an empty name; raises an error for a name without a handler
    // when params carries none. Sets the scene's name, the handler's scene and params.scene.
    virtual std::shared_ptr<Scene> createScene(std::string_view name, SceneParams& params);
};

}  // namespace sv
