#pragma once
#include <string>

#include "engine/core/object.h"

namespace game {

// The level timer on the HUD: counts the level time down, turns red in the last 5 seconds and
// opens the revive offer when the time is up.
class TimerScript : public eng::Component {
public:
    static inline eng::Ref<TimerScript> myScript;

    float TimerTimeInSec = 0;
    int min = 0;
    int sec = 0;
    eng::Ref<eng::GameObject> Text_Time;
    eng::Ref<eng::GameObject> Text_LF;
    bool Is_RunTimer = true;
    std::string TimeLabel;             // what Text_Time shows
    eng::Color TimeColor{1, 1, 1, 1};  // colour of Text_Time
    std::string FailReason;            // what Text_LF shows

    void awake() override { myScript = this; }
    void update() override;

    void ResetTimerFromVideo();
    void Call_LFFromTimer();

    // "mm:ss" of a time left, rounded up to a whole second.
    static std::string FormatTime(float seconds, int* min_out = nullptr, int* sec_out = nullptr);
};

}  // namespace game
