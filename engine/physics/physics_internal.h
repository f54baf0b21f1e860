#pragma once
// Bullet-side records of colliders and bodies. Only engine/physics includes this.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng::physics_detail {

inline btVector3 to_bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 to_vec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion to_bt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat to_quat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform to_bt(const Vec3& p, const Quat& q) {
    return btTransform(to_bt(q), to_bt(p));
}

// Which kind of record a Bullet object's user pointer refers to.
enum UserKind { kColliderObject = 1, kBodyObject = 2 };

// A collider's shape in world space, with the object's scale already applied.
struct WorldShape {
    ColliderShape kind = ColliderShape::Box;
    Vec3 pos{0, 0, 0};
    Quat rot{1, 0, 0, 0};
    Vec3 half{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float half_segment = 0.5f;    // capsule: half the length of the inner segment
    int axis = 1;                 // capsule

    bool same_dims(const WorldShape& o) const {
        return kind == o.kind && half == o.half && radius == o.radius &&
               half_segment == o.half_segment && axis == o.axis;
    }
    bool same_pose(const WorldShape& o) const { return pos == o.pos && rot == o.rot; }
    Vec3 closest_point(const Vec3& p) const;
    bool contains(const Vec3& p) const;
    float distance(const Vec3& p) const { return glm::length(closest_point(p) - p); }
    Bounds bounds() const;
};

// The shape of a collider as its transform says now.
WorldShape shape_now(const Collider& c);

// A collider's own shape fields: with its transform's stamp they decide whether its world shape
// can have changed since the last sync.
struct ShapeFields {
    ColliderShape kind = ColliderShape::Box;
    Vec3 center{0, 0, 0};
    Vec3 dims{0, 0, 0};  // box size; sphere and capsule: radius, height
    int axis = 0;
    bool operator==(const ShapeFields&) const = default;
};
ShapeFields shape_fields(const Collider& c);
std::unique_ptr<btCollisionShape> make_shape(const WorldShape& s);

struct BodyRec;

struct ColliderRec {
    Collider* c = nullptr;
    uint64_t seq = 0;
    size_t slot = 0;  // place in the world's record list
    bool trigger = false;
    WorldShape ws;  // as of the last sync
    // What `ws` was made from: the transform's stamp and the collider's fields (stamp 0: never).
    uint64_t stamp = 0;
    ShapeFields fields;
    bool unchanged() const {
        return stamp == c->transform().world_stamp() && fields == shape_fields(*c);
    }
    void note_synced() {
        stamp = c->transform().world_stamp();
        fields = shape_fields(*c);
    }
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object when static or a trigger
    BodyRec* body = nullptr;                    // set when part of a body
    int child_index = -1;
    bool assigned = false;
    int layer() const;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    uint64_t seq = 0;
    size_t slot = 0;  // place in the world's record list
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // a body without colliders
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> children;
    bool dirty = true;
    int depth = 0;
    // Settings the Bullet body was built with.
    float mass = 1;
    bool kinematic = false, gravity = true, freeze = false;
    float drag = 0, angular_drag = 0;
    Vec3 com{0, 0, 0};
    // Pose last written to the transform (to notice when game code moves the object).
    Vec3 pre_step_velocity{0, 0, 0};  // what contacts report as the body's velocity
    Vec3 written_pos{0, 0, 0};
    Quat written_rot{1, 0, 0, 0};
    Vec3 com_offset_world() const;
};

}  // namespace eng::physics_detail
