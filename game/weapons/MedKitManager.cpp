/*
 * Spends stored medkits to bring the player's health back to 100. The count in the preferences
 * decides, and MedKitCount is a copy for the on-screen text, read again after each change made
 * here.
 */
#include "game/weapons/MedKitManager.h"

#include <string>

#include "engine/input/actions.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "game/level/PlayerManager.h"
#include "game/state/MyGamePrefs.h"

namespace game {

int MedKitManager::StoredCount() {
    return eng::Prefs::get_int(MyGamePrefs::TotalMedKit, 0);
}

void MedKitManager::start() {
    MedKitCount = StoredCount();
}

void MedKitManager::update() {
    if (eng::Actions::down("MedKit")) CheckMedKit();
    if (Text_MedKitCount) Text_MedKitCount->text = std::to_string(MedKitCount);
}

void MedKitManager::CheckMedKit() {
    // Read from storage, not from MedKitCount, so an outdated copy cannot allow or block a use.
    const int stored = StoredCount();
    if (stored <= 0) return;
    auto* pm = PlayerManager::myScript.get();
    // Full health (or no player) keeps the medkit; so does a player already dead.
    if (!pm || !(pm->PlayerHealth < 100) || !(pm->PlayerHealth > 0)) return;
    eng::Prefs::set_int(MyGamePrefs::TotalMedKit, stored - 1);
    MedKitCount = StoredCount();
    pm->PlayerHealth = 100;
}

void MedKitManager::AddMedKits(int n) {
    if (n <= 0) return;
    eng::Prefs::set_int(MyGamePrefs::TotalMedKit, StoredCount() + n);
    // The stored count grows even without a counter object; one that starts later reads it in
    // start().
    if (auto* counter = myScript.get()) counter->MedKitCount = StoredCount();
}

}  // namespace game
