#include "game/level/GameManager.h"

#include <array>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/hud/PlayAreaManager.h"
#include "game/hud/Tween_LC.h"
#include "game/level/LevelDetailsManager.h"
#include "game/level/LevelManager.h"
#include "game/services/Services.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace {
void set_master_volume(float v) {
    eng::Audio::set_master_volume(v);
}
}  // namespace

void GameManager::awake() {
    myScript = this;
    set_active(mg_Envi, true);
}

void GameManager::start() {
    services::StartLevelMusic();
    Count_Grenade = StaticVariables::_iGrenedeCount();
    Count_FireBottle = StaticVariables::_iFireBottleCount();
    UpdateConsumables();
    int level = Progress::CurrentLevel();
    services::InGameStartAnalytics(level);
    services::RunPage(services::Page::InGame, level, 0);
}

void GameManager::update() {
    // A kill without any shot (a grenade, a barrel) would divide by zero; keep the last value.
    if (TotalKills != 0 && ShootedBulletCount != 0)
        Accuracy = float(TotalKills) / float(ShootedBulletCount) * 100.0f;
}

void GameManager::UpdateConsumables() {
    if (Text_Grenade) Text_Grenade->text = std::to_string(StaticVariables::_iGrenedeCount());
    if (Text_FireBottle)
        Text_FireBottle->text = std::to_string(StaticVariables::_iFireBottleCount());
}

void GameManager::LevelWin_Call(float Delay) {
    services::StopPlayerBulletSound();
    CurrentGameState = GameStates::At_LC;
    // A win by the enemy waves is reported to the ad runner like the HUD's win: the action
    // now (an interstitial may follow), the page when the screen is up.
    const int level = Progress::CurrentLevel();
    services::RunAction(services::Action::Lvl_Win, level, Progress::Coins());
    invoke("LevelWin", Delay, [this, level] {
        services::PlaySoundAfterStopAll(services::Sound::LevelComplete);
        set_active(LevelComplete_Obj, true);
        if (auto hud = PlayAreaManager::myScript.ref()) hud->Controls_Off();
        eng::Log::dev("Game State At Level Win");
        LevelCompleteBookkeeping();
        services::RunPage(services::Page::LCPage, level, Progress::Coins());
    });
}

std::string GameManager::StarRecordKey(int level) {
    return Progress::StarKey(level, eng::Scenes::active_name());
}

std::string GameManager::ShownStars(int level) {
    const std::string own =
        Progress::StarRecord(Progress::StarKey(level, SceneNames::AbandonedCity));
    const std::string other = Progress::StarRecord(Progress::StarKey(level, ""));
    std::array<bool, 3> earned{};
    for (size_t i = 0; i < earned.size(); ++i) earned[i] = i < other.size() && other[i] == '1';
    if (own.empty() && other.empty()) return "";
    return Progress::MergeStars(own, earned);
}

int GameManager::PlayedLevel() {
    return LevelManager::myScript ? LevelManager::myScript->SelectedLevel
                                  : Progress::CurrentLevel();
}

std::string GameManager::RecordStars(int L) {
    // The first star comes with the win.
    const std::string out = Progress::EarnStars(
        StarRecordKey(L), {true, HeadShotCount / 2 >= TotalKills, Accuracy >= 25.0f});
    temp.assign(out.begin(), out.end());
    return out;
}

void GameManager::LevelCompleteBookkeeping() {
    const int L = PlayedLevel();
    // One outcome's records land together: a kill part-way must not keep medals without cash.
    eng::Prefs::Batch batch;
    eng::Vec2 r{0, 0};
    auto details = LevelDetailsManager::myScript.ref();
    if (details && L >= 1 && L <= int(details->LevelReward.size())) {
        r = details->LevelReward[size_t(L - 1)];
    } else {
        eng::Log::error(eng::str("level ", L, " has no reward pair; paying none"));
    }

    Progress::RecordWin(L);
    // The game manager's own record is read by nothing; without this a level won by its enemy
    // waves would never open the next one in level selection.
    Progress::OpenLevelAfter(L);
    MedalsPaid = eng::saturating_int(std::trunc(r.x));
    CashPaid = eng::saturating_int(std::trunc(double(r.y) + 100.0 * HeadShotCount));
    PushMedalPrefs(MedalsPaid);
    PushCashPrefs(CashPaid);

    // The screen lights all three stars whatever the record keeps.
    const std::string out = RecordStars(L);
    invoke("OnStar1", 1.0f, [this] {
        if (auto* screen = LevelCompleteScreen()) screen->OnStar1();
    });
    invoke("OnStar2", 1.5f, [this] {
        if (auto* screen = LevelCompleteScreen()) screen->OnStar2();
    });
    invoke("OnStar3", 2.0f, [this] {
        if (auto* screen = LevelCompleteScreen()) screen->OnStar3();
    });
    if (eng::Scenes::active_name() == SceneNames::AbandonedCity) eng::Log::dev("Temp : " + out);
}

Tween_LC* GameManager::LevelCompleteScreen() const {
    return LevelComplete_Obj ? LevelComplete_Obj->get_component<Tween_LC>() : nullptr;
}

void GameManager::LevelFail_Call() {
    if (CurrentGameState == GameStates::At_LC) return;  // a won level stays won
    services::PlaySoundAfterStopAll(services::Sound::LevelFail);
    CurrentGameState = GameStates::At_LF;
    set_active(LevelFail_Obj, true);
    if (auto hud = PlayAreaManager::myScript.ref()) hud->Controls_Off();
    eng::Log::dev("Game State At LevelFail");
}

void GameManager::PushMedalPrefs(int MedalsToAdd) {
    Progress::AddMedals(MedalsToAdd);
}

void GameManager::PushCashPrefs(int CashToAdd) {
    Progress::AddCash(CashToAdd);
}

void GameManager::BtnPause_Call() {
    set_active(Pause_Obj, true);
    set_master_volume(0.0f);
    eng::Time::set_time_scale(0.0f);
}

void GameManager::BtnPause_CallOut() {
    set_active(Pause_Obj, false);
    set_master_volume(float(StaticVariables::_iSoundStatus()));
    eng::Time::set_time_scale(1.0f);
}

// Each button names where the loading page goes next; left alone, the loading page would load
// whatever the menu asked for last, so home and next would replay the level.
void GameManager::BtnRetry_Call() {
    LeaveThroughLoading(eng::Scenes::active_name());
}

void GameManager::BtnHome_Call() {
    StaticVariables::mb_ShowLevelsel = false;
    LeaveThroughLoading(SceneNames::Menu);
}

void GameManager::BtnNext_Call() {
    StaticVariables::mb_ShowLevelsel = true;
    LeaveThroughLoading(SceneNames::Menu);
}

void GameManager::LeaveThroughLoading(const std::string& scene) {
    eng::Time::set_time_scale(1.0f);
    set_master_volume(float(StaticVariables::_iSoundStatus()));
    StaticVariables::LoadThroughLoading(scene);
}

}  // namespace game
