#pragma once
#include <cstdint>

#include "engine/core/object.h"

namespace eng {

class Rigidbody;
namespace physics_detail {
struct ColliderRec;
}

// World-space axis-aligned box.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(const Vec3& p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

enum class ColliderShape { Box, Sphere, Capsule };

// Base of the collision shapes. A collider takes its object's world transform and lossy scale. A
// collider whose object (or an ancestor) carries an enabled Rigidbody is part of that body;
// otherwise it is static and follows its transform at every physics step. Triggers never block
// bodies or rays; they report on_trigger_enter/stay/exit for every collider they overlap.
// Shape fields may be changed at any time; the change is picked up at the next physics step.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool is_trigger = false;
    Vec3 center{0, 0, 0};  // in the object's own space

    virtual ColliderShape shape() const = 0;
    // The nearest enabled Rigidbody on this object or an ancestor, or null for a static collider.
    Rigidbody* attached_rigidbody() const;
    // World-space box around the shape as it is now (from the transform, not the last step).
    Bounds bounds() const;
    // Position in creation order; queries report colliders in this order.
    uint64_t creation_index() const { return seq_; }
    // Closest point of the shape (as of the last physics step) to p; p itself when inside.
    Vec3 closest_point(const Vec3& p) const;

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::ColliderRec;
    physics_detail::ColliderRec* rec_ = nullptr;
    uint64_t seq_;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    ColliderShape shape() const override { return ColliderShape::Box; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
};

// Capsule along one local axis (0 = x, 1 = y, 2 = z); height includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int axis = 1;
    ColliderShape shape() const override { return ColliderShape::Capsule; }
};

}  // namespace eng
