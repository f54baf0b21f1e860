// A level file outside the campaign played through the strikepoint binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/application.h"
#include "support/run_binary.h"
#include "support/temp_path.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string level_file_example() {
    return eng::Application::content_dir() + "/levels/examples/small_yard.json";
}

class LevelFileRun : public ::testing::Test {
protected:
    fs::path dir = eng::test::unique_temp_dir();
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The bot wins the example headless, in the scene and level the file's level is played in; the
// store named is the only one written.
TEST_F(LevelFileRun, TheBotWinsTheExampleHeadless) {
    const std::string prefs = (dir / "p.sqlite3").string();
    auto r = eng::test::run_binary("--headless --level-file " + level_file_example() +
                                   " --autoplay --json --seed 3 --prefs " + prefs);
    json s = json::parse(r.out, nullptr, false);
    ASSERT_TRUE(s.is_object()) << r.out;
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(s["outcome"], "win");
    EXPECT_EQ(s["level"], 2);
    EXPECT_EQ(s["scene"], "2_Military_Envi");
    EXPECT_EQ(s["level_file"], level_file_example());
    // Seeded: the same run twice.
    fs::remove(prefs);
    auto again = eng::test::run_binary("--headless --level-file " + level_file_example() +
                                       " --autoplay --json --seed 3 --prefs " + prefs);
    json t = json::parse(again.out, nullptr, false);
    ASSERT_TRUE(t.is_object());
    s.erase("wall_time");
    t.erase("wall_time");
    EXPECT_EQ(s, t);
}

// The example passes the deeper check too: every soldier and target within reach or sight.
TEST_F(LevelFileRun, TheExamplePassesTheLevelCheck) {
    auto r = eng::test::run_binary("--check-levels " + level_file_example());
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("1 level file checked: no problems"), std::string::npos) << r.out;
}

// A bad file, a level it lacks or a missing file: exit 2, naming the path and the field.
TEST_F(LevelFileRun, BadFilesExitTwoNamingPathAndField) {
    json doc;
    {
        std::ifstream in(level_file_example());
        doc = json::parse(in);
    }
    doc["levels"][0]["enemy_waves"][0]["enemies"][1]["position"] = {1, 2};
    const std::string bad = (dir / "bad.json").string();
    std::ofstream(bad) << doc.dump(1);
    struct Case {
        std::string args, error;
    };
    const Case cases[] = {
        {"--headless --level-file " + bad + " --autoplay --json",
         bad + ": levels[0].enemy_waves[0].enemies[1].position: must be a list of 3 numbers"},
        {"--level-file " + bad + " --seconds 1", bad + ": levels[0].enemy_waves[0].enemies[1]"},
        {"--headless --level-file " + level_file_example() + " --level 7",
         level_file_example() + ": levels: has no level 7 (it has 2)"},
        {"--headless --level-file " + (dir / "none.json").string(),
         (dir / "none.json").string() + ": (file): cannot be read"},
        {"--headless --watch --level-file " + bad, "--watch needs the window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = eng::test::run_binary(c.args, true);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_NE(r.out.find("strikepoint: " + c.error), std::string::npos) << r.out;
    }
}

}  // namespace
