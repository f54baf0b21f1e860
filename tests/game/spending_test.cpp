// Every spend is one piece of bookkeeping: the coins and what they buy land on the store
// together, even when the game is killed between the two writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/prefs/prefs.h"
#include "engine/sdk/rewarded_video.h"
#include "game/menus/UpgradeManager.h"
#include "game/state/StaticVariables.h"
#include "support/ends_before_write.h"
#include "support/harness.h"
#include "support/temp_path.h"

namespace {

// Checks that a purchase cannot be half saved. Each test seeds a fresh preferences file, runs one
// spend in a forked child whose store ends the process before a chosen write, then reopens the
// file in the parent. Only two outcomes pass: price and goods both unchanged, or both changed.
// KilledPartWay repeats this for each cut-off point, and the tests supply the seed, the spend and
// the check.
eng::PrefsBackend::Value Int(long long v) {
    eng::PrefsBackend::Value out;
    out.i = v;
    return out;
}

struct Spending : ::testing::Test {
    eng::test::Harness h;
    game::UpgradeManager* up = nullptr;
    // Declared before path, which is built from it; members are initialised in declaration order.
    std::string dir = eng::test::unique_temp_dir();
    std::string path = dir + "/prefs.sqlite3";

    void SetUp() override {
        auto* o = h.create("upgrade");
        // The object stays inactive throughout; the tests call the purchase methods on the
        // component directly.
        o->set_active(false);
        up = o->add_component<game::UpgradeManager>();
        up->ms_GunNames = {"One", "Two"};
        up->mi_GunCost = {0, 3000};
        up->WatchVideoCount = {0, 0};
        // The ID counts from one while the lists count from zero. ID 2 is the gun at index 1,
        // which costs 3000, has its flag at position 1 and its video count under WatchVideo_1.
        up->mi_UpgradeID = 2;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs `spend` in a child on a fresh file holding `seed`, killed before its n-th write
    // (1 ..), and hands the file it left to `check`.
    void KilledPartWay(const std::vector<std::pair<std::string, long long>>& seed,
                       const std::function<void()>& spend,
                       const std::function<void(eng::PrefsBackend&, int n)>& check) {
        // Where a spend makes fewer than n writes, the child runs to its end and the check sees
        // the completed purchase.
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            // Each round starts from the seed alone, so nothing saved by the previous cut-off can
            // make the next one pass.
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            {
                // The inner scope closes this store before the fork. An SQLite connection must not
                // be carried into a child process.
                auto store = eng::make_sqlite_prefs(path);
                for (auto& [k, v] : seed) store->write(k, Int(v));
            }
            pid_t pid = fork();
            if (pid == 0) {
                // The store is replaced in the child only; the parent's engine keeps its own,
                // since the two processes no longer share memory.
                h.engine().set_prefs(
                    std::make_unique<eng::test::EndsBeforeWrite>(eng::make_sqlite_prefs(path), n));
                spend();
                // Lets frames pass after the call, so that work the spend leaves for later frames
                // also meets the cut-off.
                h.run_for(0.2f);
                // Leaves without unwinding or exit handlers. A normal return would carry on the
                // test inside the child and reach TearDown, deleting the file the parent is about
                // to read.
                _exit(0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            // Fails when a signal ended the child; the exit code is not compared. The wait must
            // come before the file is reopened, or the child could still be writing.
            ASSERT_TRUE(WIFEXITED(status));
            auto store = eng::make_sqlite_prefs(path);
            check(*store, n);
        }
    }
    // The callers pass -1 as the default, so a missing key cannot be mistaken for a stored zero.
    static long long Get(eng::PrefsBackend& s, const std::string& k, long long def) {
        auto v = s.read(k);
        return v ? v->i : def;
    }
};

}  // namespace

TEST_F(Spending, AGunPurchaseTakesThePriceOnlyWithTheGun) {
    KilledPartWay(
        {{game::StaticVariables::_sTotalCoins, 5000}}, [&] { up->PurchaseCheck(); },
        [](eng::PrefsBackend& s, int) {
            const long long coins = Get(s, game::StaticVariables::_sTotalCoins, -1);
            auto flags = s.read("strUnlockedSDinos");
            const bool owned = flags && flags->s.size() >= 2 && flags->s[1] == '1';
            // 5000 coins less the price of 3000 leaves 2000. Paying without getting the gun, or
            // getting it for nothing, matches neither pair.
            EXPECT_TRUE((coins == 5000 && !owned) || (coins == 2000 && owned))
                << "coins " << coins << ", gun owned " << owned;
        });
}

TEST_F(Spending, ASupplyPurchaseTakesThePriceOnlyWithTheItem) {
    for (const char* button : {"Btn_BuyGrenede", "Btn_BuyFireBottle"}) {
        SCOPED_TRACE(button);
        const bool grenade = std::string(button) == "Btn_BuyGrenede";
        const char* stock = grenade ? "GrenedeCount" : "FireBottle";
        // From 2000 coins the grenade leaves 1200 and the fire bottle 900, and in both cases the
        // stock must go from 1 to 2.
        const long long price = grenade ? 800 : 1100;
        KilledPartWay(
            {{game::StaticVariables::_sTotalCoins, 2000}, {stock, 1}},
            [&] { up->OnBtnClick(button); },
            [&](eng::PrefsBackend& s, int) {
                const long long coins = Get(s, game::StaticVariables::_sTotalCoins, -1);
                const long long have = Get(s, stock, -1);
                EXPECT_TRUE((coins == 2000 && have == 1) || (coins == 2000 - price && have == 2))
                    << "coins " << coins << ", stock " << have;
            });
    }
}

TEST_F(Spending, TheLastVideoCountsOnlyWithTheGunItUnlocks) {
    // The second gun needs two videos and the seed below holds one as watched, so the next video
    // is the one that unlocks it. The rewarded outcome is set before the fork, and the child
    // inherits it.
    up->WatchVideoCount = {0, 2};
    eng::sdk::rewarded_video().settings().outcome = eng::sdk::RewardedVideo::Outcome::Rewarded;
    KilledPartWay(
        {{"WatchVideo_1", 1}}, [&] { up->PurchaseCheck(); },
        [](eng::PrefsBackend& s, int) {
            const long long watched = Get(s, "WatchVideo_1", -1);
            auto flags = s.read("strUnlockedSDinos");
            const bool owned = flags && flags->s.size() >= 2 && flags->s[1] == '1';
            EXPECT_TRUE((watched == 1 && !owned) || (watched == 2 && owned))
                << "watched " << watched << ", gun owned " << owned;
        });
}
