/*
 * Takes a mine from contact to blast in two steps. Explosion_Call gets past SetOff once, kicks the
 * body up and schedules ExlosionActivate 0.5 s later. That hands one detonation to BlastChain,
 * where Explode does the harm and the mine is destroyed. Is_SetOff guards the first step,
 * exploded_ the second.
 */
#include "game/vehicles/LandMineManager.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/services/Services.h"
#include "game/state/DevelopmentKeys.h"
#include "game/weapons/Blast.h"
#include "game/weapons/ExplosionEffects.h"

namespace game {

void LandMineManager::update() {
    // The development key gives a stronger kick first and the normal set-off 1 s later, so the
    // blast comes about 1.5 s after the key.
    if (DevelopmentKeys::On() && !Is_SetOff && eng::Input::get_key_down(eng::Key::L)) {
        Kick(10, 10);
        invoke("Explosion_Call", 1.0f, [this] { Explosion_Call(); });
    }
}

void LandMineManager::on_collision_enter(const eng::Collision& c) {
    if (c.game_object && c.game_object->tag == "Player") Explosion_Call();
}

void LandMineManager::on_trigger_enter(eng::Collider& other) {
    if (other.game_object().tag == "Player") Explosion_Call();
}

// A mine goes off once: its tag stops matching at once, so neither a shot nor a blast reaches
// it again while it jumps.
bool LandMineManager::SetOff() {
    if (Is_SetOff) return false;
    Is_SetOff = true;
    game_object().tag = "None";
    // Colliders on child objects carry tags of their own, and those are what blasts and shells
    // test.
    for (auto* c : game_object().get_components_in_children<eng::Collider>(true))
        if (c->game_object().tag.find("LandMine_Exp") != std::string::npos)
            c->game_object().tag = "None";
    return true;
}

void LandMineManager::Kick(float impulse, float torque) {
    // A mine without a Rigidbody does not jump but still explodes.
    if (auto* rb = get_component<eng::Rigidbody>()) {
        rb->add_force(eng::vec3::up * impulse, eng::ForceMode::Impulse);
        rb->add_torque(eng::vec3::right * torque, eng::ForceMode::Impulse);
    }
}

void LandMineManager::Explosion_Call() {
    if (!SetOff()) return;
    Kick(5, 5);
    invoke("ExlosionActivate", 0.5f, [this] { ExlosionActivate(); });
}

void LandMineManager::ExlosionActivate() {
    if (exploded_) return;
    exploded_ = true;
    eng::Ref<LandMineManager> self = this;
    BlastChain::Run([self] {
        if (!self) return;
        // Read when the detonation runs, not when it was queued, so the blast starts where the
        // jump has carried the mine.
        const eng::Vec3 at = self->transform().position();
        Blast b;
        b.centre = at;
        b.radius = self->LandMineExp_Radius;
        b.force = self->LandMineExp_Effect;
        b.lift = self->LandMineExp_Lift;
        b.checks = {BlastCheck::RigidBody, BlastCheck::Player, BlastCheck::Enemy,
                    BlastCheck::Barrel, BlastCheck::LandMine};
        b.enemy = {30, 50};
        const BlastReport r = Explode(b);
        if (r.DistanceFromPlayer >= 0) self->DistanceFromPlayer = r.DistanceFromPlayer;
        eng::destroy(&self->game_object());
        SpawnBlastEffect(self->LandMineExpParticle, at, 5.0f);
        services::PlayExplosionSound(at);
    });
}

}  // namespace game
