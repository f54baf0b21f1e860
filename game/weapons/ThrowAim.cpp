#include "game/weapons/ThrowAim.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/physics/physics.h"
#include "game/services/Sound_Manager.h"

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

void PlayExplosionSound(const eng::Vec3& at) {
    if (auto* sm = Sound_Manager::_instance.get(); sm && sm->Sound_Explosion)
        eng::Audio::play_clip_at_point(sm->Sound_Explosion->clip, at, 1.0f);
}

}  // namespace game
