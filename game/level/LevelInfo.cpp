/*
 * Plays a level as an ordered series of target waves. Waking counts the targets of all waves and
 * opens the current one; after that, progress comes from Check_LevelTargets, which takes one
 * target off the current wave per call. When the wave is empty it either opens the next wave and
 * moves the player on, or wins the level. _iWavenum is the cursor both steps share, so it has to
 * be moved before Set_Target runs.
 */
#include "game/level/LevelInfo.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/player/TPS_Controls.h"
#include "game/services/Services.h"
#include "game/state/DevelopmentKeys.h"
#include "game/state/StaticVariables.h"

namespace game {

void LevelInfo::awake() {
    _instance = this;
    mi_TotalEnemies = 0;
    for (auto& w : m_LevelData.m_Waves)
        if (w.mg_EnemyObj) mi_TotalEnemies += w.mg_EnemyObj->transform().child_count();
    if (auto hud = PlayAreaManager::myScript.ref()) hud->UpdateTargetText();
    Set_Target();
}

void LevelInfo::update() {
    // Development shortcut: one target done.
    if (DevelopmentKeys::On() && eng::Input::get_key_down(eng::Key::K)) Check_LevelTargets();
}

void LevelInfo::Set_Target() {
    auto& waves = m_LevelData.m_Waves;
    if (_iWavenum < 0 || _iWavenum >= int(waves.size())) return;
    if (_iWavenum > 0) {
        auto& prev = waves[size_t(_iWavenum - 1)].mg_WaveObj;
        if (prev) prev->set_active(false);
    }
    Waves& w = waves[size_t(_iWavenum)];
    if (w.mg_WaveObj) w.mg_WaveObj->set_active(true);
    // The list is appended to and its size becomes the wave's count, so opening the same wave
    // twice would double its targets.
    if (w.mg_EnemyObj)
        for (eng::Transform* c : w.mg_EnemyObj->transform().children())
            w.mlist_Enemies.push_back(&c->game_object());
    w.mi_TargetsinWaves = int(w.mlist_Enemies.size());
}

void LevelInfo::Check_LevelTargets() {
    auto& waves = m_LevelData.m_Waves;
    if (_iWavenum < 0 || _iWavenum >= int(waves.size())) return;
    Waves& w = waves[size_t(_iWavenum)];
    // After the last wave is cleared the cursor stays on it with a count of 0, so a surplus report
    // ends here and cannot win the level twice.
    if (w.mi_TargetsinWaves <= 0) return;
    --w.mi_TargetsinWaves;
    ++_iKilledCount;
    if (auto hud = PlayAreaManager::myScript.ref()) {
        hud->_iTargetDoneCount = _iKilledCount;
        hud->UpdateTargetText();
    }
    if (w.mi_TargetsinWaves > 0) return;

    if (_iWavenum == int(waves.size()) - 1) {
        auto gm = GameManager::myScript.ref();
        // A target that blows up after the level was lost (a grenade still in flight) must not
        // turn the failure into a paid win.
        if (gm && gm->CurrentGameState == GameStates::At_LF) return;
        eng::Log::dev("---- Level Tareget Done :::: LC");
        if (gm) {
            // Set at once, although the screen comes two seconds later: in this state the level
            // timer stands still and the player takes no damage.
            gm->CurrentGameState = GameStates::At_LC;
            // The target path pays its coins on its own screen; the stars are kept here, as the
            // game manager's win keeps them.
            gm->RecordStars(GameManager::PlayedLevel());
        }
        services::LogEvent(
            eng::str("Lvl_", StaticVariables::mi_CurrentLevel(), "_Reached_FinishPoint"));
        invoke("Call_LC", 2.0f, [] {
            if (auto hud = PlayAreaManager::myScript.ref()) hud->Call_LC();
        });
        return;
    }
    ++_iWavenum;
    Set_Target();
    eng::Log::dev(eng::str("---- Activate  Next Wave :::: ", _iWavenum));
    invoke("GotoNextWave", 1.0f, [] {
        if (auto pc = TPS_Controls::myScript.ref()) pc->GotoNextWave();
    });
    // GotoNextWave runs a second later, so the position stored here is already in place when it
    // does.
    auto& next = waves[size_t(_iWavenum)];
    if (next.mt_PlayerPos)
        if (auto pc = TPS_Controls::myScript.ref()) pc->_tCurrentPos = next.mt_PlayerPos;
}

}  // namespace game
