/*
 * Casts one ray along the main camera's forward axis and returns the point it meets; on false, out
 * keeps its old value.
 */
#include "game/weapons/ThrowAim.h"

#include "engine/core/camera.h"
#include "engine/physics/physics.h"

namespace game {

bool ThrowAimPoint(eng::Vec3& out) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return false;
    eng::Transform& ct = cam->transform();
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(ct.position(), ct.forward(), hit, 100.0f)) return false;
    out = hit.point;
    return true;
}

}  // namespace game
