/*
 * Reads and writes the progress entries straight through Prefs, keeping no copy in memory. Changes
 * such as adding coins or earning stars read the stored value, work out the new one and write it
 * back. The level rule also depends on StaticVariables::mi_TotalLevels, which is a run-only field.
 */
#include "game/state/Progress.h"

#include "engine/core/math.h"
#include "engine/prefs/prefs.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"

namespace game {

using eng::Prefs;

int Progress::Coins() {
    return Prefs::get_int(CoinsKey, 0);
}
void Progress::SetCoins(int coins) {
    Prefs::set_int(CoinsKey, coins);
}
int Progress::AddCoins(long long coins) {
    const int balance = eng::saturating_add(Coins(), coins);
    SetCoins(balance);
    return balance;
}
bool Progress::Spend(int price) {
    const int coins = Coins();
    // A price equal to the balance is accepted and leaves 0.
    if (coins < price) return false;
    SetCoins(coins - price);
    return true;
}

int Progress::CurrentLevel() {
    return Prefs::get_int(CurrentLevelKey, 1);
}
void Progress::SetCurrentLevel(int level) {
    Prefs::set_int(CurrentLevelKey, level);
}

int Progress::OpenLevels() {
    return Prefs::get_int(OpenLevelsKey, 1);
}
void Progress::SetOpenLevels(int levels) {
    Prefs::set_int(OpenLevelsKey, levels);
}
void Progress::OpenLevelAfter(int L) {
    const int open = OpenLevels();
    // With 5 levels open, winning level 5 opens level 6, while replaying level 3 changes nothing.
    // With all 15 open, winning level 15 leaves the record at 15.
    if (L == open && open < StaticVariables::mi_TotalLevels) SetOpenLevels(open + 1);
}

int Progress::WonLevelsRecord() {
    return Prefs::get_int(WonLevelsKey, 0);
}
void Progress::RecordWin(int L) {
    // A record of 4 means level 3 was won: winning 4 makes it 5, and replaying 2 leaves it at 4.
    if (L >= WonLevelsRecord()) Prefs::set_int(WonLevelsKey, L + 1);
}

int Progress::Medals() {
    return Prefs::get_int(MedalsKey, 0);
}
void Progress::AddMedals(long long medals) {
    Prefs::set_int(MedalsKey, eng::saturating_add(Medals(), medals));
}
int Progress::Cash() {
    return Prefs::get_int(CashKey, 0);
}
void Progress::AddCash(long long cash) {
    Prefs::set_int(CashKey, eng::saturating_add(Cash(), cash));
}

std::string Progress::StarKey(int level, const std::string& scene) {
    const bool own = scene == SceneNames::AbandonedCity;
    // The offset keeps equal level numbers apart: level 3 is "StarCount3" in the squad scene and
    // "StarCount28" elsewhere. Squad levels must stay at 25 or below, or the two ranges meet.
    return StarKeyStem + std::to_string(own ? level : level + 25);
}
std::string Progress::StarRecord(const std::string& key) {
    return Prefs::get_string(key, "");
}
std::string Progress::MergeStars(const std::string& record, const std::array<bool, 3>& earned) {
    std::string out(3, '0');
    // A short or empty record leaves the remaining places at '0', and characters past the third
    // are dropped.
    for (size_t i = 0; i < out.size() && i < record.size(); ++i) out[i] = record[i];
    // Places are only ever raised to '1': "100" with just the second star earned gives "110".
    for (size_t i = 0; i < out.size(); ++i)
        if (earned[i]) out[i] = '1';
    return out;
}
std::string Progress::EarnStars(const std::string& key, const std::array<bool, 3>& earned) {
    const std::string out = MergeStars(StarRecord(key), earned);
    Prefs::set_string(key, out);
    return out;
}

}  // namespace game
