#pragma once
#include "engine/core/object.h"
#include "game/player/PlayerStates.h"

namespace game {

// The player controller. For now only the entry points the level flow calls; movement, actions
// and animation follow.
class TPS_Controls : public eng::Component {
public:
    static inline eng::Ref<TPS_Controls> myScript;

    PlayerStates PlayerState = PlayerStates::Idle;
    eng::Ref<eng::GameObject> _tCurrentPos;  // target of the automatic run
    bool mb_CanAutoMove = false;

    void awake() override { myScript = this; }

    void GotoNextWave();
    void HitCall_IN(int HitValue);
    void DeadCall_In();
};

}  // namespace game
