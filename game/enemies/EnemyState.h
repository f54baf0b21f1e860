#pragma once

namespace game {

// The whole behaviour of an enemy soldier is one of these; the animator plays the value.
enum class EnemyState {
    IdleWalk = 0,
    Alert = 1,
    Run = 2,
    RunandFire = 3,
    StandandFire = 4,
    Idle = 5,
    Crouch = 6,
    CrouchFire = 7,
    StandReload = 8,
    CrouchReload = 9,
    Hurt = 10,
    NormalDeath = 11,
    HeadshotDeath = 12,
    CrouchHeadshot = 13,
    RunReload = 14,
    FiretoRun = 15,
    StandReloadforFR = 16,
    StandFireforFR = 17,
    G_Run = 18,
    G_StndFire = 19,
    G_Throw = 20,
    CrouchHit = 21,
    CrouchDeath = 22,
};

// The other three state fields share the members and values.
using PrevState = EnemyState;
using NextState = EnemyState;
using TmpState = EnemyState;

inline constexpr int kEnemyStateCount = 23;

inline bool IsDeathState(EnemyState s) {
    return s == EnemyState::NormalDeath || s == EnemyState::HeadshotDeath ||
           s == EnemyState::CrouchHeadshot || s == EnemyState::CrouchDeath;
}

inline bool IsCrouchedState(EnemyState s) {
    return s == EnemyState::CrouchFire || s == EnemyState::CrouchReload ||
           s == EnemyState::CrouchHeadshot || s == EnemyState::CrouchHit ||
           s == EnemyState::CrouchDeath;
}

// A reload or a throw: a step that its routine ends in the state it belongs to.
inline bool IsEnemyStepState(EnemyState s) {
    return s == EnemyState::StandReload || s == EnemyState::CrouchReload ||
           s == EnemyState::StandReloadforFR || s == EnemyState::G_Throw;
}

// The state a reload, throw or crouched flinch belongs to; any other state is its own.
inline EnemyState SettledEnemyState(EnemyState s) {
    switch (s) {
        case EnemyState::StandReload:
            return EnemyState::StandandFire;
        case EnemyState::CrouchReload:
        case EnemyState::CrouchHit:
            return EnemyState::CrouchFire;
        case EnemyState::StandReloadforFR:
            return EnemyState::FiretoRun;
        case EnemyState::G_Throw:
            return EnemyState::G_StndFire;
        default:
            return s;
    }
}

// Name of a state as level files write it; "" for a value outside the enumeration.
const char* EnemyStateName(EnemyState s);
// Parses a state name; false when the name is unknown.
bool ParseEnemyState(const char* name, EnemyState& out);

}  // namespace game
