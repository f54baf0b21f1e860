#include "game/weapons/DamageTable.h"

#include <array>

namespace game {

namespace {

struct Row {
    TargetKind target;
    HitPart part;
    ShotDamage rifle;
    ShotDamage sniper;
};

constexpr ShotDamage drawn(float a, float b) {
    return {{a, b}, true};
}
constexpr ShotDamage fixed(float a) {
    return {{a, a}, false};
}

// A tank's hull is hit twice by one bullet that strikes the collider carrying it (once for the
// collider, once for the tank found from it upwards): the two rows add up.
constexpr std::array kRows{
    Row{TargetKind::Tank, HitPart::Hull, drawn(5, 10), drawn(20, 30)},
    Row{TargetKind::Tank, HitPart::Mount, drawn(5, 10), drawn(50, 80)},
    Row{TargetKind::GunTruck, HitPart::Hull, drawn(20, 30), drawn(20, 30)},
    Row{TargetKind::GunTruck, HitPart::Mount, drawn(20, 30), drawn(20, 30)},
    Row{TargetKind::Bomber, HitPart::Whole, drawn(10, 20), drawn(50, 80)},
    Row{TargetKind::Drone, HitPart::Whole, drawn(20, 30), drawn(50, 80)},
    Row{TargetKind::Helicopter, HitPart::Whole, drawn(20, 30), drawn(50, 80)},
    Row{TargetKind::Soldier, HitPart::Head, drawn(90, 100), drawn(100, 100)},
    Row{TargetKind::Soldier, HitPart::Torso, drawn(30, 50), drawn(80, 90)},
    Row{TargetKind::Soldier, HitPart::Limb, drawn(20, 30), drawn(80, 90)},
    Row{TargetKind::SquadSoldier, HitPart::Head, fixed(100), fixed(100)},
    Row{TargetKind::SquadSoldier, HitPart::Torso, fixed(20), fixed(100)},
};

}  // namespace

ShotDamage DamageFor(TargetKind target, HitPart part, WeaponKind weapon) {
    for (const Row& r : kRows)
        if (r.target == target && r.part == part)
            return weapon == WeaponKind::Sniper ? r.sniper : r.rifle;
    return fixed(0);
}

}  // namespace game
