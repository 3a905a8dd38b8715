/*
 * Gives scene manager tests a private manager and input, and scenes whose handlers record what
 * happens to them. SetUp registers the scenes A, B and C; opening one makes a handler that reports
 * back into the fixture, where the test reads the order of hooks. A test can act from inside a
 * hook by setting onCreate or onStart before it opens the scene. The action tree, the scene
 * factory and the logger's target are shared beyond the fixture, so the tree is cleared around
 * each test and the target is put back.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "sv/display/Scene.h"
#include "sv/display/SceneAnimation.h"
#include "sv/factory/SceneFactory.h"
#include "sv/manager/InputManager.h"
#include "sv/manager/SceneManager.h"
#include "sv/util/Logger.h"

// A scene manager of its own on a fresh input manager and an empty running tree, stepped by
// hand. Handlers registered through `registerScene` write every hook into `log` as
// "<scene>.<hook>"; `made` counts the handlers made per name.
class SceneFixture : public ::testing::Test {
  protected:
    // Holds a reference to the fixture, so a handler must not be used after the fixture is gone.
    class RecordingHandler : public sv::SceneHandler {
      public:
        RecordingHandler(std::string name, SceneFixture& fixture) : name_(std::move(name)), fixture_(fixture) {}
        void onCreate(sv::SceneParams& p) override {
            // Noted before the callback runs, so hooks that the callback sets off come later in
            // the log.
            note("onCreate");
            if (fixture_.onCreate) fixture_.onCreate(*this, p);
        }
        void onStart() override {
            note("onStart");
            if (fixture_.onStart) fixture_.onStart(*this);
        }
        void onResume() override { note("onResume"); }
        // Counted instead of logged, since an entry per frame would bury the order of the other
        // hooks.
        void onEnterFrame() override { ++fixture_.enterFrames[name_]; }
        void onPause() override { note("onPause"); }
        void onStop() override { note("onStop"); }
        void onDestroy() override { note("onDestroy"); }
        void onVisible(bool v) override { note(v ? "onVisible(true)" : "onVisible(false)"); }
        void onTouchDown(sv::InputEvent&) override { note("onTouchDown"); }
        void onTouchUp(sv::InputEvent&) override { note("onTouchUp"); }
        void onKeyDown(sv::InputEvent&) override { note("onKeyDown"); }

        const std::string& name() const { return name_; }
        // State that a fresh handler starts without.
        int opened = 0;

      private:
        void note(const std::string& hook) { fixture_.log.push_back(name_ + "." + hook); }
        std::string name_;
        SceneFixture& fixture_;
    };

    void SetUp() override {
        engine::actionTree().clear();
        // A static setting, fixed here so that the length of transitions does not depend on what
        // ran earlier.
        sv::SceneAnimation::setDefaultSecond(0.4);
        input = std::make_shared<sv::InputManager>();
        manager = std::make_shared<sv::SceneManager>();
        manager->start(*input);
        // Taken before the target is replaced; logTarget() gives access to the target itself, so
        // assigning to it installs the new one.
        savedTarget = sv::Logger::logTarget();
        sv::Logger::logTarget() = [this](const std::vector<std::string>& args) {
            std::string line;
            // Arguments are joined by tabs: "a" and "b" become one line with a tab between them.
            for (const auto& a : args) line += (line.empty() ? "" : "\t") + a;
            logLines.push_back(line);
        };
        for (const char* name : {"A", "B", "C"}) registerScene(name);
    }

    void TearDown() override {
        // The installed target captures this fixture, so it has to go before the fixture does.
        sv::Logger::logTarget() = savedTarget;
        manager.reset();
        input.reset();
        engine::actionTree().clear();
        engine::endFrame();
    }

    void registerScene(const std::string& name) {
        // The function captures the fixture by pointer, so scenes of this name are to be opened
        // only while the fixture lives.
        sv::SceneFactory::registerHandler(name, [this, name] {
            ++made[name];
            return std::make_shared<RecordingHandler>(name, *this);
        });
    }

    static std::shared_ptr<sv::SceneParams> with(const std::string& animation) {
        auto p = std::make_shared<sv::SceneParams>();
        // Without a name the parameters keep the animation they were built with.
        if (!animation.empty()) p->animation = animation;
        return p;
    }

    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::actionTree().step();
            engine::endFrame();
        }
    }
    // Frames until the manager stops transitioning, at most `limit`.
    int framesUntilIdle(int limit = 600) {
        int n = 0;
        // The limit keeps a transition that never ends from hanging the test. A result equal to
        // the limit can therefore mean that the manager is still busy; an idle manager gives 0 at
        // once.
        while (manager->isTransitioning() && n < limit) {
            stepFrames(1);
            ++n;
        }
        return n;
    }

    void touch(std::string_view type, int idx, double x, double y) { input->onTouch(type, idx, x, y, 1); }

    std::shared_ptr<sv::InputManager> input;
    std::shared_ptr<sv::SceneManager> manager;
    std::vector<std::string> log;
    std::vector<std::string> logLines;
    std::map<std::string, int> made;
    // Reading a scene that never had a frame through [] gives 0.
    std::map<std::string, int> enterFrames;
    std::function<void(RecordingHandler&, sv::SceneParams&)> onCreate;
    std::function<void(RecordingHandler&)> onStart;

  private:
    sv::Logger::Target savedTarget;
};
