/*
 * Turns a set-off barrel into one blast. Explosion_Call lets only the first call through, clears
 * the tags and hands Detonate to BlastChain, which runs it at once or after the blasts already
 * waiting. Detonate describes the blast, lets Explode apply it, then destroys the barrel and
 * leaves effect and sound in its place.
 */
#include "game/vehicles/BarrelManager.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "game/services/Services.h"
#include "game/state/DevelopmentKeys.h"
#include "game/weapons/Blast.h"
#include "game/weapons/ExplosionEffects.h"

namespace game {

void BarrelManager::update() {
    if (DevelopmentKeys::On() && eng::Input::get_key_down(eng::Key::T)) Explosion_Call();
}

void BarrelManager::Explosion_Call() {
    if (Is_Exploded) return;
    Is_Exploded = true;
    // Before anything else, so no blast of this chain can set it off again.
    game_object().tag = "None";
    for (auto* c : game_object().get_components_in_children<eng::Collider>(true))
        if (c->game_object().tag.find("Barrel_Exp") != std::string::npos)
            c->game_object().tag = "None";
    // The detonation may wait in the queue, so it holds a Ref that is tested before use.
    eng::Ref<BarrelManager> self = this;
    BlastChain::Run([self] {
        if (self) self->Detonate();
    });
}

void BarrelManager::Detonate() {
    const eng::Vec3 at = transform().position();
    Blast b;
    b.centre = at;
    b.radius = BarrelExp_Radius;
    b.force = BarrelExp_Effect;
    b.lift = BarrelExp_Lift;
    b.checks = {BlastCheck::Player,   BlastCheck::Enemy,     BlastCheck::Barrel,
                BlastCheck::LandMine, BlastCheck::RigidBody, BlastCheck::SquadHitBox};
    b.enemy = {30, 50};
    b.squad = 100;
    b.squad_tag_contains = true;
    b.squad_shot = false;
    const BlastReport r = Explode(b);
    // Without a distance of 0 or more in the report, the earlier value stays.
    if (r.DistanceFromPlayer >= 0) DistanceFromPlayer = r.DistanceFromPlayer;
    eng::destroy(&game_object());
    SpawnBlastEffect(BarrelExpParticle, at, 5.0f);
    services::PlayExplosionSound(at);
}

}  // namespace game
