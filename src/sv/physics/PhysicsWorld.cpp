#include "sv/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/scene/Prop.h"
#include "sv/display/DisplayObject.h"
#include "sv/physics/PhysicsCore.h"
#include "sv/util/Logger.h"

namespace sv {
namespace {

std::shared_ptr<PhysicsFixture> fixtureOf(b2Fixture* fixture) {
    auto* taken = reinterpret_cast<PhysicsFixture*>(fixture->GetUserData().pointer);
    return taken ? taken->sharedFromThis<PhysicsFixture>() : nullptr;
}

}  // namespace

PhysicsCore::PhysicsCore() : world(b2Vec2(0, 0)) { world.SetContactListener(this); }

PhysicsCore::~PhysicsCore() {
    // The platform world frees its bodies and fixtures with it; their handles go empty.
    for (const auto& body : bodies) {
        body->body_ = nullptr;
        for (const auto& f : body->fixtures_) f->fixture_ = nullptr;
    }
    world.SetContactListener(nullptr);
}

void PhysicsCore::flush() {
    while (!busy() && (!pendingFixtures.empty() || !pendingBodies.empty())) {
        // The lists are moved out because each destruction can report "end" to listeners that
        // queue more; the outer loop picks those up. Fixtures go first, while their bodies still
        // exist.
        auto fixtures = std::move(pendingFixtures);
        auto pending = std::move(pendingBodies);
        pendingFixtures.clear();
        pendingBodies.clear();
        for (const auto& f : fixtures)
            if (const auto fixture = f.lock()) fixture->destroy();
        for (const auto& b : pending)
            if (const auto body = b.lock()) body->destroyNow();
    }
}

void PhysicsCore::report(std::string_view phase, b2Contact* contact) {
    auto a = fixtureOf(contact->GetFixtureA());
    auto b = fixtureOf(contact->GetFixtureB());
    if (!a || !b) return;
    // Reported once per phase, from the side of a fixture that has the handler.
    if (!a->hasCollisionHandler()) {
        if (!b->hasCollisionHandler()) return;
        // The event's first fixture is then the contact's second, so what is read from the contact
        // record itself keeps the opposite order.
        std::swap(a, b);
    }
    // During a step its closing flush does nothing, as the world is still locked; step() flushes
    // afterwards. For a report from a destruction, the outer PhysicsReporting does it.
    PhysicsReporting reporting(*this);
    PhysicsBody::fixtureCollisionHandler(phase, a, b, contact);
}

void PhysicsCore::BeginContact(b2Contact* contact) { report(PhysicsBody::Phase::BEGIN, contact); }
void PhysicsCore::EndContact(b2Contact* contact) { report(PhysicsBody::Phase::END, contact); }
void PhysicsCore::PreSolve(b2Contact* contact, const b2Manifold*) { report(PhysicsBody::Phase::PRE_SOLVE, contact); }
void PhysicsCore::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    report(PhysicsBody::Phase::POST_SOLVE, contact);
}

const PhysicsWorld::Params& PhysicsWorld::DEFUALT_PARAMS() {
    // Gravity in units, then the scale: 10 units at 0.06 reach the platform as 0.6.
    static const Params params{std::pair{0.0, 10.0}, 0.06};
    return params;
}

std::optional<int> PhysicsWorld::bodyType(std::string_view name) {
    if (name == "dynamic") return b2_dynamicBody;
    if (name == "static") return b2_staticBody;
    if (name == "kinematic") return b2_kinematicBody;
    return std::nullopt;
}

PhysicsWorld::PhysicsWorld(const std::optional<Params>& params) : core_(std::make_shared<PhysicsCore>()) {
    // The defaults stand in for a missing record as a whole. A record without a scale leaves it at
    // 1, and one without gravity leaves none.
    copyParams(params.value_or(DEFUALT_PARAMS()));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::copyParams(const Params& params) {
    if (params.unitsToMeters && std::isfinite(*params.unitsToMeters) && *params.unitsToMeters > 0) {
        // The platform keeps gravity in metres, so a new scale has to reapply it: 10 units at 0.06
        // are 0.6, and at 0.1 that must become 1, or getGravity() would read 6. Bodies are not
        // rescaled, so their positions in units change.
        const auto gravity = getGravity();
        core_->unitsToMeters = *params.unitsToMeters;
        if (!params.gravity) copyParams({gravity, std::nullopt});
    }
    if (params.gravity) {
        const double m = core_->unitsToMeters;
        core_->world.SetGravity({static_cast<float>(params.gravity->first * m),
                                 static_cast<float>(params.gravity->second * m)});
    }
}

std::pair<double, double> PhysicsWorld::getGravity() const {
    const b2Vec2 g = core_->world.GetGravity();
    return {g.x / core_->unitsToMeters, g.y / core_->unitsToMeters};
}

double PhysicsWorld::getUnitsToMeters() const { return core_->unitsToMeters; }

std::shared_ptr<PhysicsBody> PhysicsWorld::addBody(BodyType type) {
    int platformType = b2_dynamicBody;
    if (const auto* name = std::get_if<std::string_view>(&type)) {
        const auto found = bodyType(*name);
        if (!found) {
            Logger::warn("PhysicsWorld", "addBody()", "unknown body type", *name);
            return nullptr;
        }
        platformType = *found;
    } else {
        platformType = std::get<int>(type);
    }
    if (core_->world.IsLocked()) {
        Logger::warn("PhysicsWorld", "addBody()", "the world is stepping; no body is made");
        return nullptr;
    }
    b2BodyDef def;
    def.type = static_cast<b2BodyType>(platformType);
    b2Body* platformBody = core_->world.CreateBody(&def);
    auto body = std::make_shared<PhysicsBody>(platformBody, core_);
    platformBody->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(body.get());
    // The core's list owns the body, which lives on when the caller drops the result.
    core_->bodies.push_back(body);
    return body;
}

std::shared_ptr<PhysicsBody> PhysicsWorld::createBodyFromProp(const std::shared_ptr<DisplayObject>& prop,
                                                              BodyType type, std::vector<PhysicsShape> shapes) {
    if (!prop) return nullptr;
    if (shapes.empty()) shapes.emplace_back().shape = PhysicsShape::Kind::Rectangle;
    auto body = addBody(type);
    if (!body) return nullptr;
    const auto [width, height] = prop->getSize();
    for (auto& shape : shapes) {
        if (std::holds_alternative<std::monostate>(shape.shape)) shape.shape = PhysicsShape::Kind::Rectangle;
        if (const auto* kind = std::get_if<PhysicsShape::Kind>(&shape.shape)) {
            if (*kind == PhysicsShape::Kind::Rectangle) {
                // Sides given by the record stay; the others centre the box on the body's origin:
                // a 100 by 50 object gives -50, -25, 50, 25.
                shape.xMin = shape.xMin.value_or(-width / 2);
                shape.yMin = shape.yMin.value_or(-height / 2);
                shape.xMax = shape.xMax.value_or(width / 2);
                shape.yMax = shape.yMax.value_or(height / 2);
            } else {
                // addPhysicsData makes a circle only from a radius, so it has to be filled in
                // here.
                shape.radius = shape.radius.value_or(width / 2);
                shape.center = shape.center.value_or(PhysicsShape::Point{});
            }
        }
    }
    body->addPhysicsData(shapes);
    // Puts the middle of the display object on the body's origin, to match the default shapes.
    prop->setPos(-width / 2, -height / 2);
    prop->prop().setParent(body->transformNode());
    body->setProp(prop);
    prop->setBody(body);
    body->syncNode();
    body->resetMassData();
    return body;
}

std::shared_ptr<PhysicsBody> PhysicsWorld::createRect(double left, double top, double width, double height,
                                                      const PhysicsShape& params) {
    auto body = addBody(std::string_view(params.type ? *params.type : std::string("dynamic")));
    if (!body) return nullptr;
    // The body's origin is the rectangle's top left corner here, not its middle as in
    // createBodyFromProp, so getPos() answers that corner.
    if (auto fixture = body->addRect(0, 0, width, height)) fixture->copyParams(params);
    body->setPos(left, top);
    body->resetMassData();
    return body;
}

void PhysicsWorld::step(double seconds, int velocityIterations, int positionIterations) {
    if (core_->busy()) {
        Logger::warn("PhysicsWorld", "step()", "the world is stepping already");
        return;
    }
    core_->world.Step(static_cast<float>(seconds), velocityIterations, positionIterations);
    // Comes before the nodes move, so bodies that listeners destroyed are already out of the list.
    core_->flush();
    for (const auto& body : std::vector(core_->bodies)) body->syncNode();
}

const std::vector<std::shared_ptr<PhysicsBody>>& PhysicsWorld::getBodies() const { return core_->bodies; }

b2World& PhysicsWorld::platform() const { return core_->world; }

}  // namespace sv
