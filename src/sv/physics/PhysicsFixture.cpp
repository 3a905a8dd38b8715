/*
 * Applies a record's name and material to a platform fixture, and destroys that fixture at a time
 * the platform allows. While the core is busy, destroy() queues the handle there and the core
 * calls it again later. The body's list holds the handle until the platform fixture is gone.
 */
#include "sv/physics/PhysicsFixture.h"

#include "sv/physics/PhysicsBody.h"
#include "sv/physics/PhysicsCore.h"

namespace sv {

PhysicsFixture::PhysicsFixture(b2Fixture* fixture, std::weak_ptr<PhysicsBody> body)
    : fixture_(fixture), body_(std::move(body)) {}

std::shared_ptr<PhysicsBody> PhysicsFixture::getBody() const { return body_.lock(); }

void PhysicsFixture::copyParams(const PhysicsShape& params) {
    if (params.pe_fixture_id) name_ = *params.pe_fixture_id;
    if (params.name) name_ = *params.name;
    if (!fixture_) return;
    // The body's mass stays as it was until its resetMassData() runs.
    if (params.density) fixture_->SetDensity(static_cast<float>(*params.density));
    if (params.friction) fixture_->SetFriction(static_cast<float>(*params.friction));
    if (params.restitution) fixture_->SetRestitution(static_cast<float>(*params.restitution));
    if (params.filter) {
        // Missing parts come from the platform, not from the fixture's present filter: a record
        // with just a group resets category and mask.
        const b2Filter platformDefault;
        b2Filter filter;
        filter.categoryBits = params.filter->categoryBits.value_or(platformDefault.categoryBits);
        filter.maskBits = params.filter->maskBits.value_or(platformDefault.maskBits);
        filter.groupIndex = params.filter->groupIndex.value_or(platformDefault.groupIndex);
        fixture_->SetFilterData(filter);
    }
}

void PhysicsFixture::destroy() {
    const auto body = body_.lock();
    if (!fixture_ || !body) return;
    const auto core = body->core_.lock();
    if (core && core->busy()) {
        if (!destroyPending_) core->pendingFixtures.push_back(sharedFromThis<PhysicsFixture>());
        destroyPending_ = true;
        return;
    }
    const auto self = sharedFromThis<PhysicsFixture>();
    b2Fixture* fixture = std::exchange(fixture_, nullptr);
    destroyPending_ = false;
    // body_ is already null when this fixture was queued during its body's own destruction. The
    // platform has freed the fixture by then, and it must not be freed twice.
    if (core && body->body_) {
        // Ending the fixture's contacts reports "end" to the listeners; what they destroy waits.
        PhysicsReporting reporting(*core);
        body->body_->DestroyFixture(fixture);
    }
    body->removeFixture(*this);
}

}  // namespace sv
