/*
 * Bursts a grenade where it is: it deals the blast, notes how far off the player was, shows the
 * burst, frees the thrower and removes the grenade.
 */
#include "game/weapons/GrenadeExposion.h"

#include "game/weapons/Blast.h"
#include "game/weapons/ExplosionEffects.h"
#include "game/weapons/GrenadeThrower.h"

namespace game {

void GrenadeExposion::Explosion_Call() {
    const eng::Vec3 at = transform().position();
    Blast b;
    b.centre = at;
    b.radius = GrenadeExp_Radius;
    b.force = GrenadeExp_Effect;
    b.lift = GrenadeExp_Lift;
    b.checks = {BlastCheck::RigidBody, BlastCheck::Enemy,   BlastCheck::Barrel,
                BlastCheck::LandMine,  BlastCheck::Player,  BlastCheck::SquadHitBox,
                BlastCheck::Panzer,    BlastCheck::GunTruck};
    b.enemy = {80, 100};
    b.squad = 50;
    b.squad_tag_contains = false;
    b.vehicle = {20, 30};
    const BlastReport r = Explode(b);
    // A negative distance is not stored, so the field keeps its earlier value.
    if (r.DistanceFromPlayer >= 0) DistanceFromPlayer = r.DistanceFromPlayer;
    SpawnBlastEffect(GrenadeExpParticle, at, 5.0f);
    // Skipped when no thrower is registered any more.
    if (auto t = GrenadeThrower::myScript.ref()) t->Is_GrenadeReady = true;
    HideProjectileModel(game_object());
    eng::destroy(&game_object(), 1.0f);
}

}  // namespace game
