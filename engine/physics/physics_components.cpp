// Colliders and rigid bodies: their registration with the world and their forces.
#include <atomic>

#include "engine/physics/physics_world_impl.h"

namespace eng {

namespace {
// One counter serves both colliders and bodies, so each sequence number is unique across the two
// kinds and grows in creation order. A box, a body and a sphere made in that order get 1, 2 and 3,
// which leaves a gap between the two colliders.
std::atomic<uint64_t> g_next_seq{1};
// Null when there is no engine or the engine has no physics world. Destructors and on_disable go
// through here because they can run while either is absent.
PhysicsWorld* world_if_any() {
    if (!Engine::has_current()) return nullptr;
    return Engine::current().find_subsystem<PhysicsWorld>();
}
}  // namespace

Collider::Collider() : seq_(g_next_seq++) {}
Collider::~Collider() {
    if (rec_)
        if (PhysicsWorld* w = world_if_any()) w->remove(*this);
}
void Collider::on_enable() {
    Engine::current().subsystem<PhysicsWorld>().add(*this);
}
void Collider::on_disable() {
    if (PhysicsWorld* w = world_if_any()) w->remove(*this);
}

// The walk starts at the collider's own object, so a body there wins over one on a parent. A
// disabled or destroyed body does not end the search: the next enabled one further up is taken.
Rigidbody* Collider::attached_rigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& comp : t->game_object().components())
            if (auto* rb = component_cast<Rigidbody>(comp.get()))
                if (!rb->is_destroyed() && rb->is_active_and_enabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    return shape_now(*this).bounds();
}

Vec3 Collider::closest_point(const Vec3& p) const {
    if (rec_)
        if (PhysicsWorld* w = world_if_any()) return w->closest_point(*this, p);
    return shape_now(*this).closest_point(p);
}

Rigidbody::Rigidbody() : seq_(g_next_seq++) {}
Rigidbody::~Rigidbody() {
    if (rec_)
        if (PhysicsWorld* w = world_if_any()) w->remove(*this);
}
void Rigidbody::on_enable() {
    Engine::current().subsystem<PhysicsWorld>().add(*this);
}
void Rigidbody::on_disable() {
    if (PhysicsWorld* w = world_if_any()) w->remove(*this);
}

namespace {
// Null both when there is no record and when the record has no Bullet body yet; callers then fall
// back on the component's own fields.
btRigidBody* live(physics_detail::BodyRec* r) {
    return r ? r->body.get() : nullptr;
}
}  // namespace

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = live(rec_)) return to_vec(b->getLinearVelocity());
    return velocity_;
}
void Rigidbody::set_velocity(const Vec3& v) {
    // Stored before the body is looked at, so the value is kept even when there is no body or the
    // body is kinematic.
    velocity_ = v;
    if (btRigidBody* b = live(rec_)) {
        if (is_kinematic) return;
        b->setLinearVelocity(to_bt(v));
        // Bullet does not move a sleeping body, so a new velocity would have no effect without
        // waking it.
        b->activate(true);
    }
}
Vec3 Rigidbody::angular_velocity() const {
    if (btRigidBody* b = live(rec_)) return to_vec(b->getAngularVelocity());
    return angular_velocity_;
}
void Rigidbody::set_angular_velocity(const Vec3& w) {
    angular_velocity_ = w;
    if (btRigidBody* b = live(rec_)) {
        if (is_kinematic) return;
        b->setAngularVelocity(to_bt(w));
        b->activate(true);
    }
}

Vec3 Rigidbody::world_center_of_mass() const {
    if (btRigidBody* b = live(rec_)) return to_vec(b->getCenterOfMassPosition());
    const Transform& t = transform();
    // The local offset is scaled, then rotated, then moved. With offset (0,1,0), scale 2, no
    // rotation and position (5,0,0) the result is (5,2,0).
    return t.position() + t.rotation() * (center_of_mass * t.lossy_scale());
}

void Rigidbody::add_force(const Vec3& f, ForceMode mode) {
    btRigidBody* b = live(rec_);
    // Without a body, or with a record marked dirty, the request is queued with its mode and
    // unscaled, since the mass is not applied here.
    if (!b || rec_->dirty) {
        pending_.push_back({Pending::Force, f, Vec3(0), false, mode});
        return;
    }
    if (rec_->kinematic) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(to_bt(f));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: acceleration 3 on mass 2
            // becomes force 6.
            b->applyCentralForce(to_bt(f * rec_->mass));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(to_bt(f));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + to_bt(f));
            break;
    }
}

void Rigidbody::add_force_at(const Vec3& f, const Vec3& point, ForceMode mode) {
    btRigidBody* b = live(rec_);
    if (!b || rec_->dirty) {
        pending_.push_back({Pending::Force, f, point, true, mode});
        return;
    }
    if (rec_->kinematic) return;
    b->activate(true);
    // Bullet wants the lever arm from the centre of mass in world axes, not a world point. A zero
    // arm gives no spin.
    btVector3 rel = to_bt(point) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(to_bt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(to_bt(f * rec_->mass), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(to_bt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // The centre's velocity changes by f whatever the mass, while the spin gained still
            // depends on the arm and the inertia.
            b->applyImpulse(to_bt(f * rec_->mass), rel);
            break;
    }
}

void Rigidbody::add_relative_force(const Vec3& f, ForceMode mode) {
    // Only the rotation is applied, so the object's scale does not change the strength.
    add_force(transform().rotation() * f, mode);
}

void Rigidbody::add_torque(const Vec3& t, ForceMode mode) {
    btRigidBody* b = live(rec_);
    if (!b || rec_->dirty) {
        pending_.push_back({Pending::Torque, t, Vec3(0), false, mode});
        return;
    }
    if (rec_->kinematic) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(to_bt(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(to_bt(t));
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly bypasses Bullet's angular factor, so it is applied
            // here; an axis with factor 0 gains no spin.
            b->setAngularVelocity(b->getAngularVelocity() + to_bt(t) * b->getAngularFactor());
            break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration: I × a.
            btMatrix3x3 inv = b->getInvInertiaTensorWorld();
            // A singular inverse tensor cannot be inverted back to the inertia, so the torque is
            // then zero.
            btVector3 tq = inv.determinant() != 0 ? inv.inverse() * to_bt(t) : btVector3(0, 0, 0);
            b->applyTorque(tq);
            break;
        }
    }
}

void Rigidbody::add_explosion_force(float force, const Vec3& position, float radius,
                                    float upwards_modifier, ForceMode mode) {
    Vec3 com = world_center_of_mass();
    // Distance to the nearest point of the body's colliders (or its centre without any).
    float dist = glm::length(com - position);
    if (rec_)
        for (ColliderRec* c : rec_->children) {
            Vec3 cp = c->c->closest_point(position);
            dist = std::min(dist, glm::length(cp - position));
        }
    else
        for (Collider* c : game_object().get_components_in_children<Collider>())
            if (!c->is_trigger)
                dist =
                    std::min(dist, glm::length(shape_now(*c).closest_point(position) - position));
    // A radius of zero or less means no limit and no falloff. Otherwise this return also keeps the
    // scale below from going negative.
    if (radius > 0 && dist > radius) return;
    // Lowering the source tilts only the direction; the falloff still uses the real position. For
    // a centre 3 to the side at equal height and a modifier of 4, the direction is (0.6, 0.8, 0).
    Vec3 source = position - vec3::up * upwards_modifier;
    Vec3 d = com - source;
    float l = glm::length(d);
    // With the source practically at the centre of mass there is no direction to normalise, so the
    // push goes straight up.
    Vec3 dir = l > 1e-6f ? d / l : vec3::up;
    // Linear falloff: at distance 4 with radius 10 the scale is 0.6, so a force of 100 becomes 60.
    float scale = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // Acts through the centre of mass, so it adds no spin, and add_force does the queueing and
    // skips kinematic bodies.
    add_force(dir * (force * scale), mode);
}

bool Rigidbody::is_sleeping() const {
    btRigidBody* b = live(rec_);
    // A component without a Bullet body counts as awake.
    return b && !b->isActive();
}
void Rigidbody::wake_up() {
    if (btRigidBody* b = live(rec_)) b->activate(true);
}

}  // namespace eng
