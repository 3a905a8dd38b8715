#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sv/lang/Class.h"

class b2Fixture;

namespace sv {

class PhysicsBody;

// A shape record: what addPhysicsData and createBodyFromProp make a fixture from, and the
// material and name that copyParams applies. Every key is optional.
struct PhysicsShape {
    struct Point {
        double x = 0, y = 0;
    };
    struct Filter {
        std::optional<std::uint16_t> categoryBits, maskBits;
        std::optional<std::int16_t> groupIndex;
    };
    enum class Kind { Rectangle, Circle };
    // A circle of this radius around `center`, when present.
    std::optional<double> radius;
    std::optional<Point> center;
    // "rectangle", "circle", or a polygon's vertex coordinates (x1, y1, x2, y2, ...).
    std::variant<std::monostate, Kind, std::vector<double>> shape;
    std::optional<double> xMin, yMin, xMax, yMax;
    std::optional<std::string> name;
    // The name that physics-shape editors export.
    std::optional<std::string> pe_fixture_id;
    std::optional<double> density, friction, restitution;
    std::optional<Filter> filter;
    std::optional<bool> sensor;
    // The body type of createRect ("dynamic" when none).
    std::optional<std::string> type;
};

// A fixture of the platform's physics, with a name. Made by a PhysicsBody's add operations;
// the platform fixture is reached through platform() for everything else.
class PhysicsFixture : public Object {
  public:
    PhysicsFixture(b2Fixture* fixture, std::weak_ptr<PhysicsBody> body);

    // In this order, each when present: pe_fixture_id, then name (so it wins), density, friction,
    // restitution and filter, whose missing parts take the platform's defaults.
    void copyParams(const PhysicsShape& params);
    // Destroys the platform fixture and takes it out of its body's list. Asked for while the
    // world steps or reports a contact, it waits for the end of that.
    void destroy();
    void setName(std::string name) { name_ = std::move(name); }
    const std::optional<std::string>& getName() const { return name_; }

    // Null once destroyed.
    b2Fixture* platform() const { return fixture_; }
    std::shared_ptr<PhysicsBody> getBody() const;
    bool hasCollisionHandler() const { return collisionHandler_; }
    void setCollisionHandler(bool value) { collisionHandler_ = value; }

  private:
    friend class PhysicsBody;
    friend class PhysicsWorld;
    friend struct PhysicsCore;
    b2Fixture* fixture_;
    std::weak_ptr<PhysicsBody> body_;
    std::optional<std::string> name_;
    bool collisionHandler_ = false;
    bool destroyPending_ = false;
};

}  // namespace sv
