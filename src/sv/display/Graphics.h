#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Deck.h"
#include "sv/display/DisplayObject.h"

namespace engine {
class Canvas;
}

namespace sv {

// What a surface's commands draw with: the pen operations of the platform canvas. A pen
// colour is given before what the surface's parents pass on.
class GraphicsPen {
  public:
    virtual ~GraphicsPen() = default;
    virtual void setPenColor(const engine::Color& c) = 0;
    virtual void setPenWidth(float width) = 0;
    virtual void setPointSize(float size) = 0;
    virtual void drawLines(std::span<const engine::Vec2> points) = 0;
    virtual void drawPoints(std::span<const engine::Vec2> points) = 0;
    virtual void drawRect(const engine::Rect& r) = 0;
    virtual void fillRect(const engine::Rect& r) = 0;
    virtual void drawEllipse(engine::Vec2 centre, float rx, float ry, int steps) = 0;
    virtual void fillEllipse(engine::Vec2 centre, float rx, float ry, int steps) = 0;
    virtual void fillFan(std::span<const engine::Vec2> points) = 0;
};

// A surface that replays its recorded drawing commands each time it is drawn, with its size
// and colour of that moment. Its drawing area runs from (0, 0) at the top left to its size;
// it is placed by its centre. Commands chain.
class Graphics : public DisplayObject {
  public:
    static constexpr double ADJUST_OFFSET = 0.01;
    static constexpr int DEFAULT_STEPS = 32;
    static constexpr int DEFAULT_ROUND_STEPS = 8;

    // What a command reads when it runs.
    struct Surface {
        double width = 0, height = 0;
        engine::Color color;
    };
    using Command = std::function<void(GraphicsPen&, const Surface&)>;
    using Points = std::vector<engine::Vec2>;
    using Coord = std::optional<double>;

    // A rounded fill: three rectangles and four corner fans.
    struct RoundFill {
        std::vector<engine::Rect> rects;
        std::vector<Points> fans;
    };

    Graphics();
    static std::shared_ptr<Graphics> create(const Params& params = {});

    // A missing side keeps the current one; the location does not change.
    void setSize(std::optional<double> width, std::optional<double> height);

    Graphics& setPenColor(double r, double g, double b, double a = 1);
    Graphics& setPenWidth(double width);
    Graphics& setPointSize(double size);
    // Flat lists of coordinates.
    Graphics& drawLine(std::vector<double> coordinates);
    Graphics& drawPoints(std::vector<double> coordinates);
    Graphics& fillFan(std::vector<double> coordinates);
    // With any argument missing, from (0, 0) towards (width, height).
    Graphics& drawRay(Coord x = {}, Coord y = {}, Coord dx = {}, Coord dy = {});
    // With any corner missing, the whole area.
    Graphics& drawRect(Coord x0 = {}, Coord y0 = {}, Coord x1 = {}, Coord y1 = {});
    Graphics& fillRect(Coord x0 = {}, Coord y0 = {}, Coord x1 = {}, Coord y1 = {});
    // (x, y) is the top left of the bounding square; without x, y or r the largest circle of the
    // area, outlined with 360 segments or filled with `steps`.
    Graphics& drawCircle(Coord x = {}, Coord y = {}, Coord r = {}, int steps = DEFAULT_STEPS);
    Graphics& fillCircle(Coord x = {}, Coord y = {}, Coord r = {}, int steps = DEFAULT_STEPS);
    // Centred at (x + xRad, y + yRad); with a value missing, the ellipse filling the area.
    Graphics& drawEllipse(Coord x = {}, Coord y = {}, Coord xRad = {}, Coord yRad = {}, int steps = DEFAULT_STEPS);
    Graphics& fillEllipse(Coord x = {}, Coord y = {}, Coord xRad = {}, Coord yRad = {}, int steps = DEFAULT_STEPS);
    // Computed once, when recorded.
    Graphics& drawRoundRect(double x0, double y0, double x1, double y1, double rw = 0, double rh = 0,
                            int steps = DEFAULT_ROUND_STEPS);
    Graphics& fillRoundRect(double x0, double y0, double x1, double y1, double rw = 0, double rh = 0,
                            int steps = DEFAULT_ROUND_STEPS);
    Graphics& clear();

    std::size_t commandCount() const { return commands_->size(); }
    // Runs the commands as the platform's draw does: nothing without commands; otherwise the
    // pen starts at the surface's colour, width 1 and point size 1.
    void replay(GraphicsPen& pen) const;

    // The points at angles start + k (end - start) / steps, k = 0 to steps (degrees, y down).
    static Points arcPoints(double cx, double cy, double rw, double rh, double startDegrees, double endDegrees,
                            int steps);
    static Points roundRectOutline(double x0, double y0, double x1, double y1, double rw, double rh, int steps);
    static RoundFill roundRectFill(double x0, double y0, double x1, double y1, double rw, double rh, int steps);

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    Graphics& add(Command command);
    static void replay(const std::vector<Command>& commands, const Surface& surface, GraphicsPen& pen);

    // Shared with the deck's draw callback.
    std::shared_ptr<std::vector<Command>> commands_;
    std::shared_ptr<engine::ScriptDeck> deck_;
};

// Replays onto the platform canvas.
class CanvasPen final : public GraphicsPen {
  public:
    explicit CanvasPen(engine::Canvas& canvas) : canvas_(canvas) {}
    void setPenColor(const engine::Color& c) override;
    void setPenWidth(float width) override;
    void setPointSize(float size) override;
    void drawLines(std::span<const engine::Vec2> points) override;
    void drawPoints(std::span<const engine::Vec2> points) override;
    void drawRect(const engine::Rect& r) override;
    void fillRect(const engine::Rect& r) override;
    void drawEllipse(engine::Vec2 centre, float rx, float ry, int steps) override;
    void fillEllipse(engine::Vec2 centre, float rx, float ry, int steps) override;
    void fillFan(std::span<const engine::Vec2> points) override;

  private:
    engine::Canvas& canvas_;
};

}  // namespace sv
