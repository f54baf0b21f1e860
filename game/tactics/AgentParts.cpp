/*
 * Turns the agent towards a stored aim point, plays its shot sound and eases its model between
 * standing and crouched height. Callers only store a wish through AimAt or SetCrouch, and the
 * update methods carry it out step by step on later frames. While an aim point is set, the nav
 * agent's own turning is switched off so the two do not fight over the rotation.
 */
#include "game/tactics/AgentParts.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "game/services/Services.h"

namespace game::tactics {

void AimRotation::AimAt(eng::Vec3 point) {
    point_ = point;
    has_ = true;
}

void AimRotation::ClearAim() {
    has_ = false;
}

float AimRotation::AimError() const {
    // With no aim the error is the largest possible, so a caller waiting for a small angle holds
    // back.
    if (!has_) return 180;
    eng::Vec3 d = point_ - transform().position();
    d.y = 0;
    eng::Vec3 f = transform().forward();
    f.y = 0;
    if (glm::length(d) < 1e-3f || glm::length(f) < 1e-3f) return 0;
    return eng::angle_between(d, f);
}

void AimRotation::update() {
    auto* nav = get_component<eng::NavAgent>();
    if (nav) nav->update_rotation = !has_;
    if (!has_) return;
    eng::Vec3 d = point_ - transform().position();
    d.y = 0;
    if (glm::length(d) < 1e-3f) return;
    float want = std::atan2(d.x, d.z) * eng::kRad2Deg;
    float have = transform().euler_angles().y;
    // The remainder takes the short way round: want 170 and have -170 differ by 340, which becomes
    // -20.
    float diff = std::remainder(want - have, 360.0f);
    float step = TurnRate * eng::Time::delta();
    float turn = std::clamp(diff, -step, step);
    transform().set_rotation(eng::euler(0, have + turn, 0));
}

void AimRotation::on_disable() {
    // Update no longer runs once disabled, so the nav agent gets its turning back here.
    if (auto* nav = get_component<eng::NavAgent>()) nav->update_rotation = true;
}

void AgentSound::PlayShot(eng::Vec3 at) {
    if (!enabled()) return;
    services::PlayBulletSound(at, ShotVolume);
}

void AnimationDriver::Fired() {
    if (auto* a = get_component<eng::Animator>()) a->set_trigger("Fire");
}

eng::GameObject* AnimationDriver::Model() {
    if (!looked_) {
        model_ = game_object().find_child("Model");
        // Set even when nothing was found, so a missing model is not searched for again.
        looked_ = true;
    }
    return model_.get();
}

void AnimationDriver::update() {
    auto* nav = get_component<eng::NavAgent>();
    if (auto* a = get_component<eng::Animator>()) {
        a->set_float("Speed", nav ? glm::length(nav->velocity()) : 0.0f);
        a->set_bool("Crouch", crouch_);
    }
    eng::GameObject* model = Model();
    if (!model) return;
    eng::Vec3 s = model->transform().local_scale();
    float target = crouch_ ? CrouchScale : 1.0f;
    // The cap at 1 keeps a long frame from overshooting the target.
    float k = std::min(1.0f, PoseRate * eng::Time::delta());
    s.y += (target - s.y) * k;
    if (std::abs(s.y - target) < 0.01f) s.y = target;
    model->transform().set_local_scale(s);
}

}  // namespace game::tactics
