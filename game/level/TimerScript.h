#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace game {

// The level timer on the HUD: counts the level time down, turns red in the last 5 seconds and
// opens the revive offer when the time is up.
class TimerScript : public eng::Component {
public:
    static inline eng::Registered<TimerScript> myScript;

    float TimerTimeInSec = 0;
    int min = 0;
    int sec = 0;
    eng::Ref<eng::Text> Text_Time;
    eng::Ref<eng::Text> Text_LF;
    bool Is_RunTimer = true;

    void awake() override { myScript = this; }
    void update() override;

    void ResetTimerFromVideo();
    void Call_LFFromTimer();

    // "mm:ss" of a time left, rounded up to a whole second.
    static std::string FormatTime(float seconds, int* min_out = nullptr, int* sec_out = nullptr);
};

}  // namespace game
