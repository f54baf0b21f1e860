/*
 * Gives the game its stored settings and the run-only fields that steer scene changes. Coin and
 * level accessors pass through to Progress, while the others go to Prefs with their own defaults.
 * For a level start, SetSceneToLoadForCurrentLevel turns the current level into a scene name in
 * _sSceneToLoad, and LoadThroughLoading writes the same field before it opens the loading page.
 * ResetRunOnly restores the run-only fields and leaves the store alone.
 */
#include "game/state/StaticVariables.h"

#include <algorithm>

#include "engine/core/scenes.h"
#include "engine/prefs/prefs.h"

namespace game {

using eng::Prefs;

int StaticVariables::mi_TotalCoins() {
    return Progress::Coins();
}
void StaticVariables::set_mi_TotalCoins(int v) {
    Progress::SetCoins(v);
}
int StaticVariables::mi_CurrentLevel() {
    return Progress::CurrentLevel();
}
void StaticVariables::set_mi_CurrentLevel(int v) {
    Progress::SetCurrentLevel(v);
}
int StaticVariables::mi_UnlockedLevels() {
    return Progress::OpenLevels();
}
void StaticVariables::set_mi_UnlockedLevels(int v) {
    Progress::SetOpenLevels(v);
}
int StaticVariables::mi_SelectedGun() {
    // A damaged store must not leave the soldier unarmed or index past the gun list.
    const int gun = Prefs::get_int(_sSelectedGun, 1);
    // Only the returned value is corrected; a stored 0 or 21 reads as gun 1 but stays in the store
    // until the setter replaces it.
    return gun >= 1 && gun <= 20 ? gun : 1;
}
void StaticVariables::set_mi_SelectedGun(int v) {
    Prefs::set_int(_sSelectedGun, v);
}
std::string StaticVariables::strUnlockedDinos() {
    // One character per gun, '1' for unlocked; the default opens gun 1 alone.
    return Prefs::get_string("strUnlockedSDinos", "10000000000000000000");
}
void StaticVariables::set_strUnlockedDinos(const std::string& v) {
    Prefs::set_string("strUnlockedSDinos", v);
}
int StaticVariables::_iGrenedeCount() {
    return Prefs::get_int("GrenedeCount", 2);
}
void StaticVariables::set_iGrenedeCount(int v) {
    Prefs::set_int("GrenedeCount", v);
}
int StaticVariables::_iFireBottleCount() {
    return Prefs::get_int("FireBottle", 1);
}
void StaticVariables::set_iFireBottleCount(int v) {
    Prefs::set_int("FireBottle", v);
}
int StaticVariables::_iSoundStatus() {
    return Prefs::get_int(str_SoundStatus, 1);
}
void StaticVariables::set_iSoundStatus(int v) {
    Prefs::set_int(str_SoundStatus, v);
}
float StaticVariables::_fSensVal() {
    return Prefs::get_float("SensVal", 3.0f);
}
void StaticVariables::set_fSensVal(float v) {
    Prefs::set_float("SensVal", v);
}
int StaticVariables::_iHelpDone() {
    return Prefs::get_int(_SHelpDone, 0);
}
void StaticVariables::set_iHelpDone(int v) {
    Prefs::set_int(_SHelpDone, v);
}

std::string StaticVariables::SceneForLevel(int level) {
    auto has = [level](const std::vector<int>& l) {
        return std::find(l.begin(), l.end(), level) != l.end();
    };
    // The lists are tried in a fixed order, so a level that stood in two of them would play in the
    // first match. Level 4 is only in the military list and gives "2_Military_Envi".
    if (has(_iMudEnviLevels)) return SceneNames::MudEnvi;
    if (has(_iMilitaryLevels)) return SceneNames::MilitaryEnvi;
    if (has(_iCityLevels)) return SceneNames::CityEnvi;
    return {};
}

const std::vector<int>* StaticVariables::LevelsOfScene(const std::string& scene) {
    // The pointer leads to the live run-only list, not a copy, so callers see later changes to it,
    // including those by ResetRunOnly.
    if (scene == SceneNames::MudEnvi) return &_iMudEnviLevels;
    if (scene == SceneNames::MilitaryEnvi) return &_iMilitaryLevels;
    if (scene == SceneNames::CityEnvi) return &_iCityLevels;
    return nullptr;
}

void StaticVariables::LoadThroughLoading(const std::string& scene) {
    // The target has to be set before the load is requested, because the loading page takes its
    // destination from this field.
    _sSceneToLoad = scene;
    eng::Scenes::load(SceneNames::Loading);
}

void StaticVariables::UnlockLevelAfter(int L) {
    Progress::OpenLevelAfter(L);
}

void StaticVariables::SetSceneToLoadForCurrentLevel() {
    std::string s = SceneForLevel(mi_CurrentLevel());
    // Level 16 is in no default list, so the scene chosen earlier stays in place.
    if (!s.empty()) _sSceneToLoad = s;
}

bool StaticVariables::IsGunUnlocked(int gun) {
    std::string flags = strUnlockedDinos();
    // The range tests come first, so gun 0, a negative number or a number past the end of a
    // shortened string gives false and never reaches the index.
    return gun >= 1 && size_t(gun) <= flags.size() && flags[size_t(gun - 1)] == '1';
}

void StaticVariables::ResetRunOnly() {
    _sSceneToLoad = SceneNames::Menu;
    mb_ShowLevelsel = false;
    // Progress::OpenLevelAfter uses this as its upper limit, so a changed value would carry over
    // into the next run's unlocking.
    mi_TotalLevels = 15;
    strUnlockedGunRef = "11111111111111111111";
    // The lists are taken afresh from kLevelScenes, which drops edits made to them during the run.
    _iMudEnviLevels = LevelsPlayedIn(SceneNames::MudEnvi);
    _iMilitaryLevels = LevelsPlayedIn(SceneNames::MilitaryEnvi);
    _iCityLevels = LevelsPlayedIn(SceneNames::CityEnvi);
}

}  // namespace game
