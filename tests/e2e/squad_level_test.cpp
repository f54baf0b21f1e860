// The squad-battle level played through the strikepoint binary by the autoplay bot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {

nlohmann::json run_squad_level(const std::string& prefs, int seed) {
    std::string cmd = std::string(SP_BINARY_DIR) +
                      "/strikepoint --headless --scene 2_Military_Envi --level 11 --autoplay "
                      "--seconds 300 --json --seed " +
                      std::to_string(seed) + " --prefs " + prefs + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    if (!p) return {};
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
    return nlohmann::json::parse(out, nullptr, false);
}

// The battle is balanced against the player's team (its allies alone lose), so the bot, which
// plays like an average player, loses some; it must win most and every run must end.
TEST(SquadLevelE2E, TheBotWinsMostSquadBattles) {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/sp-squad-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path dir = tmpl;
    int wins = 0;
    std::string outcomes;
    for (int seed = 1; seed <= 6; ++seed) {
        auto j = run_squad_level((dir / ("prefs" + std::to_string(seed) + ".db")).string(), seed);
        ASSERT_TRUE(j.is_object()) << "seed " << seed;
        EXPECT_EQ(j.value("level", 0), 11);
        const std::string outcome = j.value("outcome", "");
        EXPECT_TRUE(outcome == "win" || outcome == "fail") << j.dump();
        wins += outcome == "win";
        outcomes += " " + outcome;
    }
    EXPECT_GE(wins, 4) << outcomes;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
