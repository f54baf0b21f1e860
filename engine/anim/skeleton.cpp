/*
 * Mixes poses as plain numbers and writes the result onto a body's transforms. A skeleton records
 * the rest rotation of its joints and root as they are registered, and apply sets pose angles
 * relative to those, so repeated calls don't accumulate. The smoother keeps its own current pose
 * and moves it towards a target with blend.
 */
#include "engine/anim/skeleton.h"

#include <algorithm>
#include <cmath>

namespace eng {

Pose blend(const Pose& a, const Pose& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Pose out;
    for (size_t i = 0; i < out.joints.size(); ++i)
        out.joints[i] = glm::mix(a.joints[i], b.joints[i], t);
    out.root_offset = glm::mix(a.root_offset, b.root_offset, t);
    out.root_euler = glm::mix(a.root_euler, b.root_euler, t);
    return out;
}

Pose add(const Pose& a, const Pose& b, float weight) {
    Pose out = a;
    // Unlike in blend, the weight isn't clamped: above 1 it exaggerates b, and below 0 it
    // subtracts it.
    for (size_t i = 0; i < out.joints.size(); ++i) out.joints[i] += b.joints[i] * weight;
    out.root_offset += b.root_offset * weight;
    out.root_euler += b.root_euler * weight;
    return out;
}

float pose_distance(const Pose& a, const Pose& b) {
    float d = 0;
    auto widest = [&](const Vec3& v, float scale) {
        d = std::max({d, std::fabs(v.x) * scale, std::fabs(v.y) * scale, std::fabs(v.z) * scale});
    };
    for (size_t i = 0; i < a.joints.size(); ++i) widest(a.joints[i] - b.joints[i], 1);
    widest(a.root_euler - b.root_euler, 1);
    // Scaled by 100 so that a shift of 0.05 counts as 5, as much as a turn of 5 degrees.
    widest(a.root_offset - b.root_offset, 100);
    return d;
}

int Skeleton::add_joint(GameObject& joint) {
    // Keeps each joint index within Pose::joints, which apply reads without a check of its own.
    if (joints_.size() >= size_t(Pose::kMaxJoints)) return -1;
    joints_.push_back({Ref<GameObject>(&joint), joint.transform().local_rotation()});
    return int(joints_.size()) - 1;
}

void Skeleton::set_root(GameObject& root) {
    root_ = &root;
    root_rest_position = root.transform().local_position();
    root_rest_rotation = root.transform().local_rotation();
}

bool Skeleton::intact() const {
    if (!root_) return false;
    for (const Joint& j : joints_)
        if (!j.object) return false;
    return true;
}

void Skeleton::apply(const Pose& pose) const {
    if (GameObject* r = root_.get()) {
        r->transform().set_local_position(root_rest_position + pose.root_offset);
        // The pose turn is on the right of the rest rotation, so it acts about the axes of the
        // rest orientation.
        r->transform().set_local_rotation(root_rest_rotation * euler(pose.root_euler));
    }
    for (size_t i = 0; i < joints_.size(); ++i)
        if (GameObject* o = joints_[i].object.get())
            o->transform().set_local_rotation(joints_[i].rest * euler(pose.joints[i]));
}

const Pose& PoseSmoother::step(const Pose& target, float dt, float time_constant) {
    if (!started_) {
        snap(target);
        return current_;
    }
    // Exponential approach: the same path at any frame rate; a stopped clock holds the pose.
    float t = time_constant <= 1e-4f ? 1.0f : 1.0f - std::exp(-std::max(dt, 0.0f) / time_constant);
    // With a time constant of 0.1 s, one step of 0.1 s gives t = 0.63. Two steps of 0.05 s cover
    // 0.39 each and leave 0.61 * 0.61 = 0.37 of the way, the same result.
    current_ = blend(current_, target, t);
    return current_;
}

void PoseSmoother::snap(const Pose& pose) {
    current_ = pose;
    started_ = true;
}

}  // namespace eng
