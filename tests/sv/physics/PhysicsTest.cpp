/*
 * Exercises a wrapper around Box2D: worlds that hold bodies, bodies that hold fixtures, and
 * collision events reported to listening bodies. Sizes and positions are given in the program's
 * units and turned into Box2D's metres by a factor, so the checks on raw shapes divide by it
 * again. Handles and platform objects have separate lives: after a destroy the handle remains and
 * its platform pointer is null. The collision tests share a fixture that drops a box on a floor
 * and steps the world until something is reported.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "sv/display/Group.h"
#include "sv/physics/PhysicsWorld.h"

namespace {

using sv::PhysicsBody;
using sv::PhysicsFixture;
using sv::PhysicsShape;
using sv::PhysicsWorld;

constexpr double kStep = 1.0 / 60;

// A display object of a size, its origin at its top-left corner.
std::shared_ptr<sv::Group> boxProp(double w, double h) {
    auto g = sv::Group::create();
    g->setSize(w, h);
    return g;
}

// The cast is not checked, so f must still have its platform fixture and that must be a polygon,
// not a circle or an edge.
b2PolygonShape* polygonOf(const PhysicsFixture& f) { return static_cast<b2PolygonShape*>(f.platform()->GetShape()); }

// The corners of a rectangle fixture in world units, as (xMin, yMin, xMax, yMax).
std::array<double, 4> rectOf(const PhysicsFixture& f, double meters) {
    const auto* p = polygonOf(f);
    std::array<double, 4> r{1e9, 1e9, -1e9, -1e9};
    for (int i = 0; i < p->m_count; ++i) {
        // Vertices are stored in metres relative to the body: at the default 0.06 a half width of
        // 20 units is 1.2, and 1.2 / 0.06 gives 20 back.
        r[0] = std::min<double>(r[0], p->m_vertices[i].x / meters);
        r[1] = std::min<double>(r[1], p->m_vertices[i].y / meters);
        r[2] = std::max<double>(r[2], p->m_vertices[i].x / meters);
        r[3] = std::max<double>(r[3], p->m_vertices[i].y / meters);
    }
    return r;
}

void expectRect(const PhysicsFixture& f, double meters, std::array<double, 4> want) {
    const auto got = rectOf(f, meters);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << i;
}

TEST(PhysicsWorld, DefaultsAndParameters) {
    PhysicsWorld world;
    EXPECT_DOUBLE_EQ(world.getUnitsToMeters(), 0.06);
    EXPECT_NEAR(world.getGravity().first, 0, 1e-6);
    EXPECT_NEAR(world.getGravity().second, 10, 1e-5);
    // A record without gravity keeps the platform's, which is none.
    PhysicsWorld scaled(PhysicsWorld::Params{std::nullopt, 0.5});
    EXPECT_DOUBLE_EQ(scaled.getUnitsToMeters(), 0.5);
    EXPECT_DOUBLE_EQ(scaled.getGravity().second, 0);
    EXPECT_EQ(PhysicsWorld::bodyType("static"), b2_staticBody);
    EXPECT_EQ(PhysicsWorld::bodyType("kinematic"), b2_kinematicBody);
    EXPECT_EQ(world.addBody()->platform()->GetType(), b2_dynamicBody);
    EXPECT_EQ(world.addBody(int{b2_staticBody})->platform()->GetType(), b2_staticBody);
    // A type name the world does not know yields no body rather than a default one.
    EXPECT_EQ(world.addBody(std::string_view("bouncy")), nullptr);
}

TEST(PhysicsWorld, BodyFromAPropIsABoxCentredOnIt) {
    PhysicsWorld world;
    const double m = world.getUnitsToMeters();
    auto prop = boxProp(40, 20);
    auto body = world.createBodyFromProp(prop);
    ASSERT_EQ(body->getFixtures().size(), 1u);
    // Positions in the fixture list count from 1; 0 and numbers past the end give null.
    const auto& f = *body->getFixtureAt(1);
    expectRect(f, m, {-20, -10, 20, 10});
    EXPECT_FLOAT_EQ(f.platform()->GetDensity(), 1);
    EXPECT_FLOAT_EQ(f.platform()->GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(f.platform()->GetRestitution(), 0);
    EXPECT_EQ(f.platform()->GetFilterData().categoryBits, 1);
    EXPECT_EQ(f.platform()->GetFilterData().maskBits, 0xFFFF);
    // The prop's origin is its top-left corner, so it is shifted by half its size to sit centred
    // on the body. With the body at (100, 50) below, its corner lands at (80, 40).
    EXPECT_EQ(prop->getPos(), std::make_pair(-20.0, -10.0));
    EXPECT_EQ(body->getProp(), prop);
    EXPECT_EQ(prop->getBody(), body);
    EXPECT_GT(body->platform()->GetMass(), 0);
    // The prop follows the body.
    body->setPos(100, 50);
    const auto at = prop->getWorldLoc();
    EXPECT_NEAR(at.x, 80, 1e-4);
    EXPECT_NEAR(at.y, 40, 1e-4);

    PhysicsShape circle;
    circle.shape = PhysicsShape::Kind::Circle;
    auto round = world.createBodyFromProp(boxProp(40, 20), std::string_view("dynamic"), {circle});
    const auto* shape = round->getFixtureAt(1)->platform()->GetShape();
    ASSERT_EQ(shape->GetType(), b2Shape::e_circle);
    // No radius was given, so it comes from the prop: 20 is half the width of 40, not half the
    // height of 20.
    EXPECT_NEAR(shape->m_radius / m, 20, 1e-4);
    EXPECT_FLOAT_EQ(static_cast<const b2CircleShape*>(shape)->m_p.x, 0);
    EXPECT_FALSE(circle.radius) << "the caller's record stays unchanged";
}

TEST(PhysicsWorld, RectangleBody) {
    PhysicsWorld world;
    PhysicsShape params;
    params.type = "static";
    auto body = world.createRect(10, 20, 30, 40, params);
    EXPECT_EQ(body->platform()->GetType(), b2_staticBody);
    EXPECT_NEAR(body->getX(), 10, 1e-4);
    EXPECT_NEAR(body->getY(), 20, 1e-4);
    // The body sits at the rectangle's corner, not its centre, so the fixture runs from 0 to the
    // full size.
    expectRect(*body->getFixtureAt(1), world.getUnitsToMeters(), {0, 0, 30, 40});
}

TEST(PhysicsBody, PositionAngleAndFixtureNames) {
    PhysicsWorld world;
    auto body = world.addBody();
    body->setAngle(90);
    body->setPos(5, 6);
    EXPECT_NEAR(body->getAngle(), 90, 1e-4);
    body->setX(7);
    body->addPos(1, 1);
    EXPECT_NEAR(body->getX(), 8, 1e-4);
    EXPECT_NEAR(body->getY(), 7, 1e-4);
    EXPECT_NEAR(body->getAngle(), 90, 1e-4) << "moving does not turn";

    PhysicsShape a, b, c;
    a.radius = 5;
    a.pe_fixture_id = "editor";
    // name wins over pe_fixture_id when both are set; c has just the id and gets its name from
    // that.
    a.name = "wheel";
    a.restitution = 0;
    a.friction = 0;
    b.shape = PhysicsShape::Kind::Rectangle;
    b.xMax = b.yMax = 4;
    b.name = "wheel";
    b.restitution = 0.5;
    b.filter = PhysicsShape::Filter{std::nullopt, 2, std::nullopt};
    c.shape = std::vector<double>{0, 0, 4, 0, 0, 4};
    c.pe_fixture_id = "tip";
    PhysicsShape nothing;
    // The empty record describes no shape and is passed over, so four records give three fixtures.
    const auto made = body->addPhysicsData({a, b, nothing, c});
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(*made[0]->getName(), "wheel");
    EXPECT_FLOAT_EQ(made[0]->platform()->GetFriction(), 0) << "0 counts as present";
    EXPECT_FLOAT_EQ(made[1]->platform()->GetRestitution(), 0.5f);
    EXPECT_EQ(made[1]->platform()->GetFilterData().categoryBits, 1) << "a missing part is the platform's default";
    EXPECT_EQ(made[1]->platform()->GetFilterData().maskBits, 2);
    EXPECT_EQ(*made[2]->getName(), "tip");
    EXPECT_EQ(body->findFixtureByName("wheel"), made[0]);
    EXPECT_EQ(body->findFixturesByName("wheel"), (std::vector{made[0], made[1]}));
    EXPECT_EQ(body->findFixtureByName("none"), nullptr);
    EXPECT_EQ(body->getFixtureAt(0), nullptr);
    EXPECT_EQ(body->getFixtureAt(4), nullptr);
    made[1]->destroy();
    EXPECT_EQ(body->getFixtures(), (std::vector{made[0], made[2]}));
    EXPECT_EQ(made[1]->platform(), nullptr);
    // Box2D's own list must have shrunk as well: two fixtures remain, so the second has no
    // successor.
    EXPECT_EQ(body->platform()->GetFixtureList()->GetNext()->GetNext(), nullptr);
}

TEST(PhysicsBody, ShapesThePlatformCannotMakeAreRefused) {
    PhysicsWorld world;
    auto body = world.addBody();
    // In turn: no points, two points, an odd number of coordinates, three points on one line,
    // three identical ones, more than Box2D's limit of eight, and a coordinate that is not a
    // number.
    const std::vector<std::vector<double>> polygons = {
        {}, {0, 0, 1, 1}, {0, 0, 1, 1, 2}, {0, 0, 1, 1, 2, 2}, {0, 0, 0, 0, 0, 0},
        {0, 0, 1, 0, 1, 1, 0, 1, 0, 2, 1, 2, 2, 2, 2, 1, 2, 0},  // nine points
        {0, 0, 1, 0, std::nan(""), 1},
    };
    for (const auto& p : polygons) EXPECT_EQ(body->addPolygon(p), nullptr) << p.size();
    EXPECT_EQ(body->addEdges({0, 0}), nullptr);
    EXPECT_EQ(body->addEdges({0, 0, 0, 0}), nullptr);
    EXPECT_EQ(body->addCircle(0, 0, 0), nullptr);
    EXPECT_EQ(body->addCircle(0, 0, -1), nullptr);
    EXPECT_TRUE(body->getFixtures().empty());
    EXPECT_TRUE(body->addEdges({0, 0, 10, 0, 10, 10}));
    EXPECT_TRUE(body->addPolygon({0, 0, 10, 0, 10, 10, 0, 10}));
}

// Two boxes falling onto a static floor, under the default gravity.
class CollisionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The floor's top is at y 100 and the box's underside at 70, with y growing downwards. The
        // fall of 30 units is 1.8 m, about 0.6 s or 36 steps at gravity 10, far below stepUntil's
        // default limit.
        floor = world.createRect(-100, 100, 200, 20, [] {
            PhysicsShape p;
            p.type = "static";
            return p;
        }());
        ball = world.createRect(-5, 60, 10, 10);
    }
    void listen(const std::shared_ptr<PhysicsBody>& body) {
        // The listener must not hold its own body: the body holds the listener.
        const std::weak_ptr<PhysicsBody> listener = body;
        body->addEventListener(sv::Event::COLLISION, [this, listener](sv::Event& e) {
            auto& c = static_cast<sv::CollisionEvent&>(e);
            log.push_back(c.phase);
            EXPECT_EQ(c.target.lock(), listener.lock());
            EXPECT_TRUE(c.arbiter);
            if (onEvent) onEvent(c);
        });
    }
    // Steps first, then tests done. Returns the index of the step that satisfied it, counted from
    // 0, or -1 when the frames run out; a done that stays false simply runs that many steps.
    int stepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            world.step(kStep);
            if (done()) return i;
        }
        return -1;
    }
    // Drops repeats that follow each other, so begin, preSolve, preSolve, postSolve becomes begin,
    // preSolve, postSolve.
    static std::vector<std::string> phases(const std::vector<std::string>& log) {
        std::vector<std::string> out;
        for (const auto& p : log)
            if (out.empty() || out.back() != p) out.push_back(p);
        return out;
    }

    PhysicsWorld world;
    std::shared_ptr<PhysicsBody> floor, ball;
    std::vector<std::string> log;
    std::function<void(sv::CollisionEvent&)> onEvent;
};

TEST_F(CollisionTest, OnlyTheListeningBodyHearsBeginThenEnd) {
    listen(ball);
    ASSERT_GE(stepUntil([&] { return !log.empty(); }), 0) << "the ball never lands";
    EXPECT_EQ(log.front(), "begin");
    stepUntil([] { return false; }, 10);
    const auto seen = phases(log);
    EXPECT_EQ(std::vector(seen.begin(), seen.begin() + 3), (std::vector<std::string>{"begin", "preSolve", "postSolve"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "end"), 0);
    ball->setPos(0, -500);  // lifted off the floor
    world.step(kStep);
    EXPECT_EQ(log.back(), "end");
}

TEST_F(CollisionTest, ListeningBeforeTheFixturesExistGivesThemNoHandler) {
    auto late = world.addBody();
    late->setPos(50, 60);
    // Listening reaches just the fixtures that exist at the time, so the rectangle added next
    // reports nothing.
    listen(late);
    late->addRect(-5, -5, 5, 5);
    late->resetMassData();
    stepUntil([] { return false; }, 400);
    EXPECT_TRUE(log.empty()) << "it landed unheard";
    listen(late);  // listening again now that the fixture exists
    late->setPos(50, 60);
    // A body that has come to rest may be asleep, and Box2D does not simulate sleeping bodies;
    // without this it could hang where it was put.
    late->platform()->SetAwake(true);
    ASSERT_GE(stepUntil([&] { return std::count(log.begin(), log.end(), "begin") > 0; }), 0);
    EXPECT_EQ(log.front(), "end") << "lifted off the floor it lay on";
}

TEST_F(CollisionTest, BothListeningHearOneEventEachPerPhase) {
    std::vector<const sv::Event*> seen;
    listen(ball);
    listen(floor);
    onEvent = [&](sv::CollisionEvent& e) {
        // Keeps addresses for comparison; nothing is read through them once the callback has
        // returned.
        if (e.phase == "begin") seen.push_back(&e);
    };
    ASSERT_GE(stepUntil([&] { return seen.size() >= 2; }), 0);
    stepUntil([] { return false; }, 1);
    ASSERT_EQ(seen.size(), 2u) << "one begin for each body, not two";
    EXPECT_EQ(seen[0], seen[1]) << "the same event object serves both";
}

TEST_F(CollisionTest, DestroyingInsideACallbackWaitsForTheStepToEnd) {
    struct Case {
        const char* what;
        bool body;
        bool own;  // the listening body's own fixture or body, else the floor's
    } cases[] = {{"own fixture", false, true}, {"other fixture", false, false}, {"own body", true, true},
                 {"other body", true, false}};
    for (const auto& c : cases) {
        // Adds another floor and box to the same world and points the handles at them; the world
        // is not rebuilt between cases.
        SetUp();
        log.clear();
        listen(ball);
        int calls = 0;
        onEvent = [&](sv::CollisionEvent&) {
            ++calls;
            const auto& target = c.own ? ball : floor;
            if (c.body) {
                // Box2D forbids destroying bodies and fixtures while it is stepping, so the
                // wrapper has to put this off until the step is over. The checks after stepUntil
                // see the result.
                target->destroy();
            } else if (!target->getFixtures().empty()) {
                target->getFixtureAt(1)->destroy();
            }
            // Destroying twice in one report is the same as once.
            if (c.body) target->destroy();
        };
        ASSERT_GE(stepUntil([&] { return calls > 0; }), 0) << c.what;
        const auto& target = c.own ? ball : floor;
        if (c.body) {
            EXPECT_EQ(target->platform(), nullptr) << c.what;
            EXPECT_EQ(std::count(world.getBodies().begin(), world.getBodies().end(), target), 0) << c.what;
        } else {
            EXPECT_TRUE(target->getFixtures().empty()) << c.what;
        }
        stepUntil([] { return false; }, 30);
        // The callback refers to calls and c, which end with this round, so it must not stay
        // behind.
        onEvent = nullptr;
    }
}

TEST_F(CollisionTest, DestroyingAFixtureThatTouchesReportsEndAndTheListenerMayDestroyMore) {
    listen(ball);
    ASSERT_GE(stepUntil([&] { return !log.empty(); }), 0);
    stepUntil([] { return false; }, 5);
    log.clear();
    onEvent = [&](sv::CollisionEvent& e) {
        if (e.phase == "end") ball->destroy();
    };
    // No step is running here, so the destruction happens at once and its end event arrives before
    // the call returns. The listener then destroys the other body from within that event.
    floor->getFixtureAt(1)->destroy();
    EXPECT_EQ(log, std::vector<std::string>{"end"});
    EXPECT_EQ(ball->platform(), nullptr);
    world.step(kStep);
}

// The end of the world leaves both handles without a platform object. The calls made on them
// afterwards must do no harm, and addCircle answers null.
TEST(PhysicsWorldLifetime, HandlesOutliveTheirWorld) {
    std::shared_ptr<PhysicsBody> body;
    std::shared_ptr<PhysicsFixture> fixture;
    {
        PhysicsWorld world;
        body = world.addBody();
        fixture = body->addCircle(0, 0, 3);
    }
    EXPECT_EQ(body->platform(), nullptr);
    EXPECT_EQ(fixture->platform(), nullptr);
    body->setPos(1, 2);
    fixture->destroy();
    body->destroy();
    EXPECT_EQ(body->addCircle(0, 0, 1), nullptr);
}

}  // namespace
