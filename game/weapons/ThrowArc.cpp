/*
 * Computes a flat-ground throw and flies a projectile along it as a routine, one step a frame.
 * HoldProjectile comes first, then ReleaseProjectile, which takes the projectile out of the hand,
 * then LaunchProjectile, which starts FlyProjectile. That routine gets its speeds and duration
 * from ThrowArc::Compute and reports through the plan's callbacks.
 */
#include "game/weapons/ThrowArc.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/fx/trail.h"

namespace game {

ThrowArc ThrowArc::Compute(float distance, float firingAngle, float gravity) {
    ThrowArc a;
    a.DistNew = distance;
    const float theta = glm::radians(firingAngle);
    // v is the squared launch speed, from range = v * sin(2 * angle) / gravity. For 19.6 units at
    // 45 degrees and 9.8, v is 192.08, Vx and Vy are 9.8 and Time is 2.
    const float v = distance / (std::sin(2.0f * theta) / gravity);
    a.Vx = std::sqrt(v) * std::cos(theta);
    a.Vy = std::sqrt(v) * std::sin(theta);
    a.Time = a.Vx > 0 ? distance / a.Vx : 0.0f;
    // An angle without a flat-ground arc (0 or 90 degrees) bursts at once instead of never.
    if (!std::isfinite(a.Time) || !std::isfinite(a.Vx) || !std::isfinite(a.Vy))
        a = {distance, 0, 0, 0};
    return a;
}

eng::GameObject* HoldProjectile(const eng::Prefab& prefab, const eng::Ref<eng::GameObject>& pos,
                                const eng::Ref<eng::GameObject>& hand) {
    if (!prefab) return nullptr;
    const eng::Vec3 at =
        pos ? pos->transform().position() : (hand ? hand->transform().position() : eng::vec3::zero);
    eng::GameObject* p = eng::instantiate(prefab, at);
    if (!p) return nullptr;
    if (hand) {
        p->transform().set_parent(&hand->transform(), false);
        p->transform().set_local_position(eng::vec3::zero);
        p->transform().set_local_rotation(eng::Quat{1, 0, 0, 0});
    }
    return p;
}

void SetTrailTime(eng::GameObject& projectile, float seconds) {
    for (auto* t : projectile.get_components_in_children<eng::Trail>(true)) t->time = seconds;
}

void ReleaseProjectile(eng::GameObject& projectile) {
    projectile.transform().set_parent(nullptr, true);
    projectile.transform().set_rotation(eng::Quat{1, 0, 0, 0});
    SetTrailTime(projectile, 1.5f);
}

eng::Routine FlyProjectile(eng::Ref<eng::GameObject> projectile, FlightPlan plan) {
    co_await eng::next_frame();
    if (!projectile) co_return;
    eng::Transform& t = projectile->transform();
    const eng::Vec3 target = plan.target ? plan.target() : t.position();
    const float to_target = glm::length(target - t.position());
    // A target 50 units away with a range of 30 gives an arc of 30, so the flight ends short of
    // it.
    const ThrowArc arc =
        ThrowArc::Compute(std::min(to_target, plan.RangeValue), plan.firingAngle, plan.gravity);
    if (plan.on_arc) plan.on_arc(arc);
    // Facing the target, even up or down a slope, puts the end of the flat arc on the line to it.
    // The check avoids dividing by a zero length.
    if (to_target > 1e-4f) t.set_rotation(eng::look_rotation((target - t.position()) / to_target));

    float elapsed = 0;
    bool burst = false;
    while (!burst) {
        if (!projectile) co_return;
        const float dt = eng::Time::delta();
        // Uses elapsed from before this step, so the first step rises at the full Vy.
        projectile->transform().translate({0, (arc.Vy - plan.gravity * elapsed) * dt, arc.Vx * dt},
                                          eng::Space::Self);
        elapsed += dt;
        if (elapsed >= arc.Time) {
            burst = true;
            SetTrailTime(*projectile, 0);
            if (plan.on_burst) plan.on_burst();
        }
        co_await eng::next_frame();
    }
}

void LaunchProjectile(eng::GameObject& projectile, eng::Component& thrower, const char* name,
                      FlightPlan plan) {
    eng::Component* runner = &thrower;
    for (auto& c : projectile.components())
        if (!c->is_destroyed()) {
            runner = c.get();
            break;
        }
    runner->start_routine(name, FlyProjectile(&projectile, std::move(plan)));
}

}  // namespace game
