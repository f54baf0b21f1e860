/*
 * Checks the saved game state: the defaults read from an empty store, the keys that writes land
 * under, the scene picked for a level and the range check on the stored gun. The tests that touch
 * the store make their own harness first and then go through the StaticVariables accessors,
 * comparing with eng::Prefs where the key itself matters. The scene request is static, not stored,
 * so the scene test sets it by hand before each lookup.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/state/MyGamePrefs.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

using game::MyGamePrefs;
using game::StaticVariables;

TEST(StaticVariables, FreshStoreReadsDefaults) {
    eng::test::Harness h;
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), 0);
    EXPECT_EQ(StaticVariables::mi_CurrentLevel(), 1);
    EXPECT_EQ(StaticVariables::mi_UnlockedLevels(), 1);
    EXPECT_EQ(StaticVariables::mi_SelectedGun(), 1);
    EXPECT_EQ(StaticVariables::strUnlockedDinos(), "10000000000000000000");
    EXPECT_TRUE(StaticVariables::IsGunUnlocked(1));
    EXPECT_FALSE(StaticVariables::IsGunUnlocked(2));
    EXPECT_EQ(StaticVariables::_iGrenedeCount(), 2);
    EXPECT_EQ(StaticVariables::_iFireBottleCount(), 1);
    EXPECT_EQ(StaticVariables::_iSoundStatus(), 1);
    EXPECT_FLOAT_EQ(StaticVariables::_fSensVal(), 3.0f);
    EXPECT_EQ(StaticVariables::_iHelpDone(), 0);
}

TEST(StaticVariables, WritesGoStraightToTheStoreUnderTheirKeys) {
    eng::test::Harness h;
    StaticVariables::set_mi_TotalCoins(StaticVariables::mi_TotalCoins() + 250);
    StaticVariables::set_mi_SelectedGun(12);
    StaticVariables::set_fSensVal(4.5f);
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), 250);  // same frame, no cache
    // Reading the raw key with -1 as the fallback tells a missing key from a stored value, so a
    // renamed key fails here even if setter and getter still agree.
    EXPECT_EQ(eng::Prefs::get_int("TotalCoinsA", -1), 250);
    EXPECT_EQ(eng::Prefs::get_int("SelectedSharkA", -1), 12);
    EXPECT_FLOAT_EQ(eng::Prefs::get_float("SensVal", -1), 4.5f);
}

TEST(StaticVariables, SceneChoiceByEnvironmentLists) {
    eng::test::Harness h;
    StaticVariables::ResetRunOnly();
    struct Case {
        int level;
        std::string scene;
    };
    for (const Case& c :
         {Case{1, "1_Mud_Envi"}, Case{12, "1_Mud_Envi"}, Case{2, "2_Military_Envi"},
          Case{15, "2_Military_Envi"}, Case{3, "3_City_Envi"}, Case{14, "3_City_Envi"}}) {
        // Put back before each case, because neighbouring cases expect the same scene: without it,
        // level 12 would pass on the request left by level 1.
        StaticVariables::_sSceneToLoad = "0_Menu";
        StaticVariables::set_mi_CurrentLevel(c.level);
        StaticVariables::SetSceneToLoadForCurrentLevel();
        EXPECT_EQ(StaticVariables::_sSceneToLoad, c.scene) << "level " << c.level;
    }
    // A level in no list leaves the request as it was.
    StaticVariables::_sSceneToLoad = "0_Menu";
    StaticVariables::set_mi_CurrentLevel(16);
    StaticVariables::SetSceneToLoadForCurrentLevel();
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "0_Menu");
}

TEST(StaticVariables, EnvironmentListsSplitAllLevelsOnce) {
    // Sixteen slots let levels 1 to 15 index the array directly. A level in two lists would count
    // 2 and one in no list 0, and both fail the check for 1.
    int seen[16] = {};
    for (auto* l : {&StaticVariables::_iMudEnviLevels, &StaticVariables::_iMilitaryLevels,
                    &StaticVariables::_iCityLevels})
        for (int lv : *l) ++seen[lv];
    for (int lv = 1; lv <= 15; ++lv) EXPECT_EQ(seen[lv], 1) << lv;
}

TEST(MyGamePrefs, StarKeysAreNumberedFromOne) {
    EXPECT_EQ(MyGamePrefs::StarCount.front(), "StarCount1");
    EXPECT_EQ(MyGamePrefs::StarCount.back(), "StarCount50");
    // The index is one behind the number in the key, so index 9 holds the key ending in 10.
    EXPECT_EQ(MyGamePrefs::UnlckGuns_Sniper[9], "UnlckGuns_Sniper10");
    EXPECT_EQ(MyGamePrefs::UnlockedLevels, "UnlockedLevels");
    EXPECT_EQ(MyGamePrefs::TotalMedKit, "TotalMedKitC");
}

// A stored gun number outside the catalogue falls back to the first gun.
TEST(StaticVariables, AStoredGunOutsideOneToTwentyReadsAsGunOne) {
    eng::test::Harness h;
    // Pairs of stored value and expected reading, with both edges covered: 0 and 21 fall back to
    // 1, while 1 and 20 are kept.
    const std::pair<int, int> stored_read[] = {{0, 1}, {-4, 1},  {21, 1},  {1000, 1},
                                               {1, 1}, {10, 10}, {11, 11}, {20, 20}};
    for (auto [stored, read] : stored_read) {
        SCOPED_TRACE(stored);
        // Written past the setter, so it is the getter that has to handle the bad number.
        eng::Prefs::set_int("SelectedSharkA", stored);
        EXPECT_EQ(StaticVariables::mi_SelectedGun(), read);
    }
}
