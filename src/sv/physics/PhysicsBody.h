#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "sv/event/Event.h"
#include "sv/event/EventDispatcher.h"
#include "sv/physics/PhysicsFixture.h"

class b2Body;
class b2Contact;

namespace engine {
class Prop;
}

namespace sv {

class DisplayObject;
class PhysicsWorld;
struct PhysicsCore;

// What a "collision" event carries: the phase's name, the two fixtures (the first is the one
// whose handler reported) and the platform's contact record, valid during the dispatch only.
class CollisionEvent : public Event {
  public:
    CollisionEvent() : Event(Event::COLLISION) {}
    std::string phase;
    std::shared_ptr<PhysicsFixture> fixtureA, fixtureB;
    b2Contact* arbiter = nullptr;
};

// A body of the platform's physics with its fixtures in order, a display object that follows
// it, position and angle set one at a time, and contacts delivered as "collision" events.
// Positions are in world units; the world converts them to the platform's metres.
class PhysicsBody : public EventDispatcher {
  public:
    struct Phase {
        static constexpr std::string_view BEGIN = "begin";
        static constexpr std::string_view END = "end";
        static constexpr std::string_view PRE_SOLVE = "preSolve";
        static constexpr std::string_view POST_SOLVE = "postSolve";
    };
    static const PhysicsShape& DEFAULT_FIXTURE_PARAMS();

    PhysicsBody(b2Body* body, std::weak_ptr<PhysicsCore> core);
    ~PhysicsBody() override;

    std::shared_ptr<PhysicsFixture> addCircle(double x, double y, double radius);
    std::shared_ptr<PhysicsFixture> addEdges(const std::vector<double>& verts);
    std::shared_ptr<PhysicsFixture> addPolygon(const std::vector<double>& verts);
    std::shared_ptr<PhysicsFixture> addRect(double xMin, double yMin, double xMax, double yMax);
    // One fixture per record that makes one, in order; the record is applied over the defaults.
    std::vector<std::shared_ptr<PhysicsFixture>> addPhysicsData(const std::vector<PhysicsShape>& shapes);

    const std::vector<std::shared_ptr<PhysicsFixture>>& getFixtures() const { return fixtures_; }
    // Counted from 1; null outside the list.
    std::shared_ptr<PhysicsFixture> getFixtureAt(int i) const;
    std::shared_ptr<PhysicsFixture> findFixtureByName(std::string_view name) const;
    std::vector<std::shared_ptr<PhysicsFixture>> findFixturesByName(std::string_view name) const;

    std::pair<double, double> getPos() const;
    double getX() const { return getPos().first; }
    double getY() const { return getPos().second; }
    // Degrees.
    double getAngle() const;
    void setPos(double x, double y);
    void setX(double x) { setPos(x, getY()); }
    void setY(double y) { setPos(getX(), y); }
    void setAngle(double angle);
    void addPos(double x, double y);

    // The EventDispatcher's; listening for "collision" gives every fixture the body has now
    // the collision handler.
    bool addEventListener(std::string_view type, EventCallback callback, std::weak_ptr<Object> source = {},
                          int priority = Event::PRIORITY_DEFAULT);
    // Delivers one contact phase: to the first fixture's body when it listens, then to the
    // second's when it listens.
    static void fixtureCollisionHandler(std::string_view phase, const std::shared_ptr<PhysicsFixture>& fixtureA,
                                        const std::shared_ptr<PhysicsFixture>& fixtureB, b2Contact* arbiter);

    // Destroys the platform body with its fixtures; deferred like a fixture's.
    void destroy();
    // Null once destroyed or when its world is gone.
    b2Body* platform() const;
    // The display object that follows the body and the transform node it hangs from.
    const std::shared_ptr<DisplayObject>& getProp() const { return prop_; }
    void setProp(std::shared_ptr<DisplayObject> prop);
    const std::shared_ptr<engine::Prop>& transformNode() const { return node_; }
    // Puts the transform node where the body is; the world does it after each step.
    void syncNode();
    void resetMassData();

  private:
    friend class PhysicsFixture;
    friend class PhysicsWorld;
    friend struct PhysicsCore;
    std::shared_ptr<PhysicsFixture> adopt(class b2Fixture* fixture);
    void removeFixture(const PhysicsFixture& fixture);
    void destroyNow();
    double meters() const;
    b2Body* platformForCreating(std::string_view operation) const;

    b2Body* body_;
    std::weak_ptr<PhysicsCore> core_;
    std::vector<std::shared_ptr<PhysicsFixture>> fixtures_;
    std::shared_ptr<DisplayObject> prop_;
    std::shared_ptr<engine::Prop> node_;
    bool destroyPending_ = false;
};

}  // namespace sv
