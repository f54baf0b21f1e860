/*
 * Counts the level time down while the game is in play, shows it as minutes and seconds, and asks
 * the HUD for a revive when it runs out. Extra time from the video resumes the count; otherwise
 * Call_LFFromTimer fails the level.
 */
#include "game/level/TimerScript.h"

#include <cmath>
#include <cstdio>

#include "engine/core/time.h"
#include "game/hud/HelpManager.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"

namespace game {

// Rounds up, so 89.2 seconds reads 01:30 and 00:00 does not appear while time is left.
std::string TimerScript::FormatTime(float seconds, int* min_out, int* sec_out) {
    // A frame that overshoots zero shows 00:00, not a negative count.
    int n = std::max(0, int(std::ceil(seconds)));
    int m = n / 60, s = n % 60;
    if (min_out) *min_out = m;
    if (sec_out) *sec_out = s;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
    return buf;
}

void TimerScript::update() {
    auto gm = GameManager::myScript.ref();
    if (gm && gm->CurrentGameState != GameStates::At_InGame) return;
    if (!Is_RunTimer) return;
    // The level-1 lessons are not played against the clock: time stands while a hint shows.
    auto help = HelpManager::myScript.ref();
    const bool lesson = help && help->CurrentStep() != 0;
    // The frame that crosses zero still draws 00:00; the revive is asked for from the next update
    // on.
    if (TimerTimeInSec > 0) {
        if (!lesson) TimerTimeInSec -= eng::Time::delta();
        std::string label = FormatTime(TimerTimeInSec, &min, &sec);
        if (Text_Time) {
            Text_Time->text = label;
            Text_Time->color =
                TimerTimeInSec < 5.0f ? eng::Color{1, 0, 0, 1} : eng::Color{1, 1, 1, 1};
        }
    } else if (auto hud = PlayAreaManager::myScript.ref(); hud && !lesson) {
        // Marks the revive as caused by time; PlayerDamage sets the same flag to true for lost
        // health.
        hud->_isHealthBased = false;
        hud->Call_Revive();
    }
}

void TimerScript::ResetTimerFromVideo() {
    TimerTimeInSec += 30.0f;
    Is_RunTimer = true;
}

void TimerScript::Call_LFFromTimer() {
    if (Text_LF) Text_LF->text = "Time Up!";
    if (auto gm = GameManager::myScript.ref()) gm->LevelFail_Call();
}

}  // namespace game
