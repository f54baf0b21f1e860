#pragma once
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"

namespace eng {

// Result of a ray or line query. Pointers stay valid for the current frame only.
struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    GameObject* game_object = nullptr;
    Transform* transform() const { return game_object ? &game_object->transform() : nullptr; }
};

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // points from the other collider towards this one
    float separation = 0;
};

// What a component learns in on_collision_enter. `collider`, `game_object` and `rigidbody` are
// the other party; `this_collider` is the receiving side. Valid during the call only.
struct Collision {
    Vec3 point{0, 0, 0};   // first contact point
    Vec3 normal{0, 0, 0};  // of the first contact, from the other collider towards this one
    Vec3 relative_velocity{0, 0, 0};  // other body's velocity minus this one's
    Collider* collider = nullptr;
    GameObject* game_object = nullptr;
    Rigidbody* rigidbody = nullptr;
    Collider* this_collider = nullptr;
    std::vector<ContactPoint> contacts;
    Transform* transform() const { return game_object ? &game_object->transform() : nullptr; }
};

// Queries against the current engine's physics world. Rays and lines skip triggers; overlaps
// include them. Queries see colliders where the last physics step put them (plus any collider
// added since); call sync_transforms() to pick up transforms moved in between.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool raycast(const Vec3& origin, const Vec3& direction, float max_distance = kInfinity,
                        LayerMask mask = Layers::kDefaultRaycast, RaycastHit* hit = nullptr);
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float max_distance = kInfinity, LayerMask mask = Layers::kDefaultRaycast) {
        return raycast(origin, direction, max_distance, mask, &hit);
    }
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction,
                                               float max_distance = kInfinity,
                                               LayerMask mask = Layers::kDefaultRaycast);
    // True when something lies on the segment from a to b.
    static bool linecast(const Vec3& a, const Vec3& b, LayerMask mask = Layers::kDefaultRaycast,
                         RaycastHit* hit = nullptr);
    static bool linecast(const Vec3& a, const Vec3& b, RaycastHit& hit,
                         LayerMask mask = Layers::kDefaultRaycast) {
        return linecast(a, b, mask, &hit);
    }
    // Colliders (triggers included) whose shape touches the sphere, each once, in creation order.
    static std::vector<Collider*> overlap_sphere(const Vec3& center, float radius,
                                                 LayerMask mask = Layers::kAll);

    static Vec3 gravity();
    static void set_gravity(const Vec3& g);
    static void sync_transforms();
};

}  // namespace eng
