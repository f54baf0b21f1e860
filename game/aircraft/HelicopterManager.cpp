/*
 * Adds two-barrel shot visuals to the inherited flight and a crash in two stages. CrashLand hands
 * the helicopter to physics when its health is used up; the first contact after that sets landed_
 * and removes it a second later. The fall has no time limit, so a check every second catches one
 * that leaves the airspace instead.
 */
#include "game/aircraft/HelicopterManager.h"

#include "engine/physics/rigidbody.h"
#include "game/aircraft/Airspace.h"
#include "game/hud/Minimap.h"
#include "game/services/Services.h"

namespace game {

void HelicopterManager::start() {
    BeginFlight();
}

void HelicopterManager::ShotVisuals() {
    SpawnAtMuzzle(Bullet, Bullet_Pos1, true);
    SpawnAtMuzzle(Muzzle_Effect, Bullet_Pos1, false);
    SpawnAtMuzzle(Muzzle_Effect, Bullet_Pos2, false);
    SpawnAtMuzzle(Bullet, Bullet_Pos2, true);
}

void HelicopterManager::ApplyDamage(int DamageValue) {
    if (crashed_) return;
    HelicopterHealth -= float(DamageValue);
    if (HelicopterHealth <= 0) CrashLand();
}

void HelicopterManager::CrashLand() {
    if (crashed_) return;
    BeginCrash();
    auto* rb = get_component<eng::Rigidbody>();
    if (!rb) rb = game_object().add_component<eng::Rigidbody>();
    // Moves the balance point 3 units along the body's z axis, so the spin turns about a point
    // away from the origin.
    rb->center_of_mass = {0, 0, 3};
    rb->add_force({-10, 0, 0}, eng::ForceMode::Impulse);
    rb->add_torque({0.2f, 6.8f, 2}, eng::ForceMode::Impulse);
    LeaveWave();
    if (auto* marker = get_component<MinimapMarker>()) marker->isActive = false;
    // One that falls past the level's floor without touching anything still goes.
    invoke_repeating("CrashFall", 1.0f, 1.0f, [this] {
        if (OutsideAirspace(transform().position())) eng::destroy(&game_object());
    });
}

void HelicopterManager::on_collision_enter(const eng::Collision&) {
    // A flying helicopter ignores what bumps into it; only the crash ends on contact.
    if (!crashed_ || landed_) return;
    // The wreck stays for a second and may touch again; this keeps the effect and sound to the
    // first contact.
    landed_ = true;
    AttachCrashEffect();
    services::PlayExplosionSound(transform().position());
    eng::destroy(&game_object(), 1.0f);
}

}  // namespace game
