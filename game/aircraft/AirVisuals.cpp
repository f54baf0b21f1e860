/*
 * Moves and turns the visual parts of air units, scaling steps by frame time so the pace does not
 * depend on the frame rate. AirHeading works out its direction from the change in its own position
 * between late updates, eases yaw and bank towards it, and writes a world rotation, so the plane's
 * own turning does not show on the model.
 */
#include "game/aircraft/AirVisuals.h"

#include <cmath>

#include "engine/core/time.h"
#include "game/aircraft/AircraftTest.h"

namespace game {

void RotorSpin::update() {
    const float step = DegreesPerSecond * eng::Time::delta() * eng::kDeg2Rad;
    transform().set_local_rotation(transform().local_rotation() *
                                   glm::angleAxis(step, glm::normalize(Axis)));
}

void AirBullet::start() {
    eng::destroy(&game_object(), Life);
}

void AirBullet::update() {
    transform().translate(eng::vec3::forward * (Speed * eng::Time::delta()), eng::Space::Self);
}

void AirDamageSmoke::update() {
    if (!Smoke || !Health) return;
    const bool on = Health() < Below;
    if (Smoke->active_self() != on) Smoke->set_active(on);
}

void AirHeading::start() {
    last_ = transform().position();
    yaw_ = eng::to_euler(transform().rotation()).y;
}

void AirHeading::late_update() {
    if (!Plane || Plane->ShotDown()) return;
    const eng::Vec3 now = transform().position();
    const eng::Vec3 moved = now - last_;
    last_ = now;
    const float dt = eng::Time::delta();
    if (dt <= 0) return;
    // Eases without overshoot, as k stays below 1: at the default rate and a step of 0.1 seconds
    // it is about 0.33.
    const float k = 1 - std::exp(-TurnRate * dt);
    float turn = 0;
    // A jump back to the base is not a flight.
    const float speed = glm::length(eng::Vec2{moved.x, moved.z}) / dt;
    if (speed > 0.5f && speed < 400) {
        const float want = std::atan2(moved.x, moved.z) * eng::kRad2Deg;
        turn = eng::delta_angle(yaw_, want);
        yaw_ += turn * k;
    }
    // A 30 degree turn asks for a bank of -18; with no turn the model eases back to level.
    bank_ += (eng::clampf(-turn * 0.6f, -35, 35) - bank_) * k;
    transform().set_rotation(eng::euler(0, yaw_, bank_));
}

}  // namespace game
