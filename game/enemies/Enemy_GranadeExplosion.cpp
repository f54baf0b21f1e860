/*
 * Sets off one thrown projectile at its current position, then reads the owning soldier's weapon
 * flags to choose the burst effect and to mark that weapon ready for another throw.
 */
#include "game/enemies/Enemy_GranadeExplosion.h"

#include "game/enemies/EnemyStatus.h"
#include "game/enemies/Enemy_GranedeManager.h"
#include "game/weapons/Blast.h"
#include "game/weapons/ExplosionEffects.h"

namespace game {

void Enemy_GranadeExplosion::start() {
    // References already bound by the thrower are kept; the parent search is only a fallback for
    // empty ones.
    if (!EnemyG_Script) EnemyG_Script = get_component_in_parent<Enemy_GranedeManager>();
    if (!EnemyStatus_Script) EnemyStatus_Script = get_component_in_parent<EnemyStatus>();
}

void Enemy_GranadeExplosion::Explosion_Call() {
    const eng::Vec3 at = transform().position();
    Blast b;
    b.centre = at;
    b.radius = GrenadeExp_Radius;
    b.force = GrenadeExp_Effect;
    b.lift = GrenadeExp_Lift;
    b.checks = {BlastCheck::RigidBody, BlastCheck::Player, BlastCheck::Barrel,
                BlastCheck::LandMine};
    const BlastReport r = Explode(b);
    // A negative distance means there is no value to store, so the previous one stays.
    if (r.DistanceFromPlayer >= 0) DistanceFromPlayer = r.DistanceFromPlayer;

    auto* status = EnemyStatus_Script.get();
    if (status && status->With_Grenade) {
        SpawnBlastEffect(GrenadeExpParticle, at, 5.0f);
        if (EnemyG_Script) EnemyG_Script->Is_GrenadeReady = true;
    } else if (status && status->With_PetrolBomb) {
        SpawnBlastEffect(PetrolBombExpPartice, at, 8.0f);
        if (EnemyG_Script) EnemyG_Script->Is_PetrolBombReady = true;
    }
    HideProjectileModel(game_object());
    // The short delay keeps the object alive after its model is hidden.
    eng::destroy(&game_object(), 0.2f);
}

}  // namespace game
