/*
 * Holds key strings for the preference store and no values; code that uses a key does its own
 * reading and writing.
 */
#pragma once
#include <array>
#include <string>

#include "game/state/Progress.h"

namespace game {

// Key names of the second table. The game uses the medkit stock and the four level-complete
// records (kept by `Progress`); the other keys are declared for completeness.
class MyGamePrefs {
public:
    // This and the next two are references to the strings in Progress, so both classes address the
    // same entries and a key renamed there changes here too.
    static inline const std::string& UnlockedLevels = Progress::WonLevelsKey;
    static inline const std::string& TotalBadge = Progress::MedalsKey;
    static inline const std::string& TotalCash = Progress::CashKey;
    static inline const std::string TotalMedKit = "TotalMedKitC";
    // A separate string with the same text as Progress::CurrentLevelKey, so both name one store
    // entry; changing only one of them would split it.
    static inline const std::string SelectedLevel = "SelectedLevelA";
    // Progress::StarKey builds the same names at run time; number n sits in slot n - 1.
    static const std::array<std::string, 50> StarCount;  // "StarCount1" ... "StarCount50"

    static inline const std::string SelectedGun = "SelectedGunA";
    static inline const std::string SelectedGunType = "SelectedGunTypeA";
    // Not the entry behind StaticVariables::_iGrenedeCount, which uses "GrenedeCount".
    static inline const std::string TotalGrenades = "TotalGrenadesA";
    static inline const std::string TotalFireBottles = "TotalFireBottlesA";
    static inline const std::string HelpInLevel = "HelpInLevelA";
    static inline const std::string EnergyTime = "EnergyTimeA";
    static inline const std::string PlayerEnergy = "PlayerEnergyA";
    static inline const std::string PreviousBonus = "PreviousBonusA";
    static inline const std::string BonusTaken = "BonusTakenA";
    static const std::array<std::string, 10> UnlckGuns_Sniper;    // "UnlckGuns_Sniper1" ...
    static const std::array<std::string, 10> UnlckGuns_Assaults;  // "UnlckGuns_Assaults1" ...
    static inline const std::string Is_Rated = "Is_RatedA";
    static inline const std::string Is_Shared = "Is_SharedB";
    static inline const std::string Is_RewardShared = "Is_RewardSharedC";
    static inline const std::string Is_NeedHelp = "Is_NeedHelpS";
    static inline const std::string LastDayTime = "LastDayTimeA";
    static inline const std::string IntroNeed = "IntroNeedA";
};

}  // namespace game
