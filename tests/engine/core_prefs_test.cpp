/*
 * Exercises the preference store from typed reads to recovery of an unreadable file. Each test
 * builds a Harness before it touches Prefs, since the store belongs to a running engine. The
 * file-backed tests take a private directory from the fixture and pass its path through
 * file_config(), so a second Harness with the same config opens the file the first one left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs/prefs.h"
#include "support/harness.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
struct PrefsFile : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // Process id plus test name keeps parallel runs and sibling tests out of each other's
        // files.
        dir = fs::temp_directory_path() /
              ("sp-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run skips TearDown, and its process id can come round again with old files in
        // place.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    EngineConfig file_config() {
        EngineConfig c;
        c.prefs = EngineConfig::PrefsKind::File;
        c.prefs_path = (dir / "prefs.sqlite3").string();
        return c;
    }
};
}  // namespace

TEST(Prefs, TypedValuesAndDefaults) {
    eng::test::Harness h;
    EXPECT_EQ(Prefs::get_int("missing", 5), 5);
    EXPECT_EQ(Prefs::get_string("missing"), "");
    Prefs::set_int("i", 3);
    Prefs::set_float("f", 1.5f);
    // The quote would end a SQL string literal if the value were pasted into a statement, so it
    // has to come back unchanged.
    Prefs::set_string("s", "x'; DROP TABLE prefs; --");
    EXPECT_EQ(Prefs::get_int("i", 0), 3);
    EXPECT_FLOAT_EQ(Prefs::get_float("f", 0), 1.5f);
    EXPECT_EQ(Prefs::get_string("s"), "x'; DROP TABLE prefs; --");
    EXPECT_EQ(Prefs::get_int("f", -1), -1);  // a key of another type reads as the default
    EXPECT_EQ(Prefs::get_string("i", "d"), "d");
    EXPECT_TRUE(Prefs::has_key("i"));
    Prefs::delete_key("i");
    EXPECT_FALSE(Prefs::has_key("i"));
}

TEST_F(PrefsFile, ReopenKeepsValues) {
    {
        eng::test::Harness h(file_config());
        Prefs::set_int("TotalCoinsA", 1200);
        Prefs::set_string("StarCount1", "110");
        Prefs::set_float("SensVal", 2.5f);
        // A second write to the same key must replace the first: 1300 is read back, not 1200.
        Prefs::set_int("TotalCoinsA", 1300);
    }
    eng::test::Harness h(file_config());
    EXPECT_EQ(Prefs::get_int("TotalCoinsA", 0), 1300);
    EXPECT_EQ(Prefs::get_string("StarCount1"), "110");
    EXPECT_FLOAT_EQ(Prefs::get_float("SensVal", 0), 2.5f);
}

TEST_F(PrefsFile, DamagedFileIsSetAsideNotFatal) {
    {
        std::ofstream f(dir / "prefs.sqlite3", std::ios::binary);
        f << std::string(4096, '\x7f') << "not a database";
    }
    Log::capture(true);
    // Drops earlier messages, so the match on "damaged" can only come from this test.
    Log::clear_captured();
    eng::test::Harness h(file_config());
    EXPECT_EQ(Prefs::get_int("TotalCoinsA", 7), 7);
    Prefs::set_int("TotalCoinsA", 9);
    EXPECT_EQ(Prefs::get_int("TotalCoinsA", 0), 9);
    EXPECT_TRUE(Log::contains("damaged"));
    Log::capture(false);
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) ++aside;
    EXPECT_EQ(aside, 1);
}
