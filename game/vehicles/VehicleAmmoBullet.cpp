/*
 * Handles a struck collider: removes the shell, sets off an explosive and hurts a living player.
 */
#include "game/vehicles/VehicleAmmoBullet.h"

#include "engine/physics/collider.h"
#include "game/vehicles/ShellStrike.h"

namespace game {

void VehicleAmmoBullet::Strike(eng::Collider& other) {
    // Read before Disable_Bullet marks the shell spent, so a later contact shows no second burst.
    const bool first = !Spent();
    Disable_Bullet();
    if (first) shell::SpawnEffect(Impact_Part, transform().position(), 1.0f);
    shell::SetOffExplosive(other.game_object());
    if (shell::IsPlayerCollider(other) && shell::PlayerHealth() > 0)
        shell::HurtPlayer(kPlayerDamage);
}

}  // namespace game
