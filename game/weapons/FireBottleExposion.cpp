/*
 * Bursts a fire bottle at its current position: it deals the blast, leaves the fire burning, frees
 * the thrower and removes the bottle.
 */
#include "game/weapons/FireBottleExposion.h"

#include "game/weapons/Blast.h"
#include "game/weapons/ExplosionEffects.h"
#include "game/weapons/FireBottleThrower.h"

namespace game {

void FireBottleExposion::Explosion_Call() {
    const eng::Vec3 at = transform().position();
    Blast b;
    b.centre = at;
    b.radius = FireBottleExp_Radius;
    b.force = FireBottleExp_Effect;
    b.lift = FireBottleExp_Lift;
    b.checks = {BlastCheck::RigidBody, BlastCheck::Enemy,    BlastCheck::Barrel,
                BlastCheck::Panzer,    BlastCheck::GunTruck, BlastCheck::SquadHitBox};
    b.enemy = {100, 100};
    b.squad = 50;
    b.squad_tag_contains = true;
    b.vehicle = {20, 30};
    Explode(b);
    SpawnBlastEffect(FireBottleExpParticle, at, 10.0f);
    // The thrower may be gone by now, so the flag is set only while one is registered.
    if (auto t = FireBottleThrower::myScript.ref()) t->Is_FireBottleReady = true;
    HideProjectileModel(game_object());
    eng::destroy(&game_object(), 1.0f);
}

}  // namespace game
