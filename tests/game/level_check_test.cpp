/*
 * Checks the level checker against the shipped level files and against copies that are broken on
 * purpose. A shipped file is parsed to JSON, one or more values are changed in memory, and the
 * result is written to a temporary folder and handed to check_level_file. The problems that come
 * back are compared by field path, level number and message, so a wrong location fails the test as
 * much as a missed fault does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/content/LevelCheck.h"
#include "game/content/LevelFile.h"
#include "support/temp_path.h"

using namespace game;
using nlohmann::json;

namespace {

// A file that cannot be opened or parsed makes json::parse throw, which fails the calling test
// instead of giving it an empty document.
json read_shipped(const std::string& scene) {
    std::ifstream in(level_file_path(scene));
    return json::parse(in);
}

// The folder is made once per process and shared by all calls, so a repeated name overwrites the
// earlier copy. The stream closes before the path is returned.
std::string write_copy(const json& doc, const std::string& name) {
    static const std::string dir = eng::test::unique_temp_dir();
    std::string path = dir + "/" + name;
    std::ofstream(path) << doc.dump();
    return path;
}

// Keeps the order in which the checker reported the problems, which the test with several faults
// relies on.
std::vector<std::string> fields_of(const std::vector<LevelProblem>& found) {
    std::vector<std::string> out;
    for (auto& p : found) out.push_back(p.field);
    return out;
}

}  // namespace

TEST(LevelCheck, ShippedFilesHaveNoProblems) {
    for (const std::string& path : shipped_level_files()) {
        auto found = check_level_file(path);
        // Adds one failure per problem, so a single run lists everything that is wrong across all
        // files.
        for (auto& p : found) ADD_FAILURE() << p.text();
    }
}

// Each broken copy of the mud file names the level and field it broke.
TEST(LevelCheck, BrokenCopiesNameTheirLevelAndField) {
    // `level` is an index into the levels array, not the level's own number. `brk` changes the
    // document in place.
    struct Case {
        const char* what;
        std::function<void(json&)> brk;
        int level;
        std::string field;
    };
    const Case cases[] = {
        {"a start outside the walls",
         [](json& d) {
             d["levels"][0]["start"]["position"] = {0, 0, -300};
         },
         0, "levels[0].start.position"},
        {"a soldier far outside the ground",
         [](json& d) {
             d["levels"][1]["enemy_waves"][0]["enemies"][0]["position"] = {0, 0, 500};
         },
         1, "levels[1].enemy_waves[0].enemies[0].position"},
        {"a soldier shut in a closed box",
         [](json& d) {
             auto& e = d["levels"][1]["enemy_waves"][0]["enemies"][0];
             // A copy of the position places the box over the soldier. Growing geometry, a
             // separate array, leaves the reference `e` valid for the erasures below.
             json p = e["position"];
             d["levels"][1]["geometry"].push_back({{"shape", "box"},
                                                   {"position", {p[0], 2.0, p[2]}},
                                                   {"size", {5, 4, 5}},
                                                   {"name", "Closed_Box"}});
             // Exactly one problem is demanded, and it has to be the position, so the soldier's
             // route and cover are removed.
             e.erase("route");
             e.erase("cover");
         },
         1, "levels[1].enemy_waves[0].enemies[0].position"},
        {"a route point off the ground",
         [](json& d) {
             // Replaces the whole route with a single point, which is why the expected index is
             // route[0].
             d["levels"][2]["enemy_waves"][0]["enemies"][0]["route"] = {{0, 0, 900}};
         },
         2, "levels[2].enemy_waves[0].enemies[0].route[0]"},
        {"a level without target waves", [](json& d) { d["levels"][3].erase("target_waves"); }, 3,
         "levels[3].target_waves"},
        {"a time that is not a number", [](json& d) { d["levels"][2]["time"] = "long"; }, 2,
         "levels[2].time"},
        {"an unknown enemy kind",
         [](json& d) { d["levels"][0]["enemy_waves"][0]["enemies"][0]["type"] = "dragon"; }, 0,
         "levels[0].enemy_waves[0].enemies[0].type"},
    };
    const json shipped = read_shipped("1_Mud_Envi");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for every case, so that faults do not pile up and the count of one stays
        // meaningful.
        json doc = shipped;
        c.brk(doc);
        auto found = check_level_file(write_copy(doc, "1_Mud_Envi.json"));
        ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(fields_of(found));
        EXPECT_EQ(found[0].field, c.field);
        // Problems carry the level number written in the file, so the index is translated through
        // the document's own "level" value.
        EXPECT_EQ(found[0].level, doc["levels"][size_t(c.level)]["level"].get<int>());
        EXPECT_NE(found[0].text().find("1_Mud_Envi.json: level "), std::string::npos);
    }
}

// A fault in one level does not hide another level's: each is read on its own.
TEST(LevelCheck, FaultsOfSeveralLevelsAreAllNamed) {
    json doc = read_shipped("3_City_Envi");
    doc["levels"][0]["reward"] = {1};
    // The second fault lies two levels further on, with an untouched level between, and must be
    // reported after the first.
    doc["levels"][2]["enemy_waves"][0]["enemies"][0]["position"] = {0, 0, 700};
    auto fields = fields_of(check_level_file(write_copy(doc, "3_City_Envi.json")));
    EXPECT_EQ(fields, (std::vector<std::string>{"levels[0].reward",
                                                "levels[2].enemy_waves[0].enemies[0].position"}));
}

TEST(LevelCheck, UnreadableAndMalformedFiles) {
    auto missing = check_level_file("/nonexistent/levels.json");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].message.rfind("cannot be read", 0), 0u) << missing[0].message;
    std::string bad = write_copy(json::object(), "x.json");
    // The copy above only supplies a path; opening it again truncates it and leaves JSON that is
    // never closed.
    std::ofstream(bad) << "{ \"levels\": [";
    auto broken = check_level_file(bad);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].field, "(file)");
}
