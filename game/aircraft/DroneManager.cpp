/*
 * Supplies what is particular to the drone in the shared hover flight: its parts, its rolling
 * approach, its muzzle effects and its break-up. start() finds the parts and hands over to
 * BeginFlight, whose cadences call back into ApproachTilt and ShotVisuals. Damage that uses up the
 * health leads to CrashLand, which stops those cadences before physics takes over.
 */
#include "game/aircraft/DroneManager.h"

#include "engine/core/mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/hud/Minimap.h"

namespace game {

namespace {

// A part thrown off in the crash: a collider of its drawn size (parts fly without one, so
// shots reach the drone itself), a body of its own, a spin and a push.
void drone_throw_part(const eng::Ref<eng::GameObject>& part, const eng::Vec3& torque,
                      const eng::Vec3& impulse) {
    if (!part) return;
    if (!part->get_component<eng::Collider>()) {
        auto* box = part->add_component<eng::BoxCollider>();
        if (auto* mesh = part->get_component<eng::MeshRenderer>()) {
            eng::Vec3 s = mesh->size;
            // Shapes other than a box are sized by their x as the width, so a sphere of x 0.4 gets
            // a 0.4 cube and a shape of x 0.4, y 2 gets 0.4 by 2 by 0.4. The minimum below keeps
            // flat parts from getting a box with no thickness.
            if (mesh->shape != eng::Shape::Box)
                s = {s.x, mesh->shape == eng::Shape::Sphere ? s.x : s.y, s.x};
            box->size = glm::max(s, eng::Vec3{0.05f, 0.05f, 0.05f});
        } else {
            box->size = {0.2f, 0.2f, 0.2f};
        }
    }
    auto* rb = part->add_component<eng::Rigidbody>();
    rb->mass = 0.3f;
    rb->add_torque(torque, eng::ForceMode::Impulse);
    rb->add_force(impulse, eng::ForceMode::Impulse);
}

}  // namespace

void DroneManager::start() {
    // Half the width of the random sideways shift given to each shot's ray; it replaces any value
    // set before the start.
    Player_Offset = 0.02f;
    eng::Transform& t = transform();
    auto child = [&t](int i) -> eng::GameObject* {
        // A model with fewer children yields null here, and the crash then skips that part.
        return i < t.child_count() ? &t.child(i)->game_object() : nullptr;
    };
    DroneBody = child(1);
    DroneTail = child(2);
    Dronewings = child(10);
    BeginFlight();
}

// Seven bands of progress roll the drone to and fro. The right and left amounts each add up to 60,
// so it ends close to level, and past 0.7 it no longer rolls. One step at amount 20 turns it by 20
// x 0.025 = 0.5.
void DroneManager::ApproachTilt(float t) {
    if (t <= 0.1f)
        DroneTiltRight(10, kFlyStep);
    else if (t <= 0.2f)
        DroneTiltLeft(20, kFlyStep);
    else if (t <= 0.3f)
        DroneTiltRight(20, kFlyStep);
    else if (t <= 0.4f)
        DroneTiltLeft(20, kFlyStep);
    else if (t <= 0.5f)
        DroneTiltRight(20, kFlyStep);
    else if (t <= 0.6f)
        DroneTiltLeft(20, kFlyStep);
    else if (t <= 0.7f)
        DroneTiltRight(10, kFlyStep);
}

void DroneManager::ShotVisuals() {
    SpawnAtMuzzle(Muzzle_Effect, Bullet_Pos1, false);
    SpawnAtMuzzle(Muzzle_Effect, Bullet_Pos2, false);
    // Both guns flash, but the bullet leaves from the second muzzle and keeps its template's own
    // turn.
    SpawnAtMuzzle(Bullet, Bullet_Pos2, true);
}

void DroneManager::ApplyDamage(int DamageValue) {
    if (crashed_) return;
    DroneHealth -= float(DamageValue);
    if (DroneHealth <= 0) CrashLand();
}

void DroneManager::CrashLand() {
    if (crashed_) return;
    // Comes first because a flight step still running would overwrite the position of the falling
    // body.
    BeginCrash();
    if (!get_component<eng::Rigidbody>()) game_object().add_component<eng::Rigidbody>();
    drone_throw_part(DroneTail, {1.8f, 0.8f, 0}, {0, 0, 5});
    drone_throw_part(DroneBody, {0.8f, 0.8f, 0}, {0, 0, 8});
    drone_throw_part(Dronewings, {0.8f, 0.8f, 0}, {0, 0, 5});
    eng::destroy(&game_object(), 3.0f);
    // Done now rather than when the object goes 3 seconds later, so the wave does not wait for the
    // wreck.
    LeaveWave();
    if (auto* marker = get_component<MinimapMarker>()) eng::destroy(marker);
}

}  // namespace game
