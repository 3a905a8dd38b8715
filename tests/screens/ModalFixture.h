/*
 * Opens modal screens over another scene and turns positions in a layer's world into window
 * touches, so that tests can tap objects where they are drawn. SetUp registers the help scene and
 * publishes the fixture's rules engine before a screen opens; openHelp and tapOn then work through
 * the manager and the touch input.
 */
#pragma once

#include <memory>
#include <string>

#include "PictureFixture.h"
#include "game/rules/LinesEngine.h"
#include "kit/KVNTimer.h"
#include "screens/help/HelpScene.h"
#include "sv/gui/Button2.h"
#include "sv/gui/Scroller.h"
#include "sv/gui/View.h"

// The help and reward screens opened over the scene "A" of the dialog fixture, with a rules
// engine of their own.
class ModalFixture : public PictureFixture {
  protected:
    void SetUp() override {
        PictureFixture::SetUp();
        screens::registerHelpScene();
        rules.init(game::GAME_MODE_CLASSIC);
        game::globals().linesEngine = &rules;
    }
    void TearDown() override {
        PictureFixture::TearDown();
        // Detached after the base fixture has been torn down, so the engine stays usable until
        // then.
        rules.detach();
    }

    // Null both when no scene of that name is open and when its handler is of another type.
    template <class Handler>
    std::shared_ptr<Handler> handlerOf(std::string_view name) const {
        const auto scene = manager->findSceneByName(name);
        return scene ? std::dynamic_pointer_cast<Handler>(scene->getSceneHandler()) : nullptr;
    }
    std::shared_ptr<screens::HelpScene> openHelp(std::shared_ptr<sv::SceneParams> params = nullptr) {
        if (!params) params = std::make_shared<sv::SceneParams>();
        // Overwrites an animation the caller has set in params.
        params->animation = std::string("popIn");
        game::globals().gameScenes.help = manager->openScene(kit::HELP_SCENE, params);
        framesUntilIdle();
        return help();
    }
    std::shared_ptr<screens::HelpScene> help() const { return handlerOf<screens::HelpScene>(kit::HELP_SCENE); }

    // The window point that a layer maps a world point to.
    static std::pair<double, double> windowPoint(const sv::Layer& layer, double worldX, double worldY) {
        // Two probes give offset and scale, which is enough for a layer that is not rotated. With
        // (0, 0) at (-512, 384) and (1, 1) at (-511, 383), sx is 1 and sy is -1, so world (0, 0)
        // becomes window (512, 384).
        const auto origin = layer.windowToWorld(0, 0);
        const auto unit = layer.windowToWorld(1, 1);
        const double sx = unit->x - origin->x, sy = unit->y - origin->y;
        return {(worldX - origin->x) / sx, (worldY - origin->y) / sy};
    }
    void touchWorld(const sv::Layer& layer, std::string_view type, double worldX, double worldY) {
        const auto [x, y] = windowPoint(layer, worldX, worldY);
        touch(type, 1, x, y);
    }
    void tapOn(const sv::Layer& layer, const std::shared_ptr<sv::DisplayObject>& object) {
        ASSERT_TRUE(object);
        // Read once, so the release lands where the press did even if the press moves the object.
        const auto world = object->getWorldLoc();
        touchWorld(layer, sv::Event::TOUCH_DOWN, world.x, world.y);
        touchWorld(layer, sv::Event::TOUCH_UP, world.x, world.y);
    }
    bool anyFrontLayerOf(const std::vector<std::shared_ptr<sv::Layer>>& layers) const {
        for (const auto& front : manager->getFrontLayers())
            for (const auto& layer : layers)
                if (front == layer) return true;
        return false;
    }

    game::LE rules;
};
