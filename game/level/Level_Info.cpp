/*
 * Tracks the living enemies of the current wave in one working list. A death is expected to call
 * RemoveEnemy and then checkEnemies, which moves to the next wave once the list is empty and wins
 * the level when no wave is left.
 */
#include "game/level/Level_Info.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/level/GameManager.h"
#include "game/level/WaveEnemy.h"

namespace game {

void Level_Info::start() {
    if (CurrentWave >= 0 && CurrentWave < int(Total_Waves.size()))
        for (auto& e : Total_Waves[size_t(CurrentWave)].Enemies) Enemies_in_Wave.push_back(e);
}

void Level_Info::RemoveEnemy(const eng::GameObject* enemy) {
    std::erase_if(Enemies_in_Wave, [enemy](const eng::Ref<eng::GameObject>& r) {
        return r.raw_unchecked() == enemy;
    });
}

void Level_Info::checkEnemies() {
    // An enemy destroyed without taking itself off can no longer be fought.
    std::erase_if(Enemies_in_Wave, [](const eng::Ref<eng::GameObject>& r) { return !r; });
    if (!Enemies_in_Wave.empty()) return;
    eng::Log::dev("LevelInfo---NextWave");
    // Advanced first, because Check_WaveEnemies fills the list from this index; the alert flag is
    // cleared afterwards so that the new wave can be alerted in turn.
    ++CurrentWave;
    Check_WaveEnemies();
    Is_EnemiesAlert = false;
}

void Level_Info::Check_WaveEnemies() {
    eng::Log::dev(eng::str("Current Wave---", CurrentWave + 1));
    if (CurrentWave >= int(Total_Waves.size())) {
        auto gm = GameManager::myScript.ref();
        // LevelWin_Call sets At_LC immediately, so a further check on the empty list during the
        // two-second delay does not win again.
        if (gm && gm->CurrentGameState != GameStates::At_LC &&
            gm->CurrentGameState != GameStates::At_LF)
            gm->LevelWin_Call(2.0f);
        return;
    }
    if (CurrentWave < 0) return;
    for (auto& e : Total_Waves[size_t(CurrentWave)].Enemies) {
        Enemies_in_Wave.push_back(e);
        // The parent object is what gets activated, so enemies grouped under one parent appear
        // together.
        if (e)
            if (eng::Transform* p = e->transform().parent()) p->game_object().set_active(true);
    }
}

void Level_Info::MakingAlertEnemy() {
    if (Is_EnemiesAlert) return;
    Is_EnemiesAlert = true;
    for (auto& e : Enemies_in_Wave) {
        if (auto* enemy = e ? e->get_component<WaveEnemy>() : nullptr) enemy->AlertFromWave();
        eng::Log::dev("All Alerted");
    }
}

}  // namespace game
