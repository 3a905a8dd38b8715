#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "sv/event/EventDispatcher.h"
#include "sv/physics/PhysicsBody.h"

class b2World;

namespace sv {

// A world of the platform's physics with the framework's defaults, body types by name, bodies
// made to fit display objects, and contacts reported to the bodies' "collision" listeners.
// Destroying a body or fixture while the world steps or reports a contact waits for the end of
// that. The platform world is reached through platform() for everything else.
class PhysicsWorld : public EventDispatcher {
  public:
    struct Params {
        // Towards larger y, which is down the screen in the framework's layers.
        std::optional<std::pair<double, double>> gravity;
        // Metres per world unit.
        std::optional<double> unitsToMeters;
    };
    static const Params& DEFUALT_PARAMS();
    // The platform's body types by name; other names are not provided for.
    static std::optional<int> bodyType(std::string_view name);
    using BodyType = std::variant<std::string_view, int>;

    // DEFUALT_PARAMS when none are given; a record without gravity keeps the platform's (none).
    explicit PhysicsWorld(const std::optional<Params>& params = std::nullopt);
    ~PhysicsWorld() override;

    void copyParams(const Params& params);
    std::pair<double, double> getGravity() const;
    double getUnitsToMeters() const;

    std::shared_ptr<PhysicsBody> addBody(BodyType type = std::string_view("dynamic"));
    // A body shaped like the display object, which becomes its child centred on it.
    std::shared_ptr<PhysicsBody> createBodyFromProp(const std::shared_ptr<DisplayObject>& prop,
                                                    BodyType type = std::string_view("dynamic"),
                                                    std::vector<PhysicsShape> shapes = {});
    std::shared_ptr<PhysicsBody> createRect(double left, double top, double width, double height,
                                            const PhysicsShape& params = {});

    // Advances the platform world, then runs what was deferred and moves the bodies' nodes.
    void step(double seconds, int velocityIterations = 8, int positionIterations = 3);
    const std::vector<std::shared_ptr<PhysicsBody>>& getBodies() const;
    b2World& platform() const;

  private:
    std::shared_ptr<PhysicsCore> core_;
};

}  // namespace sv
