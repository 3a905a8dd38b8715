#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/VertexMesh.h"
#include "sv/display/DisplayObject.h"
#include "sv/util/Triangulation.h"

namespace sv {

// A display object drawn from coloured vertices: rectangles, circles and simple polygons in a
// solid colour, a linear two-colour gradient or (rectangles) a colour per corner, drawn with the
// colour shader. Vertex coordinates are relative to the mesh's own origin, which setPos places.
class Mesh : public DisplayObject {
  public:
    static constexpr std::string_view DEFAULT_COLOR = "#FF00FF";
    using Primitive = engine::VertexMesh::Primitive;
    struct RGB {
        double r = 0, g = 0, b = 0;
        bool operator==(const RGB&) const = default;
    };
    struct Gradient {
        std::string col1, col2;
        double angle = 90;
    };
    // A colour text ("#" and six hexadecimal digits), a gradient, nothing (DEFAULT_COLOR) or,
    // for rectangles only, four colour texts, one per corner.
    using Colors = std::variant<std::monostate, std::string, Gradient, std::array<std::string, 4>>;

    // Without coordinates or colours there is nothing to draw.
    Mesh(const std::vector<std::pair<double, double>>& vertices = {}, const std::vector<RGB>& colors = {},
         Primitive primitive = Primitive::TriangleFan);

    static std::shared_ptr<Mesh> create(const std::vector<std::pair<double, double>>& vertices = {},
                                        const std::vector<RGB>& colors = {},
                                        Primitive primitive = Primitive::TriangleFan);
    static std::shared_ptr<Mesh> newRect(double left, double top, double width, double height, const Colors& col = {});
    // seg, when not given, is 12 * ceil(r / 20), at most 128.
    static std::shared_ptr<Mesh> newCircle(double left, double top, double r, const Colors& col = {},
                                           std::optional<int> seg = std::nullopt);
    // The outline in either turning direction; raises an error when it cannot be triangulated.
    static std::shared_ptr<Mesh> newPolygon(double left, double top, const std::vector<Triangulation::Point>& vertices,
                                            const Colors& col = {});
    static Gradient newGradient(std::string col1, std::string col2, double angle = 90);

    // The colours of vertices: solid, gradient or per corner (as many corners as vertices).
    static std::vector<RGB> colorsFor(const std::vector<std::pair<double, double>>& vertices, const Colors& col);
    // Characters 2-3, 4-5 and 6-7 as hexadecimal pairs over 255; the first is not examined. A
    // text that does not read so raises "Invalid color!".
    static RGB toRGB(std::string_view color);

    const std::shared_ptr<engine::VertexMesh>& mesh() const { return mesh_; }

  private:
    std::shared_ptr<engine::VertexMesh> mesh_;
};

}  // namespace sv
