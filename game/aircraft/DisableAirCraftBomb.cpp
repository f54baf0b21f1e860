/*
 * Ends a bomb by its first contact or, failing that, by a timer that removes it without a blast.
 * The contact handler places the visible explosion at the touched point, while Explode centres the
 * damage on the bomb's own position and hands it to the shared blast routine through
 * AircraftBombBlast. exploded_ lets this happen once.
 */
#include "game/aircraft/DisableAirCraftBomb.h"

#include <cmath>

#include "game/services/Services.h"
#include "game/weapons/Blast.h"

namespace game {

namespace {

// A bomb that never meets anything (dropped off the map) does not fall for ever.
constexpr float kBombLifetime = 30.0f;

eng::Quat bomb_up_along(const eng::Vec3& normal) {
    const float len = glm::length(normal);
    return len > 1e-6f ? glm::rotation(eng::vec3::up, normal / len) : eng::kIdentity;
}

}  // namespace

BombBlastResult AircraftBombBlast(const eng::Vec3& centre, float radius, float force, float lift) {
    Blast b;
    b.centre = centre;
    b.radius = radius;
    b.force = force;
    b.lift = lift;
    b.checks = {BlastCheck::Player, BlastCheck::Enemy, BlastCheck::Barrel, BlastCheck::LandMine,
                BlastCheck::RigidBody};
    b.enemy = {30, 50};
    const BlastReport r = Explode(b);
    return BombBlastResult{r.colliders, r.DistanceFromPlayer, r.PlayerDamage};
}

void DisableAirCraftBomb::start() {
    invoke("BombLifetime", kBombLifetime, [this] { eng::destroy(&game_object()); });
}

void DisableAirCraftBomb::on_collision_enter(const eng::Collision& c) {
    if (exploded_) return;
    if (ExplosionPrefab) eng::instantiate(ExplosionPrefab, c.point, bomb_up_along(c.normal));
    Explode();
}

void DisableAirCraftBomb::Explode() {
    if (exploded_) return;
    exploded_ = true;
    // The rest of the method still uses this object, so it relies on destruction being deferred.
    eng::destroy(&game_object());
    game_object().tag = "None";
    services::PlayExplosionSound(transform().position());
    const BombBlastResult r =
        AircraftBombBlast(transform().position(), BombExp_Radius, BombExp_Effect, Bomb_ExpLift);
    // -1 means no player was caught; the last distance is then kept.
    if (r.DistanceFromPlayer >= 0) DistanceFromPlayer = r.DistanceFromPlayer;
}

}  // namespace game
