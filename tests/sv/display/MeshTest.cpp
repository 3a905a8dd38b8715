/*
 * Checks coloured meshes from their vertices through to rendered pixels, together with the shader
 * they are drawn with. The resource root and the shader cache are shared, so the fixture points
 * the root at the real resources and empties the cache before each test, then restores the root
 * and empties the cache again. Failures come in two kinds: bad input or a missing file raises an
 * error, while a shader that is refused comes back as null, and a mesh can still be built without
 * one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/graphics/ShaderProgram.h"
#include "engine/platform/Window.h"
#include "engine/scene/Layer.h"
#include "sv/display/Mesh.h"
#include "sv/manager/ResourceManager.h"
#include "sv/manager/ShaderManager.h"
#include "support/TemporaryFolder.h"
#include "sv/util/Failure.h"
#include "sv/util/Logger.h"

namespace {

using sv::Mesh;
using RGB = Mesh::RGB;

class MeshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot_ = sv::ResourceManager::getRoot();
        sv::ResourceManager::setRoot(LINES_RES_DIR);
        sv::ShaderManager::clear();
    }
    void TearDown() override {
        // A test may have installed a check that refers to its own locals, so it is dropped before
        // anything else can call it.
        sv::ShaderManager::setProgrammableTest(nullptr);
        sv::ShaderManager::clear();
        sv::ResourceManager::setRoot(savedRoot_);
    }
    // Alpha is left out, so the colour comparisons say nothing about it.
    static std::vector<RGB> colorsOf(const Mesh& mesh) {
        std::vector<RGB> out;
        for (const auto& v : mesh.mesh()->vertices()) out.push_back({v.color.r, v.color.g, v.color.b});
        return out;
    }
    static void expectColors(const Mesh& mesh, const std::vector<RGB>& want, const char* what) {
        const auto got = colorsOf(mesh);
        // A fatal check ends only this helper, not the calling test; here it keeps the loop from
        // indexing want beyond its end.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].r, want[i].r, 1e-6) << what << " " << i;
            EXPECT_NEAR(got[i].g, want[i].g, 1e-6) << what << " " << i;
            EXPECT_NEAR(got[i].b, want[i].b, 1e-6) << what << " " << i;
        }
    }
    std::filesystem::path savedRoot_;
};

// The gradient's direction is an angle: 0 puts the first colour on the left, 180 on the right, and
// without one it lies along the top. With no colours at all the corners come out magenta. In a
// colour text the hexadecimal 80 is 128, hence 128 / 255 for the green.
TEST_F(MeshTest, RectangleColours) {
    const RGB black{0, 0, 0}, white{1, 1, 1}, magenta{1, 0, 1};
    struct Case {
        const char* what;
        Mesh::Colors col;
        std::vector<RGB> corners;  // (0, 0), (w, 0), (w, h), (0, h)
    } cases[] = {
        {"gradient down", Mesh::newGradient("#000000", "#FFFFFF"), {black, black, white, white}},
        {"gradient right", Mesh::newGradient("#000000", "#FFFFFF", 0), {black, white, white, black}},
        {"gradient left", Mesh::newGradient("#000000", "#FFFFFF", 180), {white, black, black, white}},
        {"per corner", std::array<std::string, 4>{"#FF0000", "#00FF00", "#0000FF", "#FFFFFF"},
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, white}},
        {"no colour", {}, {magenta, magenta, magenta, magenta}},
        {"a colour text", std::string("#FF8000"), std::vector<RGB>(4, {1, 128.0 / 255, 0})},
    };
    for (const auto& c : cases) {
        const auto mesh = Mesh::newRect(10, 20, 100, 50, c.col);
        expectColors(*mesh, c.corners, c.what);
        EXPECT_EQ(mesh->getPos(), std::make_pair(10.0, 20.0)) << c.what;
        EXPECT_EQ(mesh->mesh()->primitive(), Mesh::Primitive::TriangleFan) << c.what;
        // Vertices are relative to the mesh's position: the far corner is at x 100, not 110, and
        // the 10 is found in getPos.
        EXPECT_FLOAT_EQ(mesh->mesh()->vertices()[2].position.x, 100) << c.what;
    }
    // Too few digits and letters that are not hexadecimal both raise an error instead of falling
    // back to magenta.
    EXPECT_THROW(Mesh::newRect(0, 0, 1, 1, std::string("#12")), sv::RaisedError);
    EXPECT_THROW(Mesh::newRect(0, 0, 1, 1, std::string("#GG0000")), sv::RaisedError);
}

// The expected counts fit 12 segments for each started 20 units of radius: 20 gives 12, 21 gives
// 24, and 300 would give 180 but is held to 128. A radius of 0 gives a mesh without vertices.
TEST_F(MeshTest, CircleSegmentsAndPolygon) {
    struct Case {
        double r;
        std::size_t vertices;
    } cases[] = {{10, 12}, {20, 12}, {21, 24}, {30, 24}, {300, 128}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(Mesh::newCircle(0, 0, c.r)->mesh()->vertices().size(), c.vertices) << c.r;
    EXPECT_EQ(Mesh::newCircle(0, 0, 300, {}, 200)->mesh()->vertices().size(), 200u) << "a given count is not capped";
    const auto circle = Mesh::newCircle(5, 6, 10);
    // The outline starts on the x axis, and a quarter of 12 segments is three, so vertex 3 has a y
    // of 10 about the mesh's own origin.
    EXPECT_FLOAT_EQ(circle->mesh()->vertices()[0].position.x, 10);
    EXPECT_NEAR(circle->mesh()->vertices()[3].position.y, 10, 1e-5);
    EXPECT_EQ(circle->getPos(), std::make_pair(5.0, 6.0));

    // A concave L of six corners is cut into 6 - 2 = 4 triangles, which makes 12 vertices.
    const auto l = Mesh::newPolygon(1, 2, {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}},
                                    Mesh::newGradient("#000000", "#FFFFFF"));
    EXPECT_EQ(l->mesh()->primitive(), Mesh::Primitive::Triangles);
    EXPECT_EQ(l->mesh()->vertices().size(), 12u);
    // The sides from (0, 0) to (1, 1) and from (1, 0) to (0, 1) cross in the middle, so the
    // outline is refused.
    EXPECT_THROW(Mesh::newPolygon(0, 0, {{0, 0}, {1, 1}, {1, 0}, {0, 1}}), sv::RaisedError);
}

TEST_F(MeshTest, ShaderCache) {
    const auto shader = sv::ShaderManager::getShader("simpleColor");
    ASSERT_TRUE(shader);
    EXPECT_EQ(sv::ShaderManager::getShader("simpleColor"), shader);
    EXPECT_NE(shader->vertexSource().find("attribute vec4 position"), std::string::npos);
    EXPECT_EQ(Mesh::newRect(0, 0, 1, 1)->mesh()->shader(), shader);
    // Empties the cache so that the next lookups have to start over.
    sv::ShaderManager::clear();
    int asked = 0;
    sv::ShaderManager::setProgrammableTest([&] {
        ++asked;
        return false;
    });
    EXPECT_FALSE(sv::ShaderManager::getShader("simpleColor"));
    EXPECT_FALSE(sv::ShaderManager::getShader("simpleColor"));
    EXPECT_EQ(asked, 2) << "nothing cached: tried again";
    EXPECT_FALSE(Mesh::newRect(0, 0, 1, 1)->mesh()->shader());
    // With the check removed, getShader goes on to read the files, and a missing source raises an
    // error, unlike the refusal above, which only gives null.
    sv::ShaderManager::setProgrammableTest(nullptr);
    sv::ResourceManager::setRoot("/nonexistent");
    EXPECT_THROW(sv::ShaderManager::getShader("simpleColor"), sv::RaisedError);
}

// A source that could swamp the driver is refused before it, by its own file's name.
TEST_F(MeshTest, AShaderSourceOfRunawayMacrosIsRefusedNamingItsFile) {
    engine::testing::TemporaryFolder root;
    std::filesystem::create_directories(root.path() / "sv/shader");
    // The vertex source is the real one, so only the fragment file can be the one named in the
    // message.
    std::filesystem::copy_file(std::filesystem::path(LINES_RES_DIR) / sv::ShaderManager::VERTEX_SOURCE,
                               root.path() / sv::ShaderManager::VERTEX_SOURCE);
    // Each macro applies the one before it twice, so the number of copies is squared at every
    // step: A0 makes 2, A1 makes 4, A2 16 and A3 256. By A40 that is 2 to the power of 2^40, from
    // some forty short lines.
    std::string fragment = "#define A0(x) x x\n";
    for (int i = 1; i <= 40; ++i)
        fragment += "#define A" + std::to_string(i) + "(x) A" + std::to_string(i - 1) + "(A" +
                    std::to_string(i - 1) + "(x))\n";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before getShader reads it.
    std::ofstream(root.path() / sv::ShaderManager::FRAGMENT_SOURCE)
        << fragment << "void main() { gl_FragColor = vec4(A40(1.0)); }\n";
    sv::ResourceManager::setRoot(root.path());
    std::vector<std::vector<std::string>> logged;
    // logTarget gives access to the shared target itself. The old one is copied out and put back
    // before the check that can end the test, since the replacement refers to the local list.
    const auto saved = sv::Logger::logTarget();
    sv::Logger::logTarget() = [&](const std::vector<std::string>& line) { logged.push_back(line); };
    EXPECT_FALSE(sv::ShaderManager::getShader("simpleColor"));
    sv::Logger::logTarget() = saved;
    ASSERT_EQ(logged.size(), 1u);
    // rfind from position 0 matches only at the start, so the file's name has to open the message,
    // which is the last part of the logged line.
    EXPECT_EQ(logged[0].back().rfind("sv/shader/shader_simple.fsh: its macros may expand to more than", 0), 0u)
        << logged[0].back();
}

TEST_F(MeshTest, AGradientMeshIsDrawnWithTheColourShader) {
    // SDL picks its video driver when video starts, so the variable is set before the window
    // opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto w = engine::Window::open({"mesh", 200, 100, false});
    ASSERT_TRUE(w) << w.error;
    auto list = std::make_shared<engine::RenderList>();
    w.value->setRenderList(list);
    auto layer = std::make_shared<engine::Layer>();
    layer->setViewport({0, 0, 200, 100, 200, -100, -1, 1});  // origin top left, y down
    list->add(layer);
    const auto mesh = Mesh::newRect(0, 0, 200, 100, Mesh::newGradient("#FF0000", "#0000FF", 0));
    layer->insertProp(mesh->platformObject());
    w.value->render();
    // The gradient runs from red to blue over 200 pixels. Pixel 2 has its centre at 2.5, about
    // 1.25 per cent along, so red is near 0.99 there; pixel 197 mirrors it at the blue end.
    const auto left = w.value->pixel(2, 50), middle = w.value->pixel(100, 50), right = w.value->pixel(197, 50);
    EXPECT_GT(left.r, 0.95f);
    EXPECT_LT(left.b, 0.05f);
    EXPECT_NEAR(middle.r, 0.5f, 0.03f);
    EXPECT_NEAR(middle.b, 0.5f, 0.03f);
    EXPECT_GT(right.b, 0.95f);
    EXPECT_LT(right.r, 0.05f);
}

}  // namespace
