#include "game/hud/PlayAreaManager.h"

#include "game/level/GameManager.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"

namespace game {

namespace {
GameStates state() {
    auto gm = GameManager::myScript;
    return gm ? gm->CurrentGameState : GameStates::At_InGame;
}
void set_state(GameStates s) {
    if (auto gm = GameManager::myScript) gm->CurrentGameState = s;
}
}  // namespace

void PlayAreaManager::UpdateTargetText() {}
void PlayAreaManager::Controls_Off() {}
void PlayAreaManager::Controls_On() {}
void PlayAreaManager::Call_LC() {}

void PlayAreaManager::Call_Revive() {
    if (state() != GameStates::At_InGame) return;
    set_state(GameStates::At_Revive);
    if (auto t = TimerScript::myScript) t->Is_RunTimer = false;
}

void PlayAreaManager::Call_LF() {
    GameStates s = state();
    if (s != GameStates::At_InGame && s != GameStates::At_Revive) return;
    invoke("Show_LF", 0.25f, [this] { Show_LF(); });
}

void PlayAreaManager::Show_LF() {
    set_state(GameStates::At_LF);
    Controls_Off();
}

void PlayAreaManager::Call_ResumeGamePlay() {
    set_state(GameStates::At_InGame);
    if (_isHealthBased) {
        if (auto pm = PlayerManager::myScript) pm->ResetGameFromVideo();
    } else if (auto t = TimerScript::myScript) {
        t->ResetTimerFromVideo();
    }
}

}  // namespace game
