#pragma once
// One explosion's effect on what lies around it: the shared routine behind grenades, fire
// bottles, enemy grenades, barrels and mines, and the entry vehicle shells and bombs use too.
// A blast gathers every collider within its radius and applies the checks it lists to each of
// them, in the listed order; several checks may apply to one collider, and a body with several
// colliders inside the sphere is reached once per collider.
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/layers.h"
#include "game/weapons/DamagePair.h"

namespace game {

// What a blast may hurt; the list order is the order of the checks on each collider.
enum class BlastCheck {
    RigidBody,    // explosion force on the collider's body
    Enemy,        // tag contains "Enemy": the soldier's status takes `enemy`
    Barrel,       // tag contains "Barrel_Exp": that barrel explodes
    LandMine,     // tag contains "LandMine_Exp": that mine is set off
    Player,       // tag equals "Player": (radius - distance) x `player_per_unit`, whole part
    SquadHitBox,  // a squad soldier's hit box, while that soldier lives, takes `squad`
    Panzer,       // tag equals "Panzer": the tank takes `vehicle`
    GunTruck,     // tag equals "GunTruck_Ammo": the gun truck takes `vehicle`
};

struct Blast {
    eng::Vec3 centre{0, 0, 0};
    float radius = 0;
    float force = 0;  // explosion force on rigid bodies
    float lift = 0;   // upward modifier of that force
    std::vector<BlastCheck> checks;
    DamagePair enemy{80, 100};
    float squad = 50;
    bool squad_tag_contains = false;  // "HitBox" contained in the tag rather than equal to it
    bool squad_shot = false;          // counted as a shot by the tactical behaviour
    DamagePair vehicle{20, 30};
    float player_per_unit = 10;
    eng::LayerMask mask = eng::Layers::kAll;
};

struct BlastReport {
    int colliders = 0;              // colliders the sphere caught
    float DistanceFromPlayer = -1;  // to the last player collider's object caught; -1: none
    int PlayerDamage = 0;           // total dealt to the player
};

// Runs the blast now. Barrels and mines it sets off explode after it (see BlastChain).
BlastReport Explode(const Blast& blast);

// Damage to a player `distance` from a blast of `radius`: the whole part of the difference
// times `per_unit`. A player collider can reach into the sphere while its object lies outside;
// the difference is then negative, and that is no damage rather than healing.
int PlayerBlastDamage(float radius, float distance, float per_unit = 10);

// Chain reactions run one after another instead of inside each other: a detonation asked for
// while a blast is being resolved waits until that blast has visited all of its colliders. So
// a field of barrels goes off in one frame at a constant stack depth, and each object, which
// marks itself exploded before it is queued, goes off once.
class BlastChain {
public:
    static void Run(std::function<void()> detonation);
    static bool Resolving();

private:
    static inline eng::PerEngine<bool> resolving_{false};
    static inline eng::PerEngine<std::vector<std::function<void()>>> queue_;
};

}  // namespace game
