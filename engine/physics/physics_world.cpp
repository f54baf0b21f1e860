// The physics subsystem: registration of colliders and bodies, the fixed step, and the
// eng::Physics facade over the current engine's world.
#include "engine/physics/physics_world.h"

#include "engine/physics/physics_world_impl.h"

namespace eng {

namespace {
// The world of the current engine, so the query facade skips the subsystem lookup.
PhysicsWorld* g_world = nullptr;
const Engine* g_world_engine = nullptr;
}  // namespace

// Fills the facade's cache only when an engine is current; otherwise world() fills it on first
// use.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    if (Engine::has_current()) {
        g_world = this;
        g_world_engine = &Engine::current();
    }
}
PhysicsWorld::~PhysicsWorld() {
    if (g_world == this) {
        g_world = nullptr;
        g_world_engine = nullptr;
    }
}

void PhysicsWorld::run(Phase phase, float dt) {
    if (phase == Phase::Physics) step(dt);
}

// Until on_scene_loaded, remove() still drops the pairs of a collider but sends no exit callbacks.
void PhysicsWorld::on_scene_unloading(Scene&) {
    impl_->quiet = true;
}
void PhysicsWorld::on_scene_loaded(Scene&) {
    impl_->quiet = false;
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0) return;
    Impl& m = *impl_;
    m.colliders.compact();
    m.bodies.compact();
    m.shapes_synced = 0;
    m.sync_transforms();
    // Read after the sync, which may rebuild bodies, and before the solver changes the velocities:
    // a body landing at -5 would otherwise report the speed left after the impact.
    for (BodyRec* b : raw_records(m.bodies))
        if (b->body) b->pre_step_velocity = to_vec(b->body->getLinearVelocity());
    // Zero substeps makes Bullet advance once by exactly dt, without splitting or saving up time
    // on its own clock.
    m.world.stepSimulation(dt, 0, dt);
    m.write_back();
    // Triggers carried by bodies have moved with write_back, so they are brought up to date before
    // contacts() tests overlaps.
    for (ColliderRec* r : raw_records(m.colliders))
        if (r->trigger && r->object) m.sync_standalone(*r);
    m.sync_topology();
    m.contacts();
}

void PhysicsWorld::sync_transforms() {
    impl_->shapes_synced = 0;
    impl_->sync_transforms();
}

Vec3 PhysicsWorld::closest_point(const Collider& c, const Vec3& p) {
    // Without a record the answer comes from the transform as it is now, with one from the pose
    // the world holds.
    if (!c.rec_) return shape_now(c).closest_point(p);
    impl_->sync_topology();
    if (!c.rec_) return shape_now(c).closest_point(p);
    return impl_->current_shape(*c.rec_).closest_point(p);
}

btDiscreteDynamicsWorld* PhysicsWorld::native_world() {
    impl_->sync_topology();
    return &impl_->world;
}
size_t PhysicsWorld::collider_count() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::shapes_synced() const {
    return impl_->shapes_synced;
}

Vec3 PhysicsWorld::gravity() const {
    return to_vec(impl_->world.getGravity());
}
void PhysicsWorld::set_gravity(const Vec3& g) {
    Impl& m = *impl_;
    m.world.setGravity(to_bt(g));
    // Bullet's setGravity passes over sleeping bodies, so each body that uses gravity is set and
    // woken here.
    for (BodyRec* b : raw_records(m.bodies))
        if (b->body && b->gravity && !b->kinematic) {
            b->body->setGravity(to_bt(g));
            b->body->activate(true);
        }
}

// Only makes the record; the Bullet object follows in the next sync_topology, so many components
// can register at the cost of one pass.
void PhysicsWorld::add(Collider& c) {
    if (c.rec_) return;
    auto owned = std::make_unique<ColliderRec>();
    ColliderRec* r = owned.get();
    r->c = &c;
    r->seq = c.seq_;
    r->trigger = c.is_trigger;
    c.rec_ = r;
    impl_->colliders.push_back(std::move(owned));
    impl_->topology_dirty = true;
}

void PhysicsWorld::remove(Collider& c) {
    ColliderRec* r = c.rec_;
    if (!r) return;
    Impl& m = *impl_;
    m.detach(*r);
    // This keeps the record alive to the end of the function, because forget_pairs still reads it
    // after it has left the list.
    std::unique_ptr<ColliderRec> owned = m.colliders.take(r);
    c.rec_ = nullptr;
    m.topology_dirty = true;
    m.forget_pairs(*r);
}

void PhysicsWorld::add(Rigidbody& rb) {
    if (rb.rec_) return;
    auto owned = std::make_unique<BodyRec>();
    BodyRec* b = owned.get();
    b->rb = &rb;
    b->seq = rb.seq_;
    rb.rec_ = b;
    impl_->bodies.push_back(std::move(owned));
    impl_->topology_dirty = true;
}

void PhysicsWorld::remove(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    Impl& m = *impl_;
    if (b->body) {
        // Kept in the component, so that rebuild can start from them if the body is registered
        // again.
        rb.velocity_ = to_vec(b->body->getLinearVelocity());
        rb.angular_velocity_ = to_vec(b->body->getAngularVelocity());
        m.wake_around(*b->body);
        m.world.removeRigidBody(b->body.get());
        m.dynamic_list_stale = true;
    }
    // The parts lose their pointer to the dying record and are marked unassigned; the next
    // sync_topology gives them another body or an object of their own.
    for (ColliderRec* c : b->children) {
        c->body = nullptr;
        c->child_index = -1;
        c->shape.reset();
        c->assigned = false;
    }
    std::unique_ptr<BodyRec> owned = m.bodies.take(b);
    rb.rec_ = nullptr;
    m.topology_dirty = true;
}

// The facade

namespace {
PhysicsWorld& world() {
    Engine& e = Engine::current();
    // The engine is compared too, since the cached world belongs to one engine and another may
    // have become current.
    if (g_world && g_world_engine == &e) return *g_world;
    PhysicsWorld& w = e.subsystem<PhysicsWorld>();
    g_world = &w;
    g_world_engine = &e;
    return w;
}
}  // namespace

bool Physics::raycast(const Vec3& o, const Vec3& d, float max_distance, LayerMask mask,
                      RaycastHit* hit) {
    return world().raycast(o, d, max_distance, mask, hit);
}
std::vector<RaycastHit> Physics::raycast_all(const Vec3& o, const Vec3& d, float max_distance,
                                             LayerMask mask) {
    return world().raycast_all(o, d, max_distance, mask);
}
bool Physics::linecast(const Vec3& a, const Vec3& b, LayerMask mask, RaycastHit* hit) {
    Vec3 d = b - a;
    float len = glm::length(d);
    // So short a segment has no usable direction, and length 0 would divide by zero.
    if (len < 1e-6f) return false;
    return world().raycast(a, d / len, len, mask, hit);
}
std::vector<Collider*> Physics::overlap_sphere(const Vec3& c, float r, LayerMask mask) {
    return world().overlap_sphere(c, r, mask);
}
Vec3 Physics::gravity() {
    return world().gravity();
}
void Physics::set_gravity(const Vec3& g) {
    world().set_gravity(g);
}
void Physics::sync_transforms() {
    world().sync_transforms();
}

}  // namespace eng
