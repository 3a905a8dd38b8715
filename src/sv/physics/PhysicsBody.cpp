#include "sv/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Prop.h"
#include "sv/display/DisplayObject.h"
#include "sv/physics/PhysicsCore.h"
#include "sv/util/Logger.h"

namespace sv {
namespace {

// Degrees per radian, about 57.3: multiplied on the way out, divided on the way in.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// Points of an (x1, y1, x2, y2, ...) list, in metres; none when the list is odd or not finite.
std::optional<std::vector<b2Vec2>> pointsOf(const std::vector<double>& verts, double meters) {
    // Keeps verts[i + 1] in range below. An empty list passes and gives no points, so callers
    // check the count themselves. With 0.06 metres per unit, {0, 0, 100, 50} gives (0, 0) and (6,
    // 3).
    if (verts.size() % 2 != 0) return std::nullopt;
    std::vector<b2Vec2> points;
    for (std::size_t i = 0; i < verts.size(); i += 2) {
        if (!std::isfinite(verts[i]) || !std::isfinite(verts[i + 1])) return std::nullopt;
        points.emplace_back(static_cast<float>(verts[i] * meters), static_cast<float>(verts[i + 1] * meters));
    }
    return points;
}

// Farther apart than half of b2_linearSlop, compared as squares: 0.25 is the square of one half.
// The platform's polygon code welds points closer than that into one.
bool apart(const b2Vec2& a, const b2Vec2& b) { return b2DistanceSquared(a, b) > 0.25f * b2_linearSlop * b2_linearSlop; }

// The platform stops the program on a polygon it cannot hull: too few or too many points, or
// all of them on one line.
bool hullable(const std::vector<b2Vec2>& points) {
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return false;
    // Looks for one triangle with area whose corners would survive the welding; one is enough for
    // a hull. Convexity is not tested: a dented outline passes and the platform takes its hull.
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j)
            for (std::size_t k = j + 1; k < points.size(); ++k) {
                const float area = b2Cross(points[j] - points[i], points[k] - points[i]);
                if (std::fabs(area) > b2_epsilon && apart(points[i], points[j]) && apart(points[j], points[k]) &&
                    apart(points[i], points[k]))
                    return true;
            }
    return false;
}

}  // namespace

const PhysicsShape& PhysicsBody::DEFAULT_FIXTURE_PARAMS() {
    static const PhysicsShape params = [] {
        PhysicsShape p;
        p.density = 1;
        p.friction = 0.3;
        p.restitution = 0;
        p.filter = PhysicsShape::Filter{1, std::nullopt, std::nullopt};
        p.sensor = false;
        p.center = PhysicsShape::Point{0, 0};
        return p;
    }();
    return params;
}

PhysicsBody::PhysicsBody(b2Body* body, std::weak_ptr<PhysicsCore> core)
    : body_(body), core_(std::move(core)), node_(std::make_shared<engine::Prop>()) {}

PhysicsBody::~PhysicsBody() = default;

double PhysicsBody::meters() const {
    const auto core = core_.lock();
    return core ? core->unitsToMeters : 1;
}

b2Body* PhysicsBody::platform() const { return core_.expired() ? nullptr : body_; }

b2Body* PhysicsBody::platformForCreating(std::string_view operation) const {
    b2Body* body = platform();
    // The platform takes no new fixtures while it steps, and that includes calls from listeners
    // during the step. A body already gone answers null without a warning.
    if (body && body->GetWorld()->IsLocked()) {
        Logger::warn("PhysicsBody", operation, "the world is stepping; no fixture is made");
        return nullptr;
    }
    return body;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::adopt(b2Fixture* fixture) {
    auto taken = std::make_shared<PhysicsFixture>(fixture, sharedFromThis<PhysicsBody>());
    // The platform fixture carries the address of its handle, which contact reports turn back into
    // a PhysicsFixture. The address stays valid because fixtures_ holds the handle until the
    // platform fixture is destroyed.
    fixture->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(taken.get());
    taken->copyParams(DEFAULT_FIXTURE_PARAMS());
    fixtures_.push_back(taken);
    return taken;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::addCircle(double x, double y, double radius) {
    b2Body* body = platformForCreating("addCircle()");
    if (!body) return nullptr;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius) || radius <= 0) {
        Logger::warn("PhysicsBody", "addCircle()", "no circle of radius", radius);
        return nullptr;
    }
    const double m = meters();
    b2CircleShape circle;
    circle.m_p.Set(static_cast<float>(x * m), static_cast<float>(y * m));
    circle.m_radius = static_cast<float>(radius * m);
    return adopt(body->CreateFixture(&circle, 1));
}

std::shared_ptr<PhysicsFixture> PhysicsBody::addEdges(const std::vector<double>& verts) {
    b2Body* body = platformForCreating("addEdges()");
    if (!body) return nullptr;
    const auto points = pointsOf(verts, meters());
    bool usable = points && points->size() >= 2;
    for (std::size_t i = 1; usable && i < points->size(); ++i) usable = apart((*points)[i - 1], (*points)[i]);
    if (!usable) {
        Logger::warn("PhysicsBody", "addEdges()", "no chain of edges from", verts.size(), "coordinates");
        return nullptr;
    }
    b2ChainShape chain;
    chain.CreateChain(points->data(), static_cast<int32>(points->size()), points->front(), points->back());
    return adopt(body->CreateFixture(&chain, 1));
}

std::shared_ptr<PhysicsFixture> PhysicsBody::addPolygon(const std::vector<double>& verts) {
    b2Body* body = platformForCreating("addPolygon()");
    if (!body) return nullptr;
    const auto points = pointsOf(verts, meters());
    if (!points || !hullable(*points)) {
        Logger::warn("PhysicsBody", "addPolygon()", "no convex polygon of 3 to", b2_maxPolygonVertices,
                     "points from", verts.size(), "coordinates");
        return nullptr;
    }
    b2PolygonShape polygon;
    polygon.Set(points->data(), static_cast<int32>(points->size()));
    return adopt(body->CreateFixture(&polygon, 1));
}

std::shared_ptr<PhysicsFixture> PhysicsBody::addRect(double xMin, double yMin, double xMax, double yMax) {
    return addPolygon({xMin, yMin, xMax, yMin, xMax, yMax, xMin, yMax});
}

std::vector<std::shared_ptr<PhysicsFixture>> PhysicsBody::addPhysicsData(const std::vector<PhysicsShape>& shapes) {
    std::vector<std::shared_ptr<PhysicsFixture>> made;
    for (const auto& shape : shapes) {
        std::shared_ptr<PhysicsFixture> fixture;
        // A radius decides first, whatever the shape says. A record of kind Circle without a
        // radius, or with no shape at all, matches no branch and makes nothing; createBodyFromProp
        // fills such records in beforehand.
        if (shape.radius) {
            const auto center = shape.center.value_or(PhysicsShape::Point{});
            fixture = addCircle(center.x, center.y, *shape.radius);
        } else if (const auto* kind = std::get_if<PhysicsShape::Kind>(&shape.shape);
                   kind && *kind == PhysicsShape::Kind::Rectangle) {
            fixture = addRect(shape.xMin.value_or(0), shape.yMin.value_or(0), shape.xMax.value_or(0),
                              shape.yMax.value_or(0));
        } else if (const auto* verts = std::get_if<std::vector<double>>(&shape.shape)) {
            fixture = addPolygon(*verts);
        }
        // A refused record is skipped, so positions in the result need not match those in shapes.
        if (!fixture) continue;
        fixture->copyParams(shape);
        made.push_back(fixture);
    }
    return made;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::getFixtureAt(int i) const {
    if (i < 1 || i > static_cast<int>(fixtures_.size())) return nullptr;
    return fixtures_[static_cast<std::size_t>(i - 1)];
}

std::shared_ptr<PhysicsFixture> PhysicsBody::findFixtureByName(std::string_view name) const {
    // The first match in the order the fixtures were added. An unnamed fixture matches nothing,
    // not even an empty name.
    for (const auto& f : fixtures_)
        if (f->getName() && *f->getName() == name) return f;
    return nullptr;
}

std::vector<std::shared_ptr<PhysicsFixture>> PhysicsBody::findFixturesByName(std::string_view name) const {
    std::vector<std::shared_ptr<PhysicsFixture>> found;
    for (const auto& f : fixtures_)
        if (f->getName() && *f->getName() == name) found.push_back(f);
    return found;
}

std::pair<double, double> PhysicsBody::getPos() const {
    const b2Body* body = platform();
    if (!body) return {0, 0};
    const double m = meters();
    return {body->GetPosition().x / m, body->GetPosition().y / m};
}

// Not reduced to one turn: a body turned one and a quarter times reads 450.
double PhysicsBody::getAngle() const {
    const b2Body* body = platform();
    return body ? body->GetAngle() * kDegrees : 0;
}

void PhysicsBody::setPos(double x, double y) {
    b2Body* body = platform();
    if (!body) return;
    const double m = meters();
    // Moves the body at once and keeps its angle and velocity. With 0.06 metres per unit, (100,
    // 50) becomes (6, 3).
    body->SetTransform({static_cast<float>(x * m), static_cast<float>(y * m)}, body->GetAngle());
    syncNode();
}

void PhysicsBody::setAngle(double angle) {
    b2Body* body = platform();
    if (!body) return;
    body->SetTransform(body->GetPosition(), static_cast<float>(angle / kDegrees));
    syncNode();
}

void PhysicsBody::addPos(double x, double y) {
    const auto [px, py] = getPos();
    setPos(px + x, py + y);
}

bool PhysicsBody::addEventListener(std::string_view type, EventCallback callback, std::weak_ptr<Object> source,
                                   int priority) {
    const bool added = EventDispatcher::addEventListener(type, std::move(callback), std::move(source), priority);
    // The core drops a contact when neither fixture has this flag, so a listener alone would hear
    // nothing. Fixtures added later start without it.
    if (type == Event::COLLISION)
        for (const auto& f : fixtures_) f->setCollisionHandler(true);
    return added;
}

void PhysicsBody::fixtureCollisionHandler(std::string_view phase, const std::shared_ptr<PhysicsFixture>& fixtureA,
                                          const std::shared_ptr<PhysicsFixture>& fixtureB, b2Contact* arbiter) {
    const auto bodyA = fixtureA ? fixtureA->getBody() : nullptr;
    const auto bodyB = fixtureB ? fixtureB->getBody() : nullptr;
    const bool listensA = bodyA && bodyA->hasEventListener(Event::COLLISION);
    const bool listensB = bodyB && bodyB->hasEventListener(Event::COLLISION);
    // No event is built for a contact nobody listens to, which matters as "preSolve" can come on
    // each step while two fixtures touch.
    if (!listensA && !listensB) return;
    const auto event = std::make_shared<CollisionEvent>();
    event->phase = std::string(phase);
    event->fixtureA = fixtureA;
    event->fixtureB = fixtureB;
    event->arbiter = arbiter;
    if (listensA) bodyA->dispatchEvent(event);
    if (listensB) bodyB->dispatchEvent(event);
}

void PhysicsBody::removeFixture(const PhysicsFixture& fixture) {
    // Matched by address. Dropping the list's share may free the fixture, so a caller that goes on
    // using it must hold its own.
    std::erase_if(fixtures_, [&](const auto& f) { return f.get() == &fixture; });
}

void PhysicsBody::destroy() {
    const auto core = core_.lock();
    if (!core || !body_) return;
    if (core->busy()) {
        // Queued once, however often destroy() is called; the body stays usable until the queue
        // runs.
        if (!destroyPending_) core->pendingBodies.push_back(sharedFromThis<PhysicsBody>());
        destroyPending_ = true;
        return;
    }
    destroyNow();
}

void PhysicsBody::destroyNow() {
    const auto core = core_.lock();
    // The core's list may hold the last share of this body; self keeps it alive to the end of the
    // method.
    const auto self = sharedFromThis<PhysicsBody>();
    // Emptied first, so a listener called below finds no platform body and a second destruction
    // returns early.
    b2Body* body = std::exchange(body_, nullptr);
    destroyPending_ = false;
    if (!core || !body) return;
    {
        // Ending the body's contacts reports "end" to the listeners; what they destroy waits.
        PhysicsReporting reporting(*core);
        core->world.DestroyBody(body);
    }
    // Not earlier: the contact reports above still reach these handles through the platform
    // fixtures.
    for (const auto& f : fixtures_) f->fixture_ = nullptr;
    fixtures_.clear();
    std::erase(core->bodies, self);
}

// Only stores it; hanging its node from transformNode() is left to the caller, as
// createBodyFromProp does.
void PhysicsBody::setProp(std::shared_ptr<DisplayObject> prop) { prop_ = std::move(prop); }

void PhysicsBody::syncNode() {
    const b2Body* body = platform();
    if (!body) return;
    const auto [x, y] = getPos();
    node_->setLoc(static_cast<float>(x), static_cast<float>(y));
    node_->setRot(0, 0, static_cast<float>(getAngle()));
}

// Needed after a density change, which the platform does not carry into the mass by itself.
void PhysicsBody::resetMassData() {
    if (b2Body* body = platform()) body->ResetMassData();
}

}  // namespace sv
