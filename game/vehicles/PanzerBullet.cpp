#include "game/vehicles/PanzerBullet.h"

#include "engine/physics/physics.h"
#include "game/services/Services.h"
#include "game/vehicles/ShellStrike.h"

namespace game {

void PanzerBullet::Strike(eng::Collider&) {
    // One burst per shell: it already reaches everything around the first contact.
    if (burst_) return;
    burst_ = true;
    const eng::Vec3 at = transform().position();
    for (eng::Collider* c : eng::Physics::overlap_sphere(at, Exp_Radius)) {
        eng::GameObject& obj = c->game_object();
        shell::SetOffExplosive(obj);
        // A second player collider is passed over, and the handling carries on to the sound and
        // the removal, so the shell never lingers.
        if (shell::IsPlayerCollider(*c) && !_isCol) {
            _isCol = true;
            DistanceFromPlayer = glm::length(c->closest_point(at) - at);
            shell::SpawnEffect(Explosion_Part, at, 1.0f);
            shell::HurtPlayer(kPlayerDamage);
        }
    }
    if (!_isCol) shell::SpawnEffect(Impact_Part, at, 2.0f);
    services::PlayExplosionSound(at);
    Disable_Bullet();
}

}  // namespace game
