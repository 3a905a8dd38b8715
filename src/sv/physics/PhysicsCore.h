#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string_view>
#include <vector>

namespace sv {

class PhysicsBody;
class PhysicsFixture;

// What a world and its bodies share: the platform world, the scale, the bodies, and the
// destructions that wait until no step or contact report is under way.
struct PhysicsCore final : b2ContactListener {
    PhysicsCore();
    ~PhysicsCore() override;

    // A step or a contact report is under way: destruction waits.
    bool busy() const { return reporting > 0 || world.IsLocked(); }
    // Runs the destructions that waited, when nothing is under way any more.
    void flush();
    void report(std::string_view phase, b2Contact* contact);

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    b2World world;
    double unitsToMeters = 1;
    std::vector<std::shared_ptr<PhysicsBody>> bodies;
    int reporting = 0;
    std::vector<std::weak_ptr<PhysicsFixture>> pendingFixtures;
    std::vector<std::weak_ptr<PhysicsBody>> pendingBodies;
};

// Counts a report or a platform destruction as under way, and flushes at the end of the outermost.
class PhysicsReporting {
  public:
    explicit PhysicsReporting(PhysicsCore& core) : core_(core) { ++core_.reporting; }
    ~PhysicsReporting() {
        if (--core_.reporting == 0) core_.flush();
    }
    PhysicsReporting(const PhysicsReporting&) = delete;
    PhysicsReporting& operator=(const PhysicsReporting&) = delete;

  private:
    PhysicsCore& core_;
};

}  // namespace sv
