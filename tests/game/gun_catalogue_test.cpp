// The gun catalogue: the shipped file, refused files, and the player's guns built from it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/scenes.h"
#include "game/content/GunCatalogue.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/WeaponManger.h"
#include "support/harness.h"
#include "support/temp_path.h"

// Guns are numbered from 1 when selected but stored from 0, so gun 14 on the player is checked
// against guns[13].
TEST(GunCatalogue, TheShippedFileHoldsTwentyGunsAndArmsThePlayer) {
    auto res = game::read_gun_catalogue(game::gun_catalogue_path());
    ASSERT_TRUE(res) << res.error;
    ASSERT_EQ(res.guns.size(), 20u);
    EXPECT_EQ(res.guns[0].price, 0);
    EXPECT_EQ(game::check_scene_content("0_Menu"), "");

    eng::test::Harness h;
    game::begin_run(h.engine());
    game::StaticVariables::set_mi_SelectedGun(14);
    game::StaticVariables::set_mi_CurrentLevel(1);
    eng::Scenes::load("1_Mud_Envi");
    // Scenes::load only queues the switch. The scene and its Gun_14 exist once a frame has run, so
    // the lookup has to come after this step.
    h.step();
    auto* gun = eng::find_object("Gun_14");
    ASSERT_NE(gun, nullptr);
    auto* w = gun->get_component<game::WeaponManger>();
    // The expected values are read from the parsed catalogue, not written out here, so retuning a
    // gun in the file does not break the test.
    EXPECT_EQ(w->MagazineSize, res.guns[13].magazine);
    EXPECT_FLOAT_EQ(w->BulletDelay, res.guns[13].shot_delay);
    EXPECT_TRUE(w->Is_Sniper);
}

TEST(GunCatalogue, ABadFileIsRefusedWithItsField) {
    // A complete, valid entry used as filler, so that the entry under test is the only fault in a
    // list.
    std::string one = R"({"name": "A", "fire_rate": 1, "range": 1, "reload": 1, "price": 0,
                          "videos": 0, "magazine": 5, "shot_delay": 0.1})";
    // Builds a list of n entries: n - 1 valid ones, then `last`. With n = 20 the entry under test
    // sits at index 19, which is why the expected fields begin with guns[19].
    auto many = [&](int n, const std::string& last) {
        std::string s = "{\"guns\": [";
        for (int i = 0; i < n - 1; ++i) s += one + ",";
        return s + last + "]}";
    };
    // `field` is the place the error must name: "(file)" when the text as a whole is refused,
    // "guns" when the count is wrong, otherwise the exact entry and key.
    struct Case {
        std::string text, field;
    } cases[] = {
        {"not json", "(file)"},
        {many(19, one), "guns"},
        {many(20, R"({"name": "", "fire_rate": 1})"), "guns[19].name"},
        {many(20, R"({"name": "B", "fire_rate": -1})"), "guns[19].fire_rate"},
        {many(20, R"({"name": "B", "fire_rate": 1, "range": 1, "reload": 1, "price": 5,
                      "videos": 0, "magazine": 0, "shot_delay": 0.1})"),
         "guns[19].magazine"},
        {many(20, R"({"name": "B", "fire_rate": 1, "range": 1, "reload": 1, "price": 5,
                      "videos": 1, "magazine": 3, "shot_delay": 0})"),
         "guns[19].shot_delay"},
        // A shot every frame, and a file too deep or too large to parse.
        {many(20, R"({"name": "B", "fire_rate": 1, "range": 1, "reload": 1, "price": 5,
                      "videos": 1, "magazine": 3, "shot_delay": 1e-30})"),
         "guns[19].shot_delay"},
        {std::string(100000, '[') + std::string(100000, ']'), "(file)"},
        {"{\"guns\": \"" + std::string(1 << 20, 'x') + "\"}", "(file)"},
    };
    const std::string dir = eng::test::unique_temp_dir();
    for (const Case& c : cases) {
        const std::string path = dir + "/guns.json";
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the reader opens it. Each pass overwrites the same file.
        std::ofstream(path) << c.text;
        auto res = game::read_gun_catalogue(path);
        EXPECT_FALSE(res) << c.field;
        EXPECT_NE(res.error.find(path + ": " + c.field + ":"), std::string::npos) << res.error;
        // Nineteen valid entries come before a bad last one, yet none may be handed out: a refused
        // file yields no guns at all.
        EXPECT_TRUE(res.guns.empty());
    }
    EXPECT_NE(game::read_gun_catalogue(dir + "/missing.json").error.find("cannot be read"),
              std::string::npos);
    // A FIFO or a folder in the file's place is refused at once, not waited on.
    const std::string fifo = dir + "/fifo.json";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // reader that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(game::read_gun_catalogue(fifo).error.find(fifo + ": (file): is a FIFO"),
              std::string::npos)
        << game::read_gun_catalogue(fifo).error;
    EXPECT_NE(game::read_gun_catalogue(dir).error.find("is a folder"), std::string::npos);
}
