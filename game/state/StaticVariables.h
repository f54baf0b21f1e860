#pragma once
#include <string>
#include <vector>

#include "game/state/LevelScenes.h"
#include "game/state/Progress.h"
#include "game/state/SceneNames.h"

namespace game {

// The live record in the preference store, plus the run-only fields that carry requests from one
// scene to the next. Every read goes to the store with its default; there is no cache. Coins and
// levels are the progress record's (`Progress`); these accessors read and write the same keys.
class StaticVariables {
public:
    // Keys held in fields
    static inline const std::string& _sTotalCoins = Progress::CoinsKey;
    static inline const std::string& _sSelectedLevel = Progress::CurrentLevelKey;
    static inline const std::string& _sUnlockedLevels = Progress::OpenLevelsKey;
    static inline const std::string _sSelectedGun = "SelectedSharkA";
    static inline const std::string _SHelpDone = "HelpDone";
    static inline const std::string str_SoundStatus = "SC_Sound";

    // Persistent properties
    static int mi_TotalCoins();
    static void set_mi_TotalCoins(int v);
    static int mi_CurrentLevel();
    static void set_mi_CurrentLevel(int v);
    static int mi_UnlockedLevels();
    static void set_mi_UnlockedLevels(int v);
    static int mi_SelectedGun();
    static void set_mi_SelectedGun(int v);
    static std::string strUnlockedDinos();
    static void set_strUnlockedDinos(const std::string& v);
    static int _iGrenedeCount();
    static void set_iGrenedeCount(int v);
    static int _iFireBottleCount();
    static void set_iFireBottleCount(int v);
    static int _iSoundStatus();
    static void set_iSoundStatus(int v);
    static float _fSensVal();
    static void set_fSensVal(float v);
    static int _iHelpDone();
    static void set_iHelpDone(int v);

    // Run-only fields (not stored)
    static inline std::string _sSceneToLoad = SceneNames::Menu;
    static inline bool mb_ShowLevelsel = false;
    static inline int mi_TotalLevels = 15;
    static inline std::string strUnlockedGunRef = "11111111111111111111";
    static inline std::vector<int> _iMudEnviLevels = LevelsPlayedIn(SceneNames::MudEnvi);
    static inline std::vector<int> _iMilitaryLevels = LevelsPlayedIn(SceneNames::MilitaryEnvi);
    static inline std::vector<int> _iCityLevels = LevelsPlayedIn(SceneNames::CityEnvi);

    // The scene of a level by the environment lists (mud, military, city); empty when none has it.
    static std::string SceneForLevel(int level);
    // The environment list of a level scene; null for any other scene.
    static const std::vector<int>* LevelsOfScene(const std::string& scene);
    // Sets _sSceneToLoad from the current level; a level in no list leaves it unchanged.
    static void SetSceneToLoadForCurrentLevel();
    // Leaves the active scene through the loading page, which then loads `scene`.
    static void LoadThroughLoading(const std::string& scene);
    // A won (or skipped) level L opens the next one in level selection when L is the highest
    // open level and not the last.
    static void UnlockLevelAfter(int L);
    // Whether gun n (1..20) is unlocked in strUnlockedDinos.
    static bool IsGunUnlocked(int gun);

    // Puts the run-only fields back to their start values (each engine run and test starts fresh).
    static void ResetRunOnly();
};

}  // namespace game
