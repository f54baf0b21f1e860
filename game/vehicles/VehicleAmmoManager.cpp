/*
 * Runs a gun truck from its placing to its wreck. update turns the tyres and, once the player is
 * within Fire_Range, starts a repeating VehicleShoot through VehicleAim; Is_Aim limits this to one
 * start. ApplyDamage lowers Vehicle_Health, and the hit that takes it to zero calls BlastVehicle,
 * which stops the timers, loosens gun mount and tyres, reports to LevelInfo and has the tyres
 * switched off later.
 */
#include "game/vehicles/VehicleAmmoManager.h"

#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/level/LevelInfo.h"
#include "game/vehicles/ShellStrike.h"

namespace game {

void VehicleAmmoManager::awake() {
    myScript = this;
    Player = eng::find_with_tag("Player");
    invoke_repeating("GotoNextPoint", 0.25f, 0.25f, [this] { GotoNextPoint(); });
}

void VehicleAmmoManager::start() {
    if (!Player) Player = eng::find_with_tag("Player");
}

void VehicleAmmoManager::update() {
    if (Is_TyreRot) {
        // Scaled by the frame time, so 360 per second adds 6 in a frame of 1/60 s and the pace
        // does not depend on the frame rate.
        const float step = TyreRotation_Speed * eng::Time::delta();
        for (auto& tyre : VehicleTyres)
            if (tyre) tyre->transform().rotate({step, 0, 0}, eng::Space::Self);
    }
    // Placed after the tyres, which therefore turn even without a player.
    if (!Player) return;
    DistanceTo = eng::distance(transform().position(), Player->transform().position());
    if (DistanceTo <= Fire_Range && !Is_Aim) {
        Is_Aim = true;
        VehicleAim();
    }
}

void VehicleAmmoManager::VehicleAim() {
    // A truck destroyed out of range can still get here from update; the health test keeps the
    // wreck from firing.
    if (Is_Aim && Vehicle_Health > 0)
        invoke_repeating("VehicleShoot", kFirstShotDelay, kShotPeriod, [this] { VehicleShoot(); });
}

void VehicleAmmoManager::VehicleShoot() {
    if (!shell::ShotAllowed()) return;
    if (Gun && Player) Gun->transform().look_at(shell::AimPoint(*Player));
    if (!Bullet_Pos) return;
    eng::Transform& muzzle = Bullet_Pos->transform();
    if (Bullet) {
        // The shell keeps the template's unturned orientation; only its place follows the muzzle.
        if (eng::GameObject* shell = eng::instantiate(Bullet, muzzle.position(), eng::kIdentity)) {
            shell->transform().set_parent(&muzzle, true);
            // ShellFlight moves the local position towards its end point, so the shell has to be a
            // child of the muzzle and start at its zero.
            shell->transform().set_local_position(eng::vec3::zero);
        }
    }
    if (Muzzle_Effect) {
        if (eng::GameObject* flash = eng::instantiate(Muzzle_Effect, muzzle.position())) {
            flash->transform().set_parent(&muzzle, false);
            flash->transform().set_local_position(eng::vec3::zero);
            // No half turn here, unlike the tank's flash, because this truck's shells fly along
            // the muzzle's forward axis.
            flash->transform().set_local_rotation(eng::kIdentity);
        }
    }
}

void VehicleAmmoManager::ApplyDamage(int DamageValue) {
    const bool wasAlive = Vehicle_Health > 0;
    Vehicle_Health -= float(DamageValue);
    // A wreck hit again (a blast reaching several of its parts) is not destroyed twice.
    if (wasAlive && Vehicle_Health <= 0) BlastVehicle();
}

void VehicleAmmoManager::BlastVehicle() {
    Is_TyreRot = false;
    // Has to come before the invoke below, or it would cancel Disable_Wheels as well.
    cancel_invoke();
    auto* rb = game_object().add_component<eng::Rigidbody>();
    rb->add_force(eng::vec3::up * 0.1f, eng::ForceMode::Impulse);
    rb->add_torque(eng::vec3::right * 0.1f, eng::ForceMode::Impulse);
    if (GunParent) GunParent->add_component<eng::Rigidbody>();
    shell::SpawnEffect(VehicleBlast_Particle, transform().position() + eng::Vec3{0, 0.8f, 0}, 0);
    for (auto& tyre : VehicleTyres)
        if (tyre) tyre->add_component<eng::Rigidbody>();
    invoke("Disable_Wheels", 2.0f, [this] { Disable_Wheels(); });
    shell::CharWreck(game_object());
    if (auto* info = LevelInfo::_instance.get()) info->Check_LevelTargets();
}

void VehicleAmmoManager::Disable_Wheels() {
    for (auto& tyre : VehicleTyres) eng::set_active(tyre, false);
}

}  // namespace game
