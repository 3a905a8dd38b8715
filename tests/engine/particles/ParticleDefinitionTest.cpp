#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/particles/ParticleDefinition.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

std::string pex(const std::string& body) { return "<particleEmitterConfig>" + body + "</particleEmitterConfig>"; }

const std::string kMinimal =
    R"(<texture name="spark.png"/><maxParticles value="60"/><particleLifeSpan value="2"/>)";

TEST(ParticleDefinition, ReadsTheEmitterAndMakesAStateTheSystemRuns) {
    const auto loaded = ParticleDefinition::parse(
        pex(kMinimal + R"(<particleLifespanVariance value="0.5"/><duration value="3"/>
            <sourcePositionVariance x="10" y="4"/><blendFuncSource value="770"/><blendFuncDestination value="1"/>)"),
        "fx/spark.pex", "fx");
    ASSERT_TRUE(loaded) << loaded.error;
    const auto& d = *loaded.value;
    EXPECT_EQ(d.texture, "fx/spark.png");
    EXPECT_EQ(d.maxParticles, 60);
    EXPECT_FLOAT_EQ(d.duration, 3);
    EXPECT_EQ(d.blend, BlendMode::AlphaAdd);
    EXPECT_FLOAT_EQ(d.emitterRect.x0, -10);
    EXPECT_FLOAT_EQ(d.emitterRect.y1, 4);
    // 60 particles living 2 s: 30 births a second, one emission a frame at most.
    EXPECT_NEAR(d.emission / d.frequency, 30, 1);
    EXPECT_FLOAT_EQ(d.state().minLife, 1.5f);
    EXPECT_FLOAT_EQ(d.state().maxLife, 2.5f);
    ParticleSystem system(d.maxParticles, d.maxParticles, d.stateSize, 1);
    ASSERT_TRUE(system.setState(1, d.state()));
    EXPECT_EQ(system.surge(5, 0, 0), 5);
    system.step(1.0 / 60);
    EXPECT_EQ(system.spriteCount(), 5);
    EXPECT_FLOAT_EQ(ParticleDefinition::parse(pex(kMinimal), "x.pex").value->duration, -1) << "no end by default";
}

TEST(ParticleDefinition, BadInputIsAnErrorNamingTheFile) {
    struct Case {
        const char* what;
        std::string text;
        const char* mentions;
    } cases[] = {
        {"not XML", "<particleEmitterConfig><texture", ""},
        {"another root", "<emitter/>", "particleEmitterConfig"},
        {"no texture", pex(R"(<maxParticles value="1"/><particleLifeSpan value="1"/>)"), "texture"},
        {"an absolute texture", pex(R"(<texture name="/etc/x.png"/><maxParticles value="1"/><particleLifeSpan value="1"/>)"),
         "absolute"},
        {"no count", pex(R"(<texture name="a.png"/><particleLifeSpan value="1"/>)"), "maxParticles"},
        {"a count without value", pex(R"(<texture name="a.png"/><maxParticles/><particleLifeSpan value="1"/>)"),
         "maxParticles"},
        {"a word for a number", pex(R"(<texture name="a.png"/><maxParticles value="many"/><particleLifeSpan value="1"/>)"),
         "not a number"},
        {"a huge count", pex(R"(<texture name="a.png"/><maxParticles value="1e9"/><particleLifeSpan value="1"/>)"),
         "maxParticles"},
        {"not finite", pex(kMinimal + R"(<speed value="inf"/>)"), "speed"},
        {"nan", pex(kMinimal + R"(<gravity x="nan" y="0"/>)"), "gravity"},
        {"a colour part missing", pex(kMinimal + R"(<startColor red="1" green="1" blue="1"/>)"), "alpha"},
        {"no life", pex(R"(<texture name="a.png"/><maxParticles value="5"/><particleLifeSpan value="0"/>)"),
         "particleLifeSpan"},
        // Above 0 as written, but none at the system's precision.
        {"a life too short to hold", pex(R"(<texture name="a.png"/><maxParticles value="5"/><particleLifeSpan value="1e-60"/>)"),
         "particleLifeSpan"},
        {"a negative duration", pex(kMinimal + R"(<duration value="-2"/>)"), "duration"},
        {"an endless duration", pex(kMinimal + R"(<duration value="1e30"/>)"), "duration"},
        {"deep nesting", [] {
             std::string nested;
             for (int i = 0; i < 20; ++i) nested = "<a>" + nested + "</a>";
             return pex(kMinimal + nested);
         }(), ""},
        {"too long", pex(kMinimal + std::string(2 * 1024 * 1024, ' ')), "1 MiB"},
    };
    for (const auto& c : cases) {
        const auto loaded = ParticleDefinition::parse(c.text, "fx/broken.pex", "fx");
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_EQ(loaded.error.rfind("fx/broken.pex: ", 0), 0u) << c.what << ": " << loaded.error;
        EXPECT_NE(loaded.error.find(c.mentions), std::string::npos) << c.what << ": " << loaded.error;
    }
}

TEST(ParticleDefinition, LoadingFindsTheTextureBesideTheFile) {
    const testing::TemporaryFolder folder;
    const auto path = folder.file("fire.pex");
    std::ofstream(path) << pex(kMinimal);
    const auto missing = ParticleDefinition::load(path);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find(path), std::string::npos);
    EXPECT_NE(missing.error.find("spark.png"), std::string::npos);
    std::ofstream(folder.file("spark.png")) << "x";
    const auto found = ParticleDefinition::load(path);
    ASSERT_TRUE(found) << found.error;
    EXPECT_EQ(found.value->texture, folder.file("spark.png"));
    EXPECT_FALSE(ParticleDefinition::load(folder.file("none.pex")));
}

}  // namespace
}  // namespace engine
