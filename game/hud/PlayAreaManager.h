#pragma once
#include "engine/core/object.h"

namespace game {

// The play-area HUD. For now the counters and the state moves of the level end and the revive
// offer that the level flow relies on; the canvas, controls and pages follow.
class PlayAreaManager : public eng::Component {
public:
    static inline eng::Ref<PlayAreaManager> myScript;

    int _iTargetDoneCount = 0;
    int _iHeadShotCount = 0;
    bool _isHealthBased = false;

    void awake() override { myScript = this; }

    void UpdateTargetText();
    void Controls_Off();
    void Controls_On();
    void Call_LC();
    // Opens the revive offer; refused outside the in-game state.
    void Call_Revive();
    // Fails the level through the HUD page; accepted in the in-game and revive states.
    void Call_LF();
    void Call_ResumeGamePlay();

private:
    void Show_LF();
};

}  // namespace game
