#pragma once
// The one entry through which anything the player can hurt takes damage and tells its health.
// Each kind keeps its own health field as storage and implements this over it (ShotTargets.h);
// what a hit deals comes from the damage table (DamageTable.h).
#include <algorithm>

#include "engine/core/object.h"

namespace game {

// What is struck; a shot looks up the target of the kind its tag names.
enum class TargetKind {
    Soldier,
    SquadSoldier,
    Tank,
    GunTruck,
    Bomber,
    Drone,
    Helicopter,
    Barrel,
    LandMine
};

// Where a target is struck.
enum class HitPart {
    Whole,  // the target as one piece (aircraft, props)
    Hull,   // the collider that carries the vehicle itself
    Mount,  // a vehicle part below it (a turret), or the hull found from itself upwards
    Head,
    Torso,
    Limb,
};

// The bullet that strikes.
enum class WeaponKind { Rifle, Sniper };

struct Hit {
    float amount = 0;
    HitPart part = HitPart::Whole;
    bool shot = false;  // the squad's tactical behaviour counts it as a shot at the soldier
};

class Damageable : public eng::Component {
public:
    virtual TargetKind Kind() const = 0;
    // The health in the kind's own field.
    virtual float Health() const = 0;
    // The most health it has had; a kind with a maximum of its own reports that instead.
    virtual float FullHealth() const {
        top_ = std::max(top_, Health());
        return top_;
    }
    // Applies `hit`; false when the target takes no more hits (a wreck, a dead squad soldier).
    virtual bool TakeDamage(const Hit& hit) = 0;
    // The part a hit lands on, given the part its collider's tag names.
    virtual HitPart PartStruck(HitPart tagged) const { return tagged; }

    bool Alive() const { return Health() > 0; }
    // The fraction of its own maximum, 0..1: what every health bar shows.
    float HealthFraction() const {
        const float full = FullHealth();
        return full > 0 ? std::clamp(Health() / full, 0.0f, 1.0f) : 0.0f;
    }

protected:
    // Kinds without a maximum of their own remember their health before each hit.
    void NoteHealth() const { top_ = std::max(top_, Health()); }

private:
    mutable float top_ = 0;
};

// The last-hit bar shows `target`'s share of its own maximum.
void ShowHealthBar(const Damageable& target);
// The last-hit bar empty and its background hidden: nothing is aimed at.
void ClearHealthBar();

}  // namespace game
