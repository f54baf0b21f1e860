/*
 * Walks an object along the corners of a path taken from the current navigation mesh.
 * set_destination fills the corner list, and each update moves the feet towards the corner at
 * next_, stepping the index on as corners are passed. Speed, stopping and arrival all follow from
 * the length of path left, measured afresh each frame from the transform.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/navigation.h"

namespace eng {

Vec3 NavAgent::feet() const {
    return transform().position() - vec3::up * base_offset;
}

bool NavAgent::set_destination(const Vec3& target) {
    NavPath path;
    NavMesh* mesh = Navigation::mesh();
    const Vec3 from = feet();
    // Positions are compared exactly, so an agent that has moved at all searches again. The serial
    // tells meshes apart, and 0, which no mesh has, marks the stored query as void.
    if (mesh && last_.mesh == mesh->serial() && last_.from == from && last_.to == target) {
        path.corners = last_.corners;
        path.status = last_.status;
    } else if (!mesh || !mesh->find_path(from, target, path) || path.corners.empty()) {
        last_.mesh = 0;
        Log::debug(str("agent '", name(), "': no path to (", target.x, ", ", target.y, ", ",
                       target.z, ")"));
        corners_.clear();
        next_ = 0;
        has_path_ = false;
        arrived_ = false;
        refused_ = true;
        status_ = NavPathStatus::Invalid;
        destination_ = target;
        return false;
    }
    last_ = {mesh->serial(), from, target, path.corners, path.status};
    corners_ = std::move(path.corners);
    next_ = 0;
    status_ = path.status;
    // The path's end, not the target asked for: on a partial path it is the closest point that can
    // be reached.
    destination_ = corners_.back();
    has_path_ = true;
    refused_ = false;
    arrived_ = false;
    return true;
}

float NavAgent::remaining_distance() const {
    if (refused_) return std::numeric_limits<float>::infinity();
    if (!has_path_ || arrived_ || next_ >= corners_.size()) return 0.0f;
    // Two metres to the next corner and later legs of 3 and 4 give 9.
    float d = glm::length(corners_[next_] - feet());
    for (size_t i = next_ + 1; i < corners_.size(); ++i)
        d += glm::length(corners_[i] - corners_[i - 1]);
    return d;
}

Vec3 NavAgent::steering_target() const {
    if (has_path_ && next_ < corners_.size()) return corners_[next_];
    return feet();
}

Vec3 NavAgent::desired_velocity() const {
    if (!has_path_ || arrived_ || stopped_) return Vec3(0);
    Vec3 d = steering_target() - feet();
    float l = glm::length(d);
    return l > 1e-6f ? d / l * speed : Vec3(0);
}

void NavAgent::set_is_stopped(bool s) {
    stopped_ = s;
    if (s) {
        velocity_ = Vec3(0);
        current_speed_ = 0;
    }
}

void NavAgent::reset_path() {
    corners_.clear();
    next_ = 0;
    has_path_ = false;
    arrived_ = false;
    refused_ = false;
    status_ = NavPathStatus::Invalid;
    velocity_ = Vec3(0);
    current_speed_ = 0;
}

bool NavAgent::warp(const Vec3& pos) {
    NavMesh* mesh = Navigation::mesh();
    Vec3 p;
    // The path is dropped only after a mesh point is found, so a failed warp changes nothing.
    if (!mesh || !mesh->sample_position(pos, std::max(2.0f, height), &p)) return false;
    reset_path();
    transform().set_position(p + vec3::up * base_offset);
    return true;
}

bool NavAgent::is_on_nav_mesh() const {
    NavMesh* mesh = Navigation::mesh();
    return mesh && mesh->sample_position(feet(), std::max(0.5f, height * 0.5f), nullptr);
}

void NavAgent::on_disable() {
    reset_path();
}

void NavAgent::update() {
    advance(Time::delta());
}

void NavAgent::advance(float dt) {
    if (dt <= 0) return;
    if (!has_path_ || arrived_ || stopped_) {
        velocity_ = Vec3(0);
        if (!has_path_ || arrived_) current_speed_ = 0;
        return;
    }
    float rem = remaining_distance();
    if (stopping_distance > 0 && rem <= stopping_distance) {
        velocity_ = Vec3(0);
        current_speed_ = 0;
        return;
    }
    float target = std::max(0.0f, speed);
    // From v² = 2ad, the highest speed that can still brake to zero in the distance left: at 8
    // m/s² with 0.25 m to go it is 2 m/s. Slowing follows this curve at once; only speeding up is
    // limited by acceleration.
    if (auto_braking && acceleration > 0)
        target = std::min(target,
                          std::sqrt(2.0f * acceleration * std::max(0.0f, rem - stopping_distance)));
    if (target > current_speed_)
        current_speed_ =
            acceleration > 0 ? std::min(target, current_speed_ + acceleration * dt) : target;
    else
        current_speed_ = target;
    float step = current_speed_ * dt;
    if (stopping_distance > 0) step = std::min(step, rem - stopping_distance);

    Vec3 start = feet();
    Vec3 pos = start;
    // One step may pass several corners: with 5 m to go and the next corner 3 m off, 2 m carry
    // over to the following leg. Corners at zero distance are passed without a division.
    while (step > 0 && next_ < corners_.size()) {
        Vec3 d = corners_[next_] - pos;
        float len = glm::length(d);
        if (len <= step) {
            pos = corners_[next_];
            step -= len;
            ++next_;
        } else {
            pos += d * (step / len);
            step = 0;
        }
    }
    if (next_ >= corners_.size()) {  // on the destination exactly
        pos = corners_.back();
        arrived_ = true;
        current_speed_ = 0;
    }
    velocity_ = arrived_ ? Vec3(0) : (pos - start) / dt;
    Vec3 travel = pos - start;
    if (update_position) transform().set_position(pos + vec3::up * base_offset);
    if (update_rotation) {
        Vec3 flat(travel.x, 0, travel.z);
        // With almost no sideways travel, as on a vertical move, the next corner gives the
        // direction to face.
        if (next_ < corners_.size() && glm::length(flat) < 1e-5f) {
            Vec3 ahead = corners_[next_] - pos;
            flat = Vec3(ahead.x, 0, ahead.z);
        }
        if (glm::length(flat) > 1e-5f)
            transform().set_rotation(rotate_towards(
                transform().rotation(), look_rotation(glm::normalize(flat)), angular_speed * dt));
    }
}

}  // namespace eng
