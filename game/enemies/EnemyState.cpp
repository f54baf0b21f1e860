/*
 * Converts enemy states to and from their text names through one table, so both directions agree.
 */
#include "game/enemies/EnemyState.h"

#include <cstring>

namespace game {

namespace {
// Indexed by the enum's value: entries must keep its order, and a missing one would leave a null
// pointer for strcmp.
constexpr const char* kNames[kEnemyStateCount] = {
    "IdleWalk",         "Alert",          "Run",         "RunandFire",
    "StandandFire",     "Idle",           "Crouch",      "CrouchFire",
    "StandReload",      "CrouchReload",   "Hurt",        "NormalDeath",
    "HeadshotDeath",    "CrouchHeadshot", "RunReload",   "FiretoRun",
    "StandReloadforFR", "StandFireforFR", "G_Run",       "G_StndFire",
    "G_Throw",          "CrouchHit",      "CrouchDeath",
};
}  // namespace

const char* EnemyStateName(EnemyState s) {
    int i = int(s);
    return (i >= 0 && i < kEnemyStateCount) ? kNames[i] : "";
}

// Matching is exact, including case; out keeps its old value on failure.
bool ParseEnemyState(const char* name, EnemyState& out) {
    if (!name) return false;
    for (int i = 0; i < kEnemyStateCount; ++i)
        if (std::strcmp(kNames[i], name) == 0) {
            out = EnemyState(i);
            return true;
        }
    return false;
}

}  // namespace game
