/*
 * Builds a scene and ties it to its handler. A handler already in params wins over the maker
 * registered under the name, and the scene comes from params.sceneClass when set, otherwise from
 * Scene::create.
 */
#include "sv/factory/SceneFactory.h"

#include <map>

#include "sv/display/Scene.h"
#include "sv/util/Failure.h"

namespace sv {
namespace {

std::map<std::string, SceneFactory::HandlerMaker, std::less<>>& registry() {
    // Constructed on first use, so handlers can be registered from the initializers of other
    // static objects.
    static std::map<std::string, SceneFactory::HandlerMaker, std::less<>> makers;
    return makers;
}

}  // namespace

void SceneFactory::registerHandler(std::string name, HandlerMaker maker) { registry()[std::move(name)] = std::move(maker); }

bool SceneFactory::hasHandler(std::string_view name) { return registry().contains(name); }

std::shared_ptr<Scene> SceneFactory::createScene(std::string_view name, SceneParams& params) {
    assertThat(!name.empty(), "name is nil!");
    std::shared_ptr<SceneHandler> handler = params.handler;
    if (!handler) {
        const auto& makers = registry();
        const auto it = makers.find(name);
        // An empty maker counts as not found, since calling an empty std::function would throw a
        // less telling error.
        if (it == makers.end() || !it->second) raiseError("module '" + std::string(name) + "' not found");
        handler = it->second();
        assertThat(handler != nullptr);
    }
    auto scene = params.sceneClass ? params.sceneClass() : Scene::create();
    assertThat(scene != nullptr);
    scene->setSceneHandler(handler);
    scene->setName(std::string(name));
    handler->scene = scene;
    params.scene = scene;
    return scene;
}

}  // namespace sv
