/*
 * Switches on the selected level's object, switches the others off, and hands the level's time
 * limit to the timer and its start position to the player. It works at scene start from three
 * lists indexed by level - 1, and a level they do not cover leaves the scene's objects untouched.
 */
#include "game/level/LevelManager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/state/StaticVariables.h"

namespace game {

bool LevelManager::HasLevel(int level) const {
    auto gm = GameManager::myScript.ref();
    // A level has to fit all three lists: with 10 objects, 10 positions and 8 times, level 9 is
    // refused. start() relies on this when it indexes them and uses the game manager without a
    // further check.
    if (!gm || level < 1 || level > int(LevelObjs.size()) || level > int(LevelPositions.size()) ||
        level > int(gm->LevelTime.size()))
        return false;
    return LevelObjs[size_t(level - 1)] && LevelPositions[size_t(level - 1)];
}

// Runs at scene start, after every component of the scene has been created.
void LevelManager::start() {
    if (!Is_Test) SelectedLevel = StaticVariables::mi_CurrentLevel();
    eng::Log::dev(eng::str("---- My Level :::: ", SelectedLevel));
    if (!HasLevel(SelectedLevel)) {
        eng::Log::error(eng::str("level ", SelectedLevel, " is not part of scene ",
                                 game_object().scene().name(), "; nothing is switched on"));
        // Without a time limit the timer would end the level at once.
        if (auto timer = TimerScript::myScript.ref()) timer->Is_RunTimer = false;
        return;
    }
    size_t idx = size_t(SelectedLevel - 1);
    auto gm = GameManager::myScript.ref();
    if (auto timer = TimerScript::myScript.ref()) timer->TimerTimeInSec = gm->LevelTime[idx];
    CurrentLevelPos = LevelPositions[idx];
    for (size_t i = 0; i < LevelObjs.size(); ++i) {
        auto& obj = LevelObjs[i];
        if (!obj) continue;
        if (i == idx) {
            obj->set_active(true);
            gm->scr_LevelInfo = obj->get_component<LevelInfo>();
        } else {
            obj->set_active(false);
        }
    }
    // Comes last because SetPlayerPosition reads CurrentLevelPos and returns without moving the
    // player while that is empty.
    if (auto pm = PlayerManager::myScript.ref()) pm->SetPlayerPosition();
}

}  // namespace game
