// Whole-game runs of the first level through the strikepoint binary: the bot wins it, an idle
// player loses it, and a seed repeats a run exactly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/prefs/prefs.h"
#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct RunResult {
    int exit_code = -1;
    std::string out;
    json summary;
};

// Runs the binary with the arguments (no shell words in them) and reads its JSON summary.
RunResult run(const std::string& args) {
    eng::test::BinaryRun b = eng::test::run_binary(args);
    return {b.exit_code, b.out, json::parse(b.out, nullptr, false)};
}

// The binary's exit code and everything it wrote to stderr; `args` is shell text.
std::pair<int, std::string> run_for_error(const std::string& args) {
    eng::test::BinaryRun b = eng::test::run_binary(args, true);
    return {b.exit_code, b.out};
}

class Level1 : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/sp-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string prefs(const std::string& name) const { return (dir / name).string(); }
    static std::string level1(const std::string& prefs_path, const std::string& extra,
                              int level = 1) {
        return "--headless --scene 1_Mud_Envi --level " + std::to_string(level) +
               " --json --prefs " + prefs_path + " " + extra;
    }
};

std::optional<eng::PrefsBackend::Value> stored(const std::string& path, const std::string& key) {
    auto store = eng::make_sqlite_prefs(path);
    return store->read(key);
}

TEST_F(Level1, BotWinsFromAFreshStoreAndTheBookkeepingIsStored) {
    const std::string store = prefs("fresh.sqlite3");
    ASSERT_FALSE(fs::exists(store));
    RunResult r = run(level1(store, "--autoplay --seed 3"));
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    EXPECT_EQ(r.exit_code, 0) << r.out;
    const json& s = r.summary;
    ASSERT_EQ(s["outcome"], "win") << r.out;
    EXPECT_EQ(s["page"], "LevelComplete");
    EXPECT_GT(s["health"].get<float>(), 0);
    EXPECT_GE(s["kills"].get<int>(), 11);  // three waves: 3 + 4 + 4 soldiers
    EXPECT_GE(s["shots_fired"].get<int>(), s["kills"].get<int>());
    EXPECT_LT(s["level_time"].get<float>(), 300);  // inside the level's time limit

    // The level-complete bookkeeping, read back from the file the run wrote.
    const int heads = s["head_shots"].get<int>();
    auto unlocked = stored(store, "UnlockedLevels");
    auto medals = stored(store, "TotalBadgeB");
    auto cash = stored(store, "TotalCashA");
    auto stars = stored(store, "StarCount26");  // level 1 outside the city scene: 1 + 25
    ASSERT_TRUE(unlocked && medals && cash && stars);
    EXPECT_EQ(unlocked->i, 2);
    EXPECT_EQ(medals->i, 5);                 // the level's medal award
    EXPECT_EQ(cash->i, 1250 + 100 * heads);  // base cash plus 100 a head shot
    ASSERT_EQ(stars->s.size(), 3u);
    EXPECT_EQ(stars->s[0], '1');
    const bool second = heads / 2 >= s["kills"].get<int>();
    EXPECT_EQ(stars->s[1], second ? '1' : '0');
    const bool third = s["accuracy"].get<float>() >= 25;
    EXPECT_EQ(stars->s[2], third ? '1' : '0');
    EXPECT_EQ(s["unlocked_levels"], 2);  // level 2 opens in level selection
    EXPECT_EQ(s["stars"], stars->s);
}

// Level 1's lessons wait for the player with the clock standing; the same scene's level 5 has
// none, and an idle player loses it.
TEST_F(Level1, APlayerWhoNeverMovesOrFiresLosesALevelWithoutLessons) {
    const std::string store = prefs("idle.sqlite3");
    {
        // The first-level help panel would hold the game paused: it was closed before.
        auto p = eng::make_sqlite_prefs(store);
        eng::PrefsBackend::Value one;
        one.i = 1;
        p->write("HelpDone", one);
    }
    RunResult waiting = run(level1(store, "--seconds 400"));
    ASSERT_TRUE(waiting.summary.is_object()) << waiting.out;
    EXPECT_EQ(waiting.summary["outcome"], "timeout") << waiting.out;  // the run's own limit

    RunResult r = run(level1(store, "", 5));
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    EXPECT_EQ(r.exit_code, 1);
    const json& s = r.summary;
    EXPECT_EQ(s["outcome"], "fail") << r.out;
    EXPECT_EQ(s["page"], "Obj_LF");  // the revive offer ran out into the level-fail page
    const std::string reason = s["reason"];
    EXPECT_TRUE(reason == "You Dead!" || reason == "Time Up!") << reason;
    EXPECT_EQ(s["shots_fired"], 0);
    EXPECT_EQ(s["kills"], 0);
    EXPECT_FALSE(stored(store, "UnlockedLevels").has_value());
    EXPECT_FALSE(stored(store, "StarCount26").has_value());
}

TEST_F(Level1, TheSameSeedGivesTheSameRun) {
    RunResult a = run(level1(prefs("a.sqlite3"), "--autoplay --seed 11"));
    RunResult b = run(level1(prefs("b.sqlite3"), "--autoplay --seed 11"));
    ASSERT_TRUE(a.summary.is_object()) << a.out;
    EXPECT_EQ(a.out, b.out);
}

TEST_F(Level1, AReplayOfAnAutoplayedWinGivesTheSameSummary) {
    // The player's store holds progress already: the replay starts from it without touching it.
    {
        auto p = eng::make_sqlite_prefs(prefs("mine.sqlite3"));
        eng::PrefsBackend::Value cash;
        cash.i = 18600;
        p->write("TotalCashA", cash);
    }
    const std::string rec = (dir / "run.json").string();
    RunResult a = run(level1(prefs("mine.sqlite3"), "--autoplay --seed 5 --record " + rec));
    ASSERT_EQ(a.summary.value("outcome", ""), "win") << a.out;
    const int cash_after_win = a.summary.value("cash", 0);
    // The level's pay: cash when its enemy waves end it, coins when its target does.
    EXPECT_TRUE(cash_after_win >= 18600 + 1250 || a.summary.value("coins", 0) > 0) << a.out;
    EXPECT_GE(cash_after_win, 18600) << a.out;
    RunResult b = run("--headless --json --replay " + rec);
    EXPECT_EQ(b.exit_code, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(stored(prefs("mine.sqlite3"), "TotalCashA")->i, cash_after_win);  // one win only

    // The recording's input is what wins: without it the same seed times out.
    std::ifstream in(rec);
    json doc = json::parse(in);
    doc["events"] = json::array();
    std::ofstream(dir / "idle.json") << doc.dump();
    RunResult idle = run("--headless --json --replay " + (dir / "idle.json").string());
    EXPECT_NE(idle.summary.value("outcome", ""), "win") << idle.out;

    // A damaged recording is refused with the field named.
    doc["events"] = json::array({{{"f", 3}, {"k", "key"}, {"key", "no such key"}, {"down", true}}});
    std::ofstream(dir / "bad.json") << doc.dump();
    auto [code, err] = run_for_error("--headless --replay " + (dir / "bad.json").string());
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("events[0].key"), std::string::npos) << err;
}

TEST_F(Level1, ALevelTheSceneDoesNotHoldIsBadUsage) {
    EXPECT_EQ(
        run("--headless --scene 1_Mud_Envi --level 3 --prefs " + prefs("p.sqlite3")).exit_code, 2);
}

// A level file whose soldier entry has a bad field is refused before the run starts, naming the
// file and the field; nothing of the level is built. The level run and the campaign both open
// through the same checks.
TEST_F(Level1, ABadSoldierEntryIsRefusedAtLoad) {
    const std::string src = std::string(SP_SOURCE_DIR) + "/content/levels/1_Mud_Envi.json";
    std::ifstream in(src);
    json doc = json::parse(in);
    std::string field;
    for (size_t l = 0; l < doc["levels"].size() && field.empty(); ++l)
        if (doc["levels"][l].contains("enemy_waves")) {
            doc["levels"][l]["enemy_waves"][0]["enemies"][0]["state"] = "Sleeping";
            field = "levels[" + std::to_string(l) + "].enemy_waves[0].enemies[0].state";
        }
    ASSERT_FALSE(field.empty());
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "1_Mud_Envi.json") << doc.dump();
    for (const std::string runner : {"--scene 1_Mud_Envi", "--campaign"}) {
        const std::string cmd = "SP_CONTENT_DIR=" + dir.string() + " " +
                                std::string(SP_BINARY_DIR) + "/strikepoint --headless " + runner +
                                " --prefs " + prefs("p.sqlite3") + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_TRUE(p);
        std::string out;
        std::array<char, 4096> buf;
        while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        const int status = pclose(p);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << runner << "\n" << out;
        EXPECT_NE(out.find("1_Mud_Envi.json"), std::string::npos) << runner << "\n" << out;
        EXPECT_NE(out.find(field), std::string::npos) << runner << "\n" << out;
    }
}

TEST(Headless, BadUsageExitsWithTwo) {
    EXPECT_EQ(run("--headless --level 99").exit_code, 2);
    EXPECT_EQ(run("--headless --scene NoSuchScene").exit_code, 2);
}

TEST_F(Level1, BadValuesAreRefusedWithAMessageNamingThem) {
    fs::create_directories(dir / "work");
    std::ofstream(dir / "work" / "notes.txt") << "mine";
    const std::string store = " --prefs " + prefs("p.sqlite3");
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--seed -1", "--seed"},
        {"--seed 18446744073709551616", "--seed"},
        {"--seed ''", "--seed"},
        {"--seconds nan", "--seconds"},
        {"--seconds inf", "--seconds"},
        {"--seconds 1e39", "--seconds"},
        {"--size 640x480junk", "--size"},
        {"--level ' 3'", "--level"},
        {"--scene ''", "--scene"},
        {"--prefs " + (dir / "work").string(), (dir / "work").string()},
        {"--prefs /dev/null", "/dev/null"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto [code, err] = run_for_error("--headless --seconds 0.1 " + c.args +
                                         (c.args.rfind("--prefs", 0) == 0 ? "" : store));
        EXPECT_EQ(code, 2);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    EXPECT_TRUE(fs::is_directory(dir / "work"));
    EXPECT_TRUE(fs::exists(dir / "work" / "notes.txt"));
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos);
    // The largest seed is a seed, and a level stopped at once has run out of time.
    EXPECT_EQ(run_for_error("--headless --seconds 0.1 --seed 18446744073709551615" + store).first,
              0);
    RunResult r = run(level1(prefs("q.sqlite3"), "--seconds 0"));
    EXPECT_EQ(r.summary.value("outcome", ""), "timeout") << r.out;
}

}  // namespace
