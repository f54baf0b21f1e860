/*
 * Measures the distance to the player each frame, and the first time it is within range sets a
 * latch and starts a repeating shot timer. Nothing here releases the latch, so the tank keeps
 * firing after the player moves away. Damage that brings health to zero stops the timer, gives
 * hull and turret over to physics and has the level check its targets.
 */
#include "game/vehicles/PanzerManager.h"

#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/level/LevelInfo.h"
#include "game/services/Services.h"
#include "game/vehicles/ShellStrike.h"

namespace game {

namespace {

// Shells and flashes hang under the muzzle point turned half a turn: the tank's shells fly
// along the muzzle's backward axis.
void attach_to_panzer_muzzle(eng::GameObject* obj, eng::Transform& muzzle) {
    if (!obj) return;
    obj->transform().set_parent(&muzzle, false);
    // The shell moves in the muzzle's local space towards z = -BulletRange, so it has to start at
    // local zero.
    obj->transform().set_local_position(eng::vec3::zero);
    obj->transform().set_local_rotation(eng::euler(0, 180, 0));
}

}  // namespace

void PanzerManager::awake() {
    myScript = this;
    Player = eng::find_with_tag("Player");
}

void PanzerManager::start() {
    if (!Player) Player = eng::find_with_tag("Player");
}

void PanzerManager::update() {
    if (!Player) return;
    DistanceTo = eng::distance(transform().position(), Player->transform().position());
    if (DistanceTo <= Fire_Range && !Is_Aim) {
        Is_Aim = true;
        PanzerAim();
    }
}

void PanzerManager::PanzerAim() {
    // A wreck still runs update, so a player first reaching it after its destruction sets the
    // latch; the health test keeps the timer from starting then.
    if (Is_Aim && Panzer_Health > 0)
        invoke_repeating("PanzerShoot", kFirstShotDelay, kShotPeriod, [this] { PanzerShoot(); });
}

void PanzerManager::PanzerShoot() {
    if (!shell::ShotAllowed()) return;
    if (Turret && Player) Turret->transform().look_at(shell::AimPoint(*Player));
    if (!Bullet_Pos) return;
    eng::Transform& muzzle = Bullet_Pos->transform();
    services::PlayEffect("vehicle_fire", muzzle.position(), 0.9f);
    if (Bullet) attach_to_panzer_muzzle(eng::instantiate(Bullet, muzzle.position()), muzzle);
    if (Muzzle_Effect)
        attach_to_panzer_muzzle(eng::instantiate(Muzzle_Effect, muzzle.position()), muzzle);
}

void PanzerManager::ApplyDamage(int DamageValue) {
    const bool wasAlive = Panzer_Health > 0;
    Panzer_Health -= float(DamageValue);
    // A wreck hit again (a blast reaching several of its parts) is not destroyed twice.
    if (wasAlive && Panzer_Health <= 0) BlastVehicle();
}

void PanzerManager::BlastVehicle() {
    shell::SpawnEffect(PanzerBlast_Particle, transform().position() + eng::Vec3{0, 0.5f, 0}, 0);
    // PanzerShoot does not look at health, so without this a wreck would go on firing.
    cancel_invoke();
    auto* rb = game_object().add_component<eng::Rigidbody>();
    rb->add_force(eng::vec3::up * 5.0f, eng::ForceMode::Impulse);
    rb->add_torque(eng::vec3::right * 2.5f, eng::ForceMode::Impulse);
    if (Turret) {
        auto* t = Turret->add_component<eng::Rigidbody>();
        t->add_force(eng::vec3::right * 2.0f, eng::ForceMode::Impulse);
    }
    shell::CharWreck(game_object());
    if (auto* info = LevelInfo::_instance.get()) info->Check_LevelTargets();
}

}  // namespace game
