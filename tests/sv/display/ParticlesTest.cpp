/*
 * Checks particle effects built from definition files, from the values read to the light they
 * leave in a window. The fixture gives each test a resource root of its own, where write puts
 * definitions beside a texture, and step plays frames on the shared action tree, sixty to the
 * second. The tests start an effect with two calls: system().start() sets the system going but
 * emits nothing by itself, and startParticle() sets off the emitter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "engine/core/Timer.h"
#include "engine/particles/ParticleDefinition.h"
#include "engine/platform/Window.h"
#include "engine/scene/Layer.h"
#include "support/TemporaryFolder.h"
#include "sv/display/Particles.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Failure.h"

namespace {

namespace fs = std::filesystem;

// A resource root of its own with a particle folder: a white texture and definitions.
class ParticlesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::actionTree().clear();
        // A fixed seed makes the random spread the same in every run, so the count and pixel
        // checks cannot vary with it.
        engine::ParticleSystem::seedRandom(7);
        savedRoot_ = sv::ResourceManager::getRoot();
        sv::ResourceManager::setRoot(folder_.path());
        fs::create_directories(folder_.path() / "fx");
        // The image goes into fx beside the definitions because they name their texture relative
        // to their own folder.
        fs::copy_file(fs::path(LINES_RES_DIR) / "skins/panel.png", folder_.path() / "fx/dot.png");
    }
    void TearDown() override {
        // Actions left running are dropped before the last frame ends, and the root is put back
        // while folder_ still exists.
        engine::actionTree().clear();
        engine::endFrame();
        sv::ResourceManager::setRoot(savedRoot_);
    }
    // Adds the outer element and the texture, so a test gives only the settings it is about. The
    // file is closed by the end of the statement, and an existing one of that name is overwritten.
    void write(const std::string& name, const std::string& body) {
        std::ofstream(folder_.path() / name) << "<particleEmitterConfig><texture name=\"dot.png\"/>" << body
                                             << "</particleEmitterConfig>";
    }
    // One frame is a step of the actions followed by the end of the frame, in that order.
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::actionTree().step();
            engine::endFrame();
        }
    }
    engine::testing::TemporaryFolder folder_;
    fs::path savedRoot_;
};

TEST_F(ParticlesTest, BuiltFromADefinitionEmitsOnlyOnceStarted) {
    write("fx/burst.pex", R"(<maxParticles value="30"/><particleLifeSpan value="1"/><duration value="2"/>)");
    auto particles = sv::Particles::fromPex("fx/burst.pex");
    EXPECT_EQ(particles->system().particleCapacity(), 30);
    // The definition says only dot.png; the folder comes from the path of burst.pex.
    EXPECT_EQ(std::get<std::string>(particles->getTexturePath()), "fx/dot.png");
    EXPECT_EQ(particles->plugin()->duration, 2);
    particles->system().start();
    // Half a second with the system running and the emitter idle.
    step(30);
    EXPECT_EQ(particles->system().particleCount(), 0) << "nothing before startParticle";
    particles->startParticle();
    step(30);
    EXPECT_GT(particles->system().particleCount(), 0);
}

TEST_F(ParticlesTest, DurationStopsTheEmitterAndMinusOneNever) {
    struct Case {
        const char* what;
        const char* duration;
        bool emittingAfter3s;
    } cases[] = {{"2 s", "2", false}, {"no end", "-1", true}};
    for (const auto& c : cases) {
        // Both cases use the same file name, so the second can pass only if fromPex reads the file
        // again.
        write("fx/timed.pex", std::string(R"(<maxParticles value="60"/><particleLifeSpan value="0.5"/><duration value=")") +
                                  c.duration + "\"/>");
        auto particles = sv::Particles::fromPex("fx/timed.pex");
        particles->system().start();
        particles->startParticle();
        // 119 frames end one short of 2 s, and 61 more make 180, or 3 s. By then the first case
        // has passed its limit, while the one with -1 must still be emitting.
        step(119);
        EXPECT_TRUE(particles->emitter()->isBusy()) << c.what << ": still emitting just before 2 s";
        step(61);
        EXPECT_EQ(particles->emitter()->isBusy(), c.emittingAfter3s) << c.what;
        // Stopping must leave emitter and timer idle both after the time has run out and while an
        // endless effect is still going.
        particles->stopParticle();
        EXPECT_FALSE(particles->emitter()->isBusy()) << c.what;
        EXPECT_FALSE(particles->timer()->isBusy()) << c.what;
    }
}

TEST_F(ParticlesTest, FilesThatCannotBeUsedRaiseTheirError) {
    EXPECT_THROW(sv::Particles::fromPex("fx/none.pex"), sv::RaisedError);
    // A word stands where a number is expected. The error is caught rather than just expected
    // because its message has to name the file.
    write("fx/bad.pex", R"(<maxParticles value="lots"/><particleLifeSpan value="1"/>)");
    try {
        sv::Particles::fromPex("fx/bad.pex");
        // Reached only when fromPex returns normally, which has to count as a failure.
        ADD_FAILURE() << "no error";
    } catch (const sv::RaisedError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.pex"), std::string::npos) << e.what();
    }
    // Written directly because write would put in the texture that exists.
    std::ofstream(folder_.path() / "fx/lost.pex")
        << R"(<particleEmitterConfig><texture name="gone.png"/><maxParticles value="3"/><particleLifeSpan value="1"/></particleEmitterConfig>)";
    EXPECT_THROW(sv::Particles::fromPex("fx/lost.pex"), sv::RaisedError);
}

TEST_F(ParticlesTest, AnEffectIsLitWhereItsParticlesAre) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto w = engine::Window::open({"particles", 200, 100, false});
    ASSERT_TRUE(w) << w.error;
    // On a black background any light in a pixel comes from the particles.
    w.value->setClearColor({0, 0, 0, 1});
    auto list = std::make_shared<engine::RenderList>();
    w.value->setRenderList(list);
    auto layer = std::make_shared<engine::Layer>();
    layer->setViewport({0, 0, 200, 100, 200, -100, -1, 1});  // origin top left, y down
    list->add(layer);
    // Big particles at rest over a small rectangle on the left: light there, dark on the right.
    write("fx/glow.pex", R"(<maxParticles value="40"/><particleLifeSpan value="2"/><startParticleSize value="30"/>
        <sourcePositionVariance x="5" y="5"/><startColor red="1" green="1" blue="1" alpha="1"/>
        <finishColor red="1" green="1" blue="1" alpha="1"/><blendFuncSource value="1"/><blendFuncDestination value="1"/>)");
    auto particles = sv::Particles::fromPex("fx/glow.pex");
    particles->setLoc(50, 50);
    particles->emitter()->setLoc(50, 50);
    layer->insertProp(particles->platformObject());
    particles->system().start();
    particles->startParticle();
    // 20 frames are a third of a second, less than the 2 s life, so no particle has died before
    // the picture is taken.
    step(20);
    w.value->render();
    // A start size of 30 with a spread of 5 reaches about 15 + 5 = 20 units from x 50, to 70, far
    // short of 160. The three channels add up to 3 at full white, so 1.5 asks for half of that.
    const auto lit = w.value->pixel(50, 50), dark = w.value->pixel(160, 50);
    EXPECT_GT(lit.r + lit.g + lit.b, 1.5f);
    EXPECT_LT(dark.r + dark.g + dark.b, 0.05f);
}

}  // namespace
