/*
 * Pins down how progress is stored and how it grows: key names, defaults, saturating sums, level
 * unlocking, star strings and the split of levels among scenes. Most tests seed the preference
 * store, call Progress, then read back through Progress or the raw key. Reading the raw key
 * catches a renamed key that a round trip through Progress alone would hide. The store is shared
 * state, so tests that touch it build a harness first, and the table tests put their starting
 * value back before each call.
 */
#include "game/state/Progress.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/prefs.h"
#include "game/ads/CallbacksController.h"
#include "game/state/LevelScenes.h"
#include "game/state/MyGamePrefs.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

using game::Progress;
using game::StaticVariables;

// Players' stores hold these keys; a value written under one before reads the same now, and
// every write lands under the same key.
TEST(Progress, ReadsAndWritesTheKeysPlayersStoresHold) {
    eng::test::Harness h;
    // Written straight to the store under literal names, so the reads below fail if Progress looks
    // anywhere else.
    eng::Prefs::set_int("TotalCoinsA", 1234);
    eng::Prefs::set_int("SelectedLevelA", 7);
    eng::Prefs::set_int("UnlockedLevelsA", 9);
    // Differs from the key above only by the final A, yet it is a separate record: this one holds
    // the win record and the other the open levels. The values 9 and 4 differ so that a mix-up
    // shows.
    eng::Prefs::set_int("UnlockedLevels", 4);
    eng::Prefs::set_int("TotalBadgeB", 55);
    eng::Prefs::set_int("TotalCashA", 6600);
    eng::Prefs::set_string("StarCount28", "101");
    EXPECT_EQ(Progress::Coins(), 1234);
    EXPECT_EQ(Progress::CurrentLevel(), 7);
    EXPECT_EQ(Progress::OpenLevels(), 9);
    EXPECT_EQ(Progress::WonLevelsRecord(), 4);
    EXPECT_EQ(Progress::Medals(), 55);
    EXPECT_EQ(Progress::Cash(), 6600);
    EXPECT_EQ(Progress::StarRecord(Progress::StarKey(3, "2_Military_Envi")), "101");

    Progress::AddCoins(6);
    Progress::SetCurrentLevel(8);
    // Level 9 is the highest open one, so winning it opens 10. RecordWin also stores the won level
    // plus one, lifting the other key from 4 to 10.
    Progress::OpenLevelAfter(9);
    Progress::RecordWin(9);
    Progress::AddMedals(5);
    Progress::AddCash(400);
    // The fallback of -1 can't be mistaken for an expected value, so a key that was never written
    // fails the check.
    EXPECT_EQ(eng::Prefs::get_int("TotalCoinsA", -1), 1240);
    EXPECT_EQ(eng::Prefs::get_int("SelectedLevelA", -1), 8);
    EXPECT_EQ(eng::Prefs::get_int("UnlockedLevelsA", -1), 10);
    EXPECT_EQ(eng::Prefs::get_int("UnlockedLevels", -1), 10);
    EXPECT_EQ(eng::Prefs::get_int("TotalBadgeB", -1), 60);
    EXPECT_EQ(eng::Prefs::get_int("TotalCashA", -1), 7000);
    // The older names of the same keys stay the same keys.
    EXPECT_EQ(StaticVariables::_sTotalCoins, "TotalCoinsA");
    EXPECT_EQ(StaticVariables::_sUnlockedLevels, "UnlockedLevelsA");
    EXPECT_EQ(game::MyGamePrefs::TotalBadge, "TotalBadgeB");
    EXPECT_EQ(game::MyGamePrefs::TotalCash, "TotalCashA");
}

TEST(Progress, FreshStoreDefaults) {
    eng::test::Harness h;
    EXPECT_EQ(Progress::Coins(), 0);
    // Level 1 is current and open from the start, while the win record begins at 0, so the two
    // level counts differ until something is won.
    EXPECT_EQ(Progress::CurrentLevel(), 1);
    EXPECT_EQ(Progress::OpenLevels(), 1);
    EXPECT_EQ(Progress::WonLevelsRecord(), 0);
    EXPECT_EQ(Progress::Medals(), 0);
    EXPECT_EQ(Progress::Cash(), 0);
    EXPECT_EQ(Progress::StarRecord("StarCount26"), "");
}

// Coins, medals and cash stop at the ends of int; every way coins are credited shares it.
TEST(Progress, AddsSaturateAtTheEndsOfTheRange) {
    eng::test::Harness h;
    struct Case {
        int before;
        // Wider than int so that an oversized sum is clamped and not wrapped: INT_MAX - 10 plus
        // 500 gives INT_MAX. Zero is no floor, as 10 plus -30 gives -20.
        long long add;
        int expected;
    } cases[] = {{100, 50, 150},
                 {INT_MAX - 10, 500, INT_MAX},
                 {INT_MAX, INT_MAX, INT_MAX},
                 {INT_MIN + 5, -100, INT_MIN},
                 {0, 0, 0},
                 {10, -30, -20}};
    for (const auto& c : cases) {
        eng::Prefs::set_int("TotalCoinsA", c.before);
        EXPECT_EQ(Progress::AddCoins(c.add), c.expected) << c.before << " + " << c.add;
        // AddCoins has just changed the balance, so it is put back before the second way of
        // crediting is tried.
        eng::Prefs::set_int("TotalCoinsA", c.before);
        game::CallbacksController::Credit(int(c.add));
        EXPECT_EQ(Progress::Coins(), c.expected) << "credit " << c.before << " + " << c.add;
        eng::Prefs::set_int("TotalBadgeB", c.before);
        Progress::AddMedals(c.add);
        EXPECT_EQ(Progress::Medals(), c.expected) << "medals " << c.before << " + " << c.add;
        eng::Prefs::set_int("TotalCashA", c.before);
        Progress::AddCash(c.add);
        EXPECT_EQ(Progress::Cash(), c.expected) << "cash " << c.before << " + " << c.add;
    }
}

TEST(Progress, SpendingTakesNothingWhenTheCoinsFallShort) {
    eng::test::Harness h;
    Progress::SetCoins(800);
    // One coin short is refused and leaves the balance alone; the exact price is accepted and
    // leaves 0.
    EXPECT_FALSE(Progress::Spend(801));
    EXPECT_EQ(Progress::Coins(), 800);
    EXPECT_TRUE(Progress::Spend(800));
    EXPECT_EQ(Progress::Coins(), 0);
}

// The open levels grow one at a time from the highest open one and stop at the last; the game
// manager's record follows the highest won level and never goes back.
TEST(Progress, UnlockOrder) {
    eng::test::Harness h;
    StaticVariables::ResetRunOnly();
    struct Open {
        // Only a win on the highest open level opens another. With 5 open, winning 3 or 6 changes
        // nothing, and 15 stays 15 because it is the last.
        int open, won, after;
    } opens[] = {{1, 1, 2}, {4, 4, 5}, {5, 3, 5}, {5, 6, 5}, {14, 14, 15}, {15, 15, 15}};
    for (const auto& c : opens) {
        Progress::SetOpenLevels(c.open);
        Progress::OpenLevelAfter(c.won);
        EXPECT_EQ(Progress::OpenLevels(), c.after) << c.open << " won " << c.won;
    }
    struct Won {
        // Unlike the open levels, the record can jump: a record of 2 and a win on 9 give 10. An
        // earlier win never lowers it, so 5 stays 5 after winning 3.
        int record, won, after;  // record -1: never written
    } wins[] = {{-1, 1, 2}, {5, 3, 5}, {5, 5, 6}, {2, 9, 10}};
    for (const auto& c : wins) {
        // A new store for each row, so the -1 row really starts with the key absent and no row
        // sees another's record.
        eng::test::Harness fresh;
        if (c.record >= 0) eng::Prefs::set_int("UnlockedLevels", c.record);
        Progress::RecordWin(c.won);
        EXPECT_EQ(Progress::WonLevelsRecord(), c.after) << c.record << " won " << c.won;
    }
}

TEST(Progress, StarRecords) {
    // Levels in these two scenes are numbered from 25 up, so level 1 gives 26 and level 15 gives
    // 40. The 1_AbandonedCity scene uses the plain level number.
    EXPECT_EQ(Progress::StarKey(1, "1_Mud_Envi"), "StarCount26");
    EXPECT_EQ(Progress::StarKey(15, "2_Military_Envi"), "StarCount40");
    EXPECT_EQ(Progress::StarKey(3, "1_AbandonedCity"), "StarCount3");
    struct Case {
        std::string record;
        std::array<bool, 3> earned;
        std::string out;
    } cases[] = {
        {"", {true, false, true}, "101"},        // no record: three unearned stars first
        {"011", {true, false, false}, "111"},    // an earned star stays earned
        {"1", {false, true, false}, "110"},      // a short record is filled with unearned stars
        {"10x1", {false, false, false}, "10x"},  // kept as read, three long
    };
    for (const auto& c : cases)
        EXPECT_EQ(Progress::MergeStars(c.record, c.earned), c.out) << "'" << c.record << "'";

    eng::test::Harness h;
    eng::Prefs::set_string("StarCount27", "001");
    // Merges with the stored record, so 001 plus a first star becomes 101, which is both returned
    // and written back.
    EXPECT_EQ(Progress::EarnStars("StarCount27", {true, false, false}), "101");
    EXPECT_EQ(eng::Prefs::get_string("StarCount27", ""), "101");
}

TEST(Progress, LevelScenesSplitTheLevelsAndFeedTheRunLists) {
    eng::test::Harness h;
    StaticVariables::ResetRunOnly();
    // Indexed by level number, so slot 0 stays unused and 15 is the highest valid index.
    int seen[16] = {};
    for (const game::LevelScene& s : game::kLevelScenes)
        for (int level : s.levels) {
            // These bounds must be asserted before the increment, which would otherwise write
            // outside the array.
            ASSERT_GE(level, 1);
            ASSERT_LE(level, 15);
            ++seen[level];
            EXPECT_EQ(StaticVariables::SceneForLevel(level), *s.scene) << level;
        }
    // Exactly one each: 0 would be a level with no scene, 2 a level claimed twice.
    for (int level = 1; level <= 15; ++level) EXPECT_EQ(seen[level], 1) << level;
    EXPECT_EQ(StaticVariables::_iMudEnviLevels, game::LevelsPlayedIn("1_Mud_Envi"));
    EXPECT_TRUE(game::LevelsPlayedIn("0_Menu").empty());
}
