// Ray, line and sphere queries of the physics world.
#include "engine/physics/physics_world_impl.h"

namespace eng {

namespace {

// What both ray callbacks accept: solid colliders on the mask, not the one the ray starts in.
struct RayFilter {
    PhysicsWorld::Impl* impl = nullptr;
    LayerMask mask = 0;
    Vec3 origin{0, 0, 0};
    float length = 0;
    // Cheap test before Bullet examines the shape. It may let through too much, since accept
    // repeats the checks for the exact collider, but whatever it refuses is never seen by the ray.
    bool wants(const btBroadphaseProxy* p) const {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o->getUserIndex() == kColliderObject) {
            auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
            // Masking with 31 keeps the shift within the width of the mask. Layer 3 tests bit
            // value 8.
            return !r->trigger && (mask & (1u << (r->layer() & 31)));
        }
        // One body object can carry colliders on several layers, so the mask can't be judged until
        // the child that was hit is known.
        return o->getUserIndex() == kBodyObject;
    }
    ColliderRec* accept(const btCollisionWorld::LocalRayResult& rr) const {
        // For a compound shape Bullet reports the index of the child in m_triangleIndex; an object
        // with a single shape may give no shape info, and 0 stands in.
        int child = rr.m_localShapeInfo ? rr.m_localShapeInfo->m_triangleIndex : 0;
        ColliderRec* r = impl->rec_of(rr.m_collisionObject, child);
        if (!r || r->trigger || !(mask & (1u << (r->layer() & 31)))) return nullptr;
        // A ray that starts inside a shape does not see it.
        if (rr.m_hitFraction * length < 1e-3f && impl->current_shape(*r).contains(origin))
            return nullptr;
        return r;
    }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback, RayFilter {
    ColliderRec* hit = nullptr;
    ClosestRay(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return wants(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& rr, bool normal_in_world) override {
        ColliderRec* r = accept(rr);
        // Returning the unchanged fraction leaves the ray at its current length, so a refused
        // collider doesn't hide what lies behind it.
        if (!r) return m_closestHitFraction;
        hit = r;
        // The base class stores the normal and shortens the ray to this fraction, so later results
        // must be nearer and hit ends up as the nearest accepted collider.
        return ClosestRayResultCallback::addSingleResult(rr, normal_in_world);
    }
};

struct AllRay : btCollisionWorld::RayResultCallback, RayFilter {
    btVector3 from, to;
    struct Hit {
        float fraction;
        btVector3 normal;
        ColliderRec* rec;
    };
    std::vector<Hit> hits;
    bool needsCollision(btBroadphaseProxy* p) const override { return wants(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& rr, bool normal_in_world) override {
        ColliderRec* r = accept(rr);
        if (!r) return m_closestHitFraction;
        // Bullet may report the normal in the object's local axes; it is turned to world axes now
        // because the hit keeps no reference to the object.
        btVector3 n = normal_in_world ? rr.m_hitNormalLocal
                                      : rr.m_collisionObject->getWorldTransform().getBasis() *
                                            rr.m_hitNormalLocal;
        hits.push_back({float(rr.m_hitFraction), n, r});
        m_collisionObject = rr.m_collisionObject;
        // The fraction is never lowered, so Bullet goes on reporting hits along the full ray
        // instead of stopping at the nearest.
        return m_closestHitFraction;
    }
};

// Expects dir to have unit length, since dist is used both as the reported distance and to place
// the point.
void fill_hit(RaycastHit& h, ColliderRec& r, const Vec3& origin, const Vec3& dir, float dist,
              const btVector3& normal) {
    h.distance = dist;
    h.point = origin + dir * dist;
    Vec3 n = to_vec(normal);
    float l = glm::length(n);
    // A zero-length normal can't be normalised, so the hit faces back along the ray instead.
    h.normal = l > 0 ? n / l : -dir;
    h.collider = r.c;
    h.game_object = &r.c->game_object();
    h.rigidbody = r.body ? r.body->rb : nullptr;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                           LayerMask mask, RaycastHit* hit) {
    float dl = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero lengths and negative
    // distances.
    if (!(dl > 1e-12f) || !(max_distance > 0)) return false;
    Impl& m = *impl_;
    // Brings pending additions and removals into the Bullet world before it is searched.
    m.sync_topology();
    Vec3 dir = direction / dl;
    // The default distance is infinite, which would give an end point that isn't finite, so the
    // length is capped.
    float len = std::min(max_distance, kMaxRay);
    btVector3 a = to_bt(origin), b = to_bt(origin + dir * len);
    ClosestRay cb(a, b);
    cb.impl = &m;
    cb.mask = mask;
    cb.origin = origin;
    cb.length = len;
    m.world.rayTest(a, b, cb);
    if (!cb.hasHit() || !cb.hit) return false;
    if (hit)
        fill_hit(*hit, *cb.hit, origin, dir, cb.m_closestHitFraction * len, cb.m_hitNormalWorld);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(const Vec3& origin, const Vec3& direction,
                                                  float max_distance, LayerMask mask) {
    std::vector<RaycastHit> out;
    float dl = glm::length(direction);
    if (!(dl > 1e-12f) || !(max_distance > 0)) return out;
    Impl& m = *impl_;
    m.sync_topology();
    Vec3 dir = direction / dl;
    float len = std::min(max_distance, kMaxRay);
    AllRay cb;
    cb.impl = &m;
    cb.mask = mask;
    cb.origin = origin;
    cb.length = len;
    m.world.rayTest(to_bt(origin), to_bt(origin + dir * len), cb);
    // Bullet reports hits in traversal order, not by distance. The stable sort leaves equal
    // fractions in the order they were reported.
    std::stable_sort(
        cb.hits.begin(), cb.hits.end(),
        [](const AllRay::Hit& x, const AllRay::Hit& y) { return x.fraction < y.fraction; });
    for (auto& h : cb.hits) {
        RaycastHit r;
        fill_hit(r, *h.rec, origin, dir, h.fraction * len, h.normal);
        out.push_back(r);
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vec3& center, float radius,
                                                    LayerMask mask) {
    std::vector<Collider*> out;
    // Refuses a negative or NaN radius; zero is allowed and tests a single point.
    if (!(radius >= 0)) return out;
    Impl& m = *impl_;
    m.sync_topology();
    struct Cb : btBroadphaseAabbCallback {
        Impl* impl;
        Vec3 c;
        float r;
        LayerMask mask;
        std::vector<ColliderRec*> found;
        void test(ColliderRec* rec) {
            if (!(mask & (1u << (rec->layer() & 31)))) return;
            // The distance is zero for a centre inside the shape, so a sphere wholly within a
            // collider counts as touching it.
            if (impl->current_shape(*rec).distance(c) <= r) found.push_back(rec);
        }
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            if (o->getUserIndex() == kColliderObject)
                test(static_cast<ColliderRec*>(o->getUserPointer()));
            else if (o->getUserIndex() == kBodyObject)
                for (ColliderRec* ch : static_cast<BodyRec*>(o->getUserPointer())->children)
                    test(ch);
            return true;
        }
    } cb;
    cb.impl = &m;
    cb.c = center;
    cb.r = radius;
    cb.mask = mask;
    btVector3 e(radius, radius, radius);
    // The broadphase compares boxes only, so this gathers candidates near the sphere's enclosing
    // cube and the exact distance test in the callback decides.
    m.broadphase.aabbTest(to_bt(center) - e, to_bt(center) + e, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderRec* x, const ColliderRec* y) { return x->seq < y->seq; });
    // Works because the sort has put equal records side by side; sequence numbers differ between
    // colliders.
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    out.reserve(cb.found.size());
    for (ColliderRec* r : cb.found) out.push_back(r->c);
    return out;
}

}  // namespace eng
