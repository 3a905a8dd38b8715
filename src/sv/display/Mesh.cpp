/*
 * Builds coloured vertex meshes for rectangles, circles and polygons. Each factory makes a list of
 * points in the mesh's own coordinates, has colorsFor give one colour per point, and passes both
 * lists to the constructor before setPos places the mesh. Gradients thus depend on the shape and
 * not on where it is placed. Text that is no colour and polygons that cannot be triangulated raise
 * an error.
 */
#include "sv/display/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sv/lang/String.h"
#include "sv/manager/ShaderManager.h"
#include "sv/util/Failure.h"

namespace sv {
namespace {

constexpr int kMaxCircleSegments = 128;

Mesh::RGB lerp(const Mesh::RGB& a, const Mesh::RGB& b, double t) {
    return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b)};
}

std::vector<Mesh::RGB> gradient(const std::vector<std::pair<double, double>>& vertices, const Mesh::Gradient& g) {
    const double a = g.angle * std::numbers::pi / 180;
    const double s = std::sin(a), c = std::cos(a);
    std::vector<double> ps;
    // The range starts at 0, so it always takes in the origin. A rectangle 100 wide at 0 degrees
    // gives 0 to 100, with the first colour on the left and the second on the right.
    double lo = 0, hi = 0;
    for (const auto& [x, y] : vertices) {
        double p;
        if (std::fabs(c) > 0.001) {
            // Works out to x cos + y sin, the distance along the gradient's direction: at 0
            // degrees p is x, at 90 it is y. The other branch avoids dividing by a cosine near 0.
            const double x1 = x / c;
            p = x1 + s * (y - s * x1);
        } else {
            p = s * y;
        }
        if (p < lo) {
            lo = p;
        } else if (p > hi) {
            hi = p;
        }
        ps.push_back(p);
    }
    const auto c1 = Mesh::toRGB(g.col1), c2 = Mesh::toRGB(g.col2);
    std::vector<Mesh::RGB> out;
    // An empty range has every vertex at its origin's projection: the first colour throughout.
    for (const double p : ps) out.push_back(hi > lo ? lerp(c1, c2, (p - lo) / (hi - lo)) : c1);
    return out;
}

}  // namespace

Mesh::Mesh(const std::vector<std::pair<double, double>>& vertices, const std::vector<RGB>& colors, Primitive primitive)
    : mesh_(std::make_shared<engine::VertexMesh>()) {
    std::vector<engine::VertexMesh::Vertex> built;
    // Too few colours leave the mesh without vertices; extra colours are ignored.
    if (!vertices.empty() && colors.size() >= vertices.size()) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const auto& rgb = colors[i];
            built.push_back({{static_cast<float>(vertices[i].first), static_cast<float>(vertices[i].second)},
                             {static_cast<float>(rgb.r), static_cast<float>(rgb.g), static_cast<float>(rgb.b), 1}});
        }
    }
    mesh_->setVertices(std::move(built));
    mesh_->setPrimitive(primitive);
    mesh_->setShader(ShaderManager::getShader(ShaderManager::BASIC_COLOR_SHADER));
    setDeck(mesh_);
}

std::shared_ptr<Mesh> Mesh::create(const std::vector<std::pair<double, double>>& vertices,
                                   const std::vector<RGB>& colors, Primitive primitive) {
    return construct<Mesh>({}, vertices, colors, primitive);
}

Mesh::RGB Mesh::toRGB(std::string_view color) {
    const auto rgb = string::hexToRGB(color);
    if (!rgb) raiseError("Invalid color!");
    return {(*rgb)[0], (*rgb)[1], (*rgb)[2]};
}

Mesh::Gradient Mesh::newGradient(std::string col1, std::string col2, double angle) {
    return {std::move(col1), std::move(col2), angle};
}

std::vector<Mesh::RGB> Mesh::colorsFor(const std::vector<std::pair<double, double>>& vertices, const Colors& col) {
    if (const auto* g = std::get_if<Gradient>(&col)) return gradient(vertices, *g);
    if (const auto* corners = std::get_if<std::array<std::string, 4>>(&col)) {
        std::vector<RGB> out;
        // Corner colours go by index, in newRect's order: top left, top right, bottom right,
        // bottom left.
        for (std::size_t i = 0; i < vertices.size(); ++i) out.push_back(toRGB((*corners)[i % 4]));
        return out;
    }
    const auto* text = std::get_if<std::string>(&col);
    return std::vector<RGB>(vertices.size(), toRGB(text ? std::string_view(*text) : DEFAULT_COLOR));
}

std::shared_ptr<Mesh> Mesh::newRect(double left, double top, double width, double height, const Colors& col) {
    // In order round the edge, so the fan's two triangles fill the rectangle.
    const std::vector<std::pair<double, double>> corners = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    auto mesh = create(corners, colorsFor(corners, col), Primitive::TriangleFan);
    mesh->setPos(left, top);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::newCircle(double left, double top, double r, const Colors& col, std::optional<int> seg) {
    // 12 segments for each started 20 units of radius: 50 gives 36, and 220 would give 132 but is
    // held to 128. A radius of 0 or less gives no vertices. A seg from the caller is not capped.
    const int segments =
        seg.value_or(std::min(kMaxCircleSegments, 12 * static_cast<int>(std::ceil(std::max(0.0, r) / 20))));
    std::vector<std::pair<double, double>> vertices;
    for (int i = 0; i < segments; ++i) {
        const double a = (2 * std::numbers::pi / segments) * i;
        vertices.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    auto mesh = create(vertices, colorsFor(vertices, std::holds_alternative<std::array<std::string, 4>>(col) ? Colors{} : col),
                       Primitive::TriangleFan);
    mesh->setPos(left, top);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::newPolygon(double left, double top, const std::vector<Triangulation::Point>& vertices,
                                       const Colors& col) {
    const auto triangles = Triangulation::process(vertices);
    if (!triangles) raiseError("Polygon can't be triangulated!");
    std::vector<std::pair<double, double>> points;
    // Each three points make one triangle, so shared corners repeat: a four-cornered polygon gives
    // six points. The colours are worked out for this longer list, to match it in length.
    for (const auto& p : *triangles) points.emplace_back(p.x, p.y);
    const Colors solidOrGradient = std::holds_alternative<std::array<std::string, 4>>(col) ? Colors{} : col;
    auto mesh = create(points, colorsFor(points, solidOrGradient), Primitive::Triangles);
    mesh->setPos(left, top);
    return mesh;
}

}  // namespace sv
