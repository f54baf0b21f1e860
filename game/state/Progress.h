#pragma once
#include <array>
#include <string>

namespace game {

// The player's progress as the preference store keeps it, and the rules that change it. Every
// read passes its default and goes to the store; callers that must land several changes whole
// wrap them in one `eng::Prefs::Batch`.
//
// Players' stores hold two records of open levels, and both are kept:
// - the open levels ("UnlockedLevelsA", from 1): level selection lets the player start 1..this;
//   winning or skipping the highest open level opens the next, never past the last level;
// - the game manager's record ("UnlockedLevels", from 0): one past the highest level won by its
//   enemy waves. Nothing in the game reads it back; it is kept for the stores that hold it.
// Coins ("TotalCoinsA"), medals ("TotalBadgeB") and cash ("TotalCashA") stop at the ends of int
// instead of wrapping round. A star record ("StarCount" + number) holds three characters, "1" for
// each star earned; a missing record is three unearned stars, and an earned star stays earned.
class Progress {
public:
    static inline const std::string CoinsKey = "TotalCoinsA";
    static inline const std::string CurrentLevelKey = "SelectedLevelA";
    static inline const std::string OpenLevelsKey = "UnlockedLevelsA";
    static inline const std::string WonLevelsKey = "UnlockedLevels";
    static inline const std::string MedalsKey = "TotalBadgeB";
    static inline const std::string CashKey = "TotalCashA";
    static inline const std::string StarKeyStem = "StarCount";

    static int Coins();
    static void SetCoins(int coins);
    // Adds `coins` (a negative amount takes them away), saturating; returns the new balance.
    static int AddCoins(long long coins);
    // Takes `price` when the coins cover it; false, and nothing taken, when they do not.
    static bool Spend(int price);

    static int CurrentLevel();
    static void SetCurrentLevel(int level);

    static int OpenLevels();
    static void SetOpenLevels(int levels);
    // A won (or skipped) level L opens the next one when L is the highest open level and not the
    // last (`StaticVariables::mi_TotalLevels`).
    static void OpenLevelAfter(int L);

    static int WonLevelsRecord();
    // Level L won by its enemy waves: the record becomes L + 1 unless it is already past L.
    static void RecordWin(int L);

    static int Medals();
    static void AddMedals(long long medals);
    static int Cash();
    static void AddCash(long long cash);

    // The star record of `level` played in `scene`: the squad-battle scene keeps its levels under
    // their own numbers, every other scene under the number + 25.
    static std::string StarKey(int level, const std::string& scene);
    // The stored record as written, "" when there is none.
    static std::string StarRecord(const std::string& key);
    // The record `record` with the stars of `earned` added, three characters long.
    static std::string MergeStars(const std::string& record, const std::array<bool, 3>& earned);
    // Adds the stars of `earned` to the record under `key`, writes it and returns it.
    static std::string EarnStars(const std::string& key, const std::array<bool, 3>& earned);
};

}  // namespace game
