// The whole campaign through the strikepoint binary: from a fresh store, the bot plays through
// the menus level after level; each level played gives one JSON line, the total comes last, and
// the exit code says whether every level was won.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct CampaignRun {
    int exit_code = -1;
    std::vector<json> levels;
    json total;
};

CampaignRun run_campaign(const std::string& args) {
    CampaignRun r;
    std::string cmd = std::string(SP_BINARY_DIR) + "/strikepoint " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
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

TEST(Campaign, PlaysLevelsInOrderThroughTheMenusAndReportsEach) {
    CampaignRun r = run_campaign("--headless --campaign --json --seed 1");
    ASSERT_FALSE(r.levels.empty());
    ASSERT_TRUE(r.total.is_object());
    int won = 0;
    for (size_t i = 0; i < r.levels.size(); ++i) {
        const json& l = r.levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(l["level"], int(i) + 1);  // the menu's level selection chose the next one
        EXPECT_TRUE(l["outcome"] == "win" || l["outcome"] == "fail") << l.dump();
        if (l["outcome"] == "win") {
            ++won;
            // The win unlocked the next level, which the next line plays.
            EXPECT_GE(l["unlocked_levels_menu"].get<int>(), int(i) + 2);
        } else {
            EXPECT_EQ(i + 1, r.levels.size()) << "a lost level ends the campaign";
        }
        EXPECT_GE(l["gun"].get<int>(), 1);
    }
    EXPECT_EQ(r.levels[0]["outcome"], "win");
    EXPECT_EQ(r.total["levels"], 15);
    EXPECT_EQ(r.total["played"], int(r.levels.size()));
    EXPECT_EQ(r.total["won"], won);
    EXPECT_EQ(r.exit_code, won == 15 ? 0 : 1);
    EXPECT_EQ(r.total["outcome"], won == 15 ? "win" : "fail");
    // Coins from target wins are spent on better rifles on the way.
    if (won >= 6) {
        EXPECT_GE(r.total["guns_bought"].get<int>(), 1);
        EXPECT_GT(r.levels.back()["gun"].get<int>(), 1);
    }
}

TEST(Campaign, RefusesOptionsThatPickALevel) {
    EXPECT_EQ(run_campaign("--headless --campaign --level 3").exit_code, 2);
    EXPECT_EQ(run_campaign("--headless --campaign --scene 0_Menu").exit_code, 2);
}
