// World-space collider shapes: their Bullet shapes, closest points, containment and bounds.
#include "engine/physics/physics_world_impl.h"

namespace eng {

int ColliderRec::layer() const {
    return c->game_object().layer;
}

// Offset from the transform's position to the centre of mass, in world axes. Scale comes before
// rotation, as in Rigidbody::world_center_of_mass.
Vec3 BodyRec::com_offset_world() const {
    const Transform& t = rb->transform();
    return t.rotation() * (com * t.lossy_scale());
}

// Copies the fields that shape the collider so that ColliderRec can compare them with the last
// sync. Entries a kind doesn't use stay zero, so they can't make two equal shapes differ. The
// casts rely on shape() matching the concrete class.
ShapeFields physics_detail::shape_fields(const Collider& c) {
    ShapeFields f;
    f.kind = c.shape();
    f.center = c.center;
    switch (f.kind) {
        case ColliderShape::Box:
            f.dims = static_cast<const BoxCollider&>(c).size;
            break;
        case ColliderShape::Sphere:
            f.dims.x = static_cast<const SphereCollider&>(c).radius;
            break;
        case ColliderShape::Capsule: {
            auto& b = static_cast<const CapsuleCollider&>(c);
            f.dims = Vec3(b.radius, b.height, 0);
            f.axis = b.axis;
            break;
        }
    }
    return f;
}

WorldShape physics_detail::shape_now(const Collider& c) {
    WorldShape s;
    const Transform& t = c.transform();
    // Mirrored objects have negative scale; sizes take its absolute value, while the position
    // below still goes through the full transform.
    Vec3 sc = glm::abs(t.lossy_scale());
    s.kind = c.shape();
    s.pos = t.transform_point(c.center);
    s.rot = t.rotation();
    switch (s.kind) {
        case ColliderShape::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            // The floor keeps a flat or zero-sized box from becoming degenerate. Size (2,1,1) with
            // scale (3,1,1) gives half sizes (3,0.5,0.5).
            s.half = glm::max(glm::abs(b.size) * sc * 0.5f, Vec3(1e-3f));
            break;
        }
        case ColliderShape::Sphere: {
            auto& b = static_cast<const SphereCollider&>(c);
            // A sphere can't be stretched, so the largest axis decides: radius 0.5 with scale
            // (1,2,4) becomes 2.
            s.radius = std::max(std::abs(b.radius) * std::max({sc.x, sc.y, sc.z}), 1e-3f);
            break;
        }
        case ColliderShape::Capsule: {
            auto& b = static_cast<const CapsuleCollider&>(c);
            int ax = std::clamp(b.axis, 0, 2);
            float side = 0;
            // The radius scales with the larger of the two axes across the capsule, and the height
            // with the axis along it.
            for (int i = 0; i < 3; ++i)
                if (i != ax) side = std::max(side, sc[i]);
            s.axis = ax;
            s.radius = std::max(std::abs(b.radius) * side, 1e-3f);
            // Height includes both round caps. Height 2 and radius 0.5 at scale 1 leave a half
            // segment of 0.5; a height below the diameter leaves 0, which makes the capsule a
            // sphere.
            s.half_segment = std::max(0.0f, std::abs(b.height) * sc[ax] * 0.5f - s.radius);
            break;
        }
    }
    return s;
}

// Works in the shape's local frame and turns the result back. A point inside comes back as itself,
// which is why distance() is zero there.
Vec3 WorldShape::closest_point(const Vec3& p) const {
    Quat inv = glm::inverse(rot);
    Vec3 l = inv * (p - pos);
    switch (kind) {
        case ColliderShape::Box:
            return pos + rot * glm::clamp(l, -half, half);
        case ColliderShape::Sphere: {
            float d = glm::length(l);
            if (d <= radius) return p;
            // Here d exceeds the radius, so the division can't be by zero. With radius 2 and a
            // local point (0,0,5), the factor 0.4 gives (0,0,2).
            return pos + rot * (l * (radius / d));
        }
        case ColliderShape::Capsule: {
            Vec3 seg(0);
            // The nearest point on the inner segment reduces the capsule to a sphere around that
            // point.
            seg[axis] = std::clamp(l[axis], -half_segment, half_segment);
            Vec3 d = l - seg;
            float len = glm::length(d);
            if (len <= radius) return p;
            return pos + rot * (seg + d * (radius / len));
        }
    }
    return p;
}

// The comparisons are strict, so a point exactly on the surface is outside and a ray starting
// there can still hit the shape.
bool WorldShape::contains(const Vec3& p) const {
    Vec3 l = glm::inverse(rot) * (p - pos);
    switch (kind) {
        case ColliderShape::Box:
            return std::abs(l.x) < half.x && std::abs(l.y) < half.y && std::abs(l.z) < half.z;
        case ColliderShape::Sphere:
            return glm::length(l) < radius;
        case ColliderShape::Capsule: {
            Vec3 seg(0);
            seg[axis] = std::clamp(l[axis], -half_segment, half_segment);
            return glm::length(l - seg) < radius;
        }
    }
    return false;
}

Bounds WorldShape::bounds() const {
    Mat4 r = glm::mat4_cast(rot);
    Vec3 e(0);
    Vec3 local = half;
    if (kind == ColliderShape::Sphere) return Bounds{pos, Vec3(radius)};
    if (kind == ColliderShape::Capsule) {
        Vec3 axis_dir(0);
        axis_dir[axis] = 1;
        // The box of the rotated inner segment; adding the radius on each axis then covers the
        // caps.
        Vec3 a = glm::abs(rot * axis_dir) * half_segment;
        return Bounds{pos, a + Vec3(radius)};
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(r[j][i]) * local[j];
    return Bounds{pos, e};
}

std::unique_ptr<btCollisionShape> physics_detail::make_shape(const WorldShape& s) {
    switch (s.kind) {
        case ColliderShape::Box: {
            auto b = std::make_unique<btBoxShape>(to_bt(s.half));
            // Thin boxes get a smaller margin so that it doesn't use up their thickness: a
            // smallest half size of 0.05 gives 0.01, while 0.2 and above give 0.04.
            float m = std::min(0.04f, 0.2f * std::min({s.half.x, s.half.y, s.half.z}));
            b->setMargin(m);
            return b;
        }
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Capsule:
            // Bullet's capsule height is the distance between the cap centres, so the full inner
            // segment is passed and not the collider's height.
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2 * s.half_segment);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2 * s.half_segment);
            return std::make_unique<btCapsuleShape>(s.radius, 2 * s.half_segment);
    }
    return nullptr;
}

}  // namespace eng
