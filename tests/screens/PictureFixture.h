#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "DialogFixture.h"
#include "engine/platform/Window.h"
#include "sv/display/Graphics.h"

// The screens drawn in a headless window over a coloured scene. When LINES_DIALOG_SHOTS names a
// folder, each frame is saved there as a PNG for a look.
class PictureFixture : public DialogFixture {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DialogFixture::SetUp();
    }
    void TearDown() override {
        window.reset();
        DialogFixture::TearDown();
    }

    // A window of the profile's screen with a plain orange scene layer below whatever opens.
    void showScreen(int width, int height) {
        useDevice(width, height);
        window.reset();
        auto opened = engine::Window::open({"screens", width, height, false});
        ASSERT_TRUE(opened) << opened.error;
        window = opened.value;
        window->setClearColor({0, 0, 0, 1});
        if (below) below->dispose();
        below = sv::Layer::create();
        below->setScene(manager->getCurrentScene());
        auto fill = sv::Graphics::create();
        fill->setSize(below->getViewWidth(), below->getViewHeight());
        fill->setColor(0.8, 0.6, 0.2, 1);
        fill->fillRect();
        fill->setLayer(below);
    }

    // Draws a frame, saves it under the name when asked to, and gives the pixel at (4, 4).
    engine::Color render(const std::string& name) {
        stepFrames(1);
        window->setRenderList(manager->getRenderList());
        window->render();
        if (const char* folder = std::getenv("LINES_DIALOG_SHOTS")) {
            const auto path = std::filesystem::path(folder) / (name + ".png");
            EXPECT_EQ(window->saveScreenshot(path.string()), "");
        }
        return window->pixel(4, 4);
    }

    std::shared_ptr<engine::Window> window;
    std::shared_ptr<sv::Layer> below;
};
