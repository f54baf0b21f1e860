#pragma once
#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace eng {

// The joint angles of an articulated body: per joint a turn from its rest rotation in Euler
// degrees (x bends forward, y turns, z leans sideways), and the root's shift and turn (a crouch
// lowers it, a fall turns it over). Poses blend by their numbers, so authored angles stay within
// ±180 degrees.
struct Pose {
    static constexpr int kMaxJoints = 24;
    std::array<Vec3, kMaxJoints> joints{};
    Vec3 root_offset{0, 0, 0};
    Vec3 root_euler{0, 0, 0};

    Vec3& operator[](int joint) { return joints[size_t(joint)]; }
    const Vec3& operator[](int joint) const { return joints[size_t(joint)]; }
};

// a at t = 0, b at t = 1 (t is clamped).
Pose blend(const Pose& a, const Pose& b, float t);
// Adds b's angles and shifts on top of a, scaled by `weight` (recoil, flinch, breathing).
Pose add(const Pose& a, const Pose& b, float weight = 1.0f);
// The larger of the differences between two poses' angles (degrees) and shifts (centimetres).
float pose_distance(const Pose& a, const Pose& b);

// The joints of a body built from parts: transforms whose local rotation a pose sets on top of the
// rotation each had when it was added, and a root that the pose shifts and turns.
class Skeleton {
public:
    // Index of the new joint, or -1 when the skeleton is full.
    int add_joint(GameObject& joint);
    void set_root(GameObject& root);
    int size() const { return int(joints_.size()); }
    // False once a joint or the root was destroyed.
    bool intact() const;
    void apply(const Pose& pose) const;

private:
    struct Joint {
        Ref<GameObject> object;
        Quat rest;
    };
    std::vector<Joint> joints_;
    Ref<GameObject> root_;
    Vec3 root_rest_position{0, 0, 0};
    Quat root_rest_rotation{1, 0, 0, 0};
};

// Eases a shown pose towards a wanted one without jumps: after `time_constant` seconds about two
// thirds of the way is done, whatever the frame rate.
class PoseSmoother {
public:
    const Pose& step(const Pose& target, float dt, float time_constant);
    void snap(const Pose& pose);
    const Pose& current() const { return current_; }
    bool started() const { return started_; }

private:
    Pose current_;
    bool started_ = false;
};

}  // namespace eng
