#pragma once
// What the player's bullets deal, by the kind of target, the part struck and the kind of bullet.
// Every damage number of a shot lives here.
#include "game/weapons/DamagePair.h"
#include "game/weapons/Damageable.h"

namespace game {

struct ShotDamage {
    DamagePair pair;
    bool drawn = true;  // false: `pair.first` every time, with no draw
    // The amount of one hit; a drawn entry takes one draw from the shared random stream.
    float Roll() const { return drawn ? pair.Draw() : pair.first; }
};

// The entry for a bullet of `weapon` striking `part` of a `target`; none (0, undrawn) where a
// bullet does no damage (barrels and mines go off instead).
ShotDamage DamageFor(TargetKind target, HitPart part, WeaponKind weapon);

}  // namespace game
