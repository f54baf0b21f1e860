// The whole campaign through the strikepoint binary: from a fresh store, the bot plays through
// the menus level after level; each level played gives one JSON line, the total comes last, and
// the exit code says whether every level was won.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

using nlohmann::json;

const std::set<int> kLevelsWithMountedGun = {3, 4, 5, 6, 7, 9, 13, 15};

struct CampaignRun {
    int exit_code = -1;
    std::vector<json> levels;
    json total;
};

CampaignRun run_campaign(const std::string& args) {
    CampaignRun r;
    eng::test::BinaryRun b = eng::test::run_binary(args);
    r.exit_code = b.exit_code;
    std::istringstream lines(b.out);
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j.value("total", false))
            r.total = j;
        else
            r.levels.push_back(j);
    }
    return r;
}

}  // namespace

TEST(Campaign, WinsEveryLevelInOrderThroughTheMenusAndReportsEach) {
    CampaignRun r = run_campaign("--headless --campaign --json --seed 1");
    ASSERT_TRUE(r.total.is_object());
    ASSERT_EQ(r.levels.size(), 15u);
    for (size_t i = 0; i < r.levels.size(); ++i) {
        const json& l = r.levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(l["level"], int(i) + 1);  // the menu's level selection chose the next one
        EXPECT_EQ(l["outcome"], "win") << l.dump();
        // The win unlocked the next level, which the next line plays.
        EXPECT_GE(l["unlocked_levels"].get<int>(), std::min(int(i) + 2, 15));
        EXPECT_GT(l["health"].get<double>(), 0);
        // Every win keeps its star record, by targets or by enemy waves; the first star is the
        // win's own.
        const std::string stars = l.value("stars", "");
        ASSERT_EQ(stars.size(), 3u) << l.dump();
        EXPECT_EQ(stars[0], '1');
        EXPECT_GE(l["gun"].get<int>(), 1);
        // Rounds from a mounted gun only where the level has one.
        if (!kLevelsWithMountedGun.count(int(i) + 1)) {
            EXPECT_EQ(l["gun_shots"], 0);
        }
    }
    // Where a mounted gun stands within reach of the way, the bot mans it and fires; the guns
    // stand past the first fight of their levels, so not every one is reached.
    int levels_gun_fired = 0;
    for (const json& l : r.levels) levels_gun_fired += l["gun_shots"].get<int>() > 0;
    EXPECT_GE(levels_gun_fired, 3);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.total["levels"], 15);
    EXPECT_EQ(r.total["played"], 15);
    EXPECT_EQ(r.total["won"], 15);
    EXPECT_EQ(r.total["outcome"], "win");
    // One meaning for each figure: the total's game time is the last level's running total,
    // and its level time the sum of the levels' own.
    EXPECT_EQ(r.total["game_time"], r.levels.back()["game_time"]);
    double in_levels = 0;
    for (const json& l : r.levels) in_levels += l["level_time"].get<double>();
    EXPECT_NEAR(r.total["level_time"].get<double>(), in_levels, 0.01 * double(r.levels.size()));
    EXPECT_EQ(r.levels.back()["unlocked_levels"], 15);
    // Coins from the wins are spent on better rifles on the way. Only a level ended through
    // its targets pays coins (the waves pay cash), so the run may never have them to spend.
    std::ifstream guns_file(std::string(SP_SOURCE_DIR) + "/content/guns.json");
    const long first_price = json::parse(guns_file).at("guns").at(1).at("price").get<long>();
    bool could_buy = false;
    for (const json& l : r.levels) could_buy = could_buy || l["coins"].get<long>() >= first_price;
    if (could_buy) {
        EXPECT_GE(r.total["guns_bought"].get<int>(), 1);
        EXPECT_GT(r.levels.back()["gun"].get<int>(), 1);
    } else {
        EXPECT_EQ(r.total["guns_bought"].get<int>(), 0);
    }
}

TEST(Campaign, TwoRunsOfASeedGiveTheSameSummaries) {
    CampaignRun a = run_campaign("--headless --campaign --json --seed 3");
    CampaignRun b = run_campaign("--headless --campaign --json --seed 3");
    ASSERT_FALSE(a.levels.empty());
    EXPECT_EQ(a.levels, b.levels);
    EXPECT_EQ(a.exit_code, b.exit_code);
    a.total.erase("wall_time");
    b.total.erase("wall_time");
    EXPECT_EQ(a.total, b.total);
}

TEST(Campaign, RefusesOptionsThatPickALevel) {
    EXPECT_EQ(run_campaign("--headless --campaign --level 3").exit_code, 2);
    EXPECT_EQ(run_campaign("--headless --campaign --scene 0_Menu").exit_code, 2);
}
