/*
 * Derives size, edges, position and colour from the few accessors of the host, with no fields of
 * its own. Reads are worked out afresh from getBounds() and getLoc() at each call. Writes go back
 * through setLoc() and setColor(), which take every part at once, so the parts not being set are
 * read first and passed along.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/math/Color.h"
#include "sv/lang/Class.h"

namespace sv {

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// An object's extent in its own coordinates, before its scale.
struct Bounds {
    double xMin = 0, yMin = 0, zMin = 0;
    double xMax = 0, yMax = 0, zMax = 0;
};

// Centre-based geometry and colour accessors, mixed into DisplayObject. The host offers
// getLoc/setLoc, getBounds (none when it draws nothing), getColor/setColor and getVisible.
// Width and height are those of the bounds; the location is the centre.
template <class Host>
class PropUtil : public Mixin<Host> {
  public:
    // fabs keeps the width from going negative when the bounds run backwards: 20 to -20 still
    // gives 40. Without bounds it is 0, and left and right both fall on the location.
    double getWidth() const {
        const auto b = this->host().getBounds();
        return b ? std::fabs(b->xMax - b->xMin) : 0.0;
    }
    double getHeight() const {
        const auto b = this->host().getBounds();
        return b ? std::fabs(b->yMax - b->yMin) : 0.0;
    }
    std::pair<double, double> getSize() const { return {getWidth(), getHeight()}; }

    double getLeft() const { return this->host().getLoc().x - getWidth() / 2; }
    double getRight() const { return getLeft() + getWidth(); }
    double getTop() const { return this->host().getLoc().y - getHeight() / 2; }
    double getBottom() const { return getTop() + getHeight(); }

    // Subtracts the smaller bound so that the edge, not the centre, lands on v. With x bounds -20
    // to 20, setLeft(10) moves the location to 30, and getLeft() reads 30 - 20 = 10.
    void setLeft(double v) {
        const auto b = this->host().getBounds();
        const Point3 l = this->host().getLoc();
        this->host().setLoc(v - (b ? std::min(b->xMin, b->xMax) : 0.0), l.y, l.z);
    }
    void setRight(double v) { setLeft(v - getWidth()); }
    void setTop(double v) {
        const auto b = this->host().getBounds();
        const Point3 l = this->host().getLoc();
        this->host().setLoc(l.x, v - (b ? std::min(b->yMin, b->yMax) : 0.0), l.z);
    }
    void setBottom(double v) { setTop(v - getHeight()); }

    void setPos(double x, double y) { this->host().setLoc(x, y, this->host().getLoc().z); }
    void setCenterPos(double x, double y) { setPos(x, y); }
    std::pair<double, double> getPos() const {
        const Point3 l = this->host().getLoc();
        return {l.x, l.y};
    }
    std::pair<double, double> getCenterPos() const { return getPos(); }
    void setPosZ(double z) {
        const Point3 l = this->host().getLoc();
        this->host().setLoc(l.x, l.y, z);
    }
    double getPosZ() const { return this->host().getLoc().z; }

    double getRed() const { return this->host().getColor().r; }
    double getGreen() const { return this->host().getColor().g; }
    double getBlue() const { return this->host().getColor().b; }
    double getAlpha() const { return this->host().getColor().a; }
    void setRed(double v) { setComponent(&engine::Color::r, v); }
    void setGreen(double v) { setComponent(&engine::Color::g, v); }
    void setBlue(double v) { setComponent(&engine::Color::b, v); }
    void setAlpha(double v) { setComponent(&engine::Color::a, v); }

    void setRGB(double r, double g, double b) { setRGBA(r, g, b, std::nullopt); }
    // Red, green and blue are divided by 255, but alpha is passed on as given, and nullopt keeps
    // the present one. The single-channel setters do not divide, so setRGB(255, 0, 0) gives the
    // red that setRed(1) gives.
    void setRGBA(double r, double g, double b, std::optional<double> a) {
        this->host().setColor(r / 255, g / 255, b / 255, a.value_or(this->host().getColor().a));
    }

  private:
    void setComponent(float engine::Color::*component, double v) {
        engine::Color c = this->host().getColor();
        c.*component = static_cast<float>(v);
        this->host().setColor(c.r, c.g, c.b, c.a);
    }
};

}  // namespace sv
