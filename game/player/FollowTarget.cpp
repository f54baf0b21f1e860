#include "game/player/FollowTarget.h"

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace game {

void FollowTarget::start() {
    if (autoTargetPlayer && !target) FindTargetPlayer();
}

void FollowTarget::FindTargetPlayer() {
    if (eng::GameObject* p = eng::find_with_tag("Player")) target = p;
}

void FollowTarget::fixed_update() {
    if (autoTargetPlayer && (!target || !target->active_in_hierarchy())) FindTargetPlayer();
    Follow(eng::Time::delta());
}

void FollowTarget::Follow(float deltaTime) {
    if (!target) return;
    // Only a target moved by physics is followed; a kinematic player is moved with the rig.
    auto* body = target->get_component<eng::Rigidbody>();
    if (!body || body->is_kinematic) return;
    eng::Vec3 pos = transform().position();
    transform().set_position(pos + (target->transform().position() - pos) *
                                       eng::clampf(moveSpeed * deltaTime, 0, 1));
}

}  // namespace game
