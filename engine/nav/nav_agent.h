#pragma once
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

// Moves its object over the current navigation mesh towards a destination, every frame in
// update, turning it towards the direction of travel. The path is computed at once by
// set_destination (there is no pending state), so remaining_distance() is the length of the
// path left from the first frame on; it is exactly 0 once the agent has arrived. A destination
// that cannot be reached at all (no mesh, off the mesh) is refused: set_destination returns
// false and remaining_distance() is infinite until a new destination is accepted. Agents do not
// steer around each other. Disabling the component drops its path.
class NavAgent : public Component {
public:
    float speed = 3.5f;            // m/s
    float angular_speed = 120.0f;  // degrees per second
    float acceleration = 8.0f;     // m/s²
    float stopping_distance = 0.0f;
    bool auto_braking = true;  // slow down to stop on the destination
    // Size of the agent; clearance from walls comes from the bake's agent_radius, these only
    // widen the search when the agent is placed on the mesh.
    float radius = 0.5f;
    float height = 2.0f;
    float base_offset = 0.0f;  // the transform sits this far above the mesh
    bool update_position = true;
    bool update_rotation = true;

    bool set_destination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    float remaining_distance() const;
    bool has_path() const { return has_path_; }
    bool path_pending() const { return false; }
    NavPathStatus path_status() const { return status_; }
    const std::vector<Vec3>& path_corners() const { return corners_; }
    Vec3 steering_target() const;
    bool is_stopped() const { return stopped_; }
    void set_is_stopped(bool s);
    void stop() { set_is_stopped(true); }
    void resume() { set_is_stopped(false); }
    void reset_path();
    // Moves the agent to the mesh point nearest pos, dropping its path.
    bool warp(const Vec3& pos);
    bool is_on_nav_mesh() const;
    Vec3 velocity() const { return velocity_; }
    Vec3 desired_velocity() const;

    void update() override;
    void on_disable() override;

private:
    void advance(float dt);
    Vec3 feet() const;
    std::vector<Vec3> corners_;
    size_t next_ = 0;  // corner the agent is heading for
    Vec3 destination_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    float current_speed_ = 0;
    bool has_path_ = false;
    bool arrived_ = false;
    bool refused_ = false;
    bool stopped_ = false;
    NavPathStatus status_ = NavPathStatus::Invalid;
    // The last accepted query: asking again from the same spot for the same point on the same
    // mesh gives the same path, so it is not searched again (a soldier told to hold where it
    // stands, over and over).
    struct LastQuery {
        uint64_t mesh = 0;
        Vec3 from{0, 0, 0}, to{0, 0, 0};
        std::vector<Vec3> corners;
        NavPathStatus status = NavPathStatus::Invalid;
    } last_;
};

}  // namespace eng
