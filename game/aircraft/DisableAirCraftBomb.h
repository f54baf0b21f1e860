#pragma once
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace game {

// A bomber's bomb: explodes on its first contact, hurting the player by distance, damaging
// soldiers, setting off barrels and mines and throwing loose bodies.
class DisableAirCraftBomb : public eng::Component {
public:
    eng::Prefab ExplosionPrefab;
    float Disable_Delay = 0;
    float DistanceFromPlayer = 0;
    float BombExp_Radius = 8;
    float BombExp_Effect = 600;  // explosion force
    float Bomb_ExpLift = 2;

    void start() override;
    void on_collision_enter(const eng::Collision& c) override;
    // The blast at the bomb's position now (the contact's second half).
    void Explode();

    bool Exploded() const { return exploded_; }

private:
    bool exploded_ = false;
};

// What one bomb blast did.
struct BombBlastResult {
    int colliders = 0;
    float DistanceFromPlayer = -1;  // to the last player collider caught; -1: none
    int PlayerDamage = 0;           // dealt in total
};

// The bomb's blast: every collider within `radius` of `centre` — the player by distance
// ((radius - distance) x 10, whole part; a collider reaching in from beyond the radius deals
// nothing), soldiers 30 or 50, barrels and mines set off, bodies thrown with `force` and
// `lift`, through the shared blast routine (so barrels it sets off chain after it).
BombBlastResult AircraftBombBlast(const eng::Vec3& centre, float radius, float force, float lift);

}  // namespace game
