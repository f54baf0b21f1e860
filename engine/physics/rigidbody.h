#pragma once
#include <vector>

#include "engine/core/object.h"

namespace eng {

namespace physics_detail {
struct BodyRec;
}

enum class ForceMode {
    Force,           // mass × distance / time², spread over the next physics step
    Acceleration,    // distance / time², ignores mass
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, ignores mass
};

// Makes the colliders of its object and of its children (down to any child with a body of its
// own) one simulated body. Added at run time to an object that had static colliders, it turns
// them into a falling body. A dynamic body writes its pose back to the transform after every
// physics step; a kinematic one follows its transform instead. Forces and velocities may be given
// before the first physics step (right after add_component); they apply when the body enters the
// simulation.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    bool use_gravity = true;
    bool is_kinematic = false;
    bool freeze_rotation = false;
    float drag = 0.0f;             // linear damping, 1/s
    float angular_drag = 0.05f;    // angular damping, 1/s
    Vec3 center_of_mass{0, 0, 0};  // in the object's own space

    Vec3 velocity() const;
    void set_velocity(const Vec3& v);
    Vec3 angular_velocity() const;  // radians per second, world axes
    void set_angular_velocity(const Vec3& w);

    void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);
    void add_force_at(const Vec3& force, const Vec3& world_point,
                      ForceMode mode = ForceMode::Force);
    void add_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void add_relative_force(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to 0 at `radius` (radius 0: no falloff).
    // The blast is treated as if it were `upwards_modifier` below `position`, which lifts bodies.
    void add_explosion_force(float force, const Vec3& position, float radius,
                             float upwards_modifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool is_sleeping() const;
    void wake_up();
    // World position of the centre of mass.
    Vec3 world_center_of_mass() const;

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::BodyRec;
    struct Pending {
        enum Kind { Force, Torque } kind;
        Vec3 value;
        Vec3 point;
        bool at_point;
        ForceMode mode;
    };
    physics_detail::BodyRec* rec_ = nullptr;
    Vec3 velocity_{0, 0, 0};
    Vec3 angular_velocity_{0, 0, 0};
    std::vector<Pending> pending_;
    uint64_t seq_;
};

}  // namespace eng
