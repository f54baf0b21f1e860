// A level file played outside the campaign, in a real window, rebuilt as it is edited.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/file_io.h"
#include "engine/core/scenes.h"
#include "engine/nav/navigation.h"
#include "engine/render/desktop.h"
#include "game/content/CustomLevel.h"
#include "game/content/LevelWatch.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/player/FreeCameraLook.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"
#include "support/temp_path.h"

using namespace game;
using nlohmann::json;

namespace {

std::string watch_example_path() {
    return eng::Application::content_dir() + "/levels/examples/small_yard.json";
}

json watch_example() {
    json doc;
    std::string why;
    EXPECT_TRUE(eng::read_json_file(watch_example_path(), {4u << 20, 64}, doc, why)) << why;
    return doc;
}

eng::EngineConfig watch_config(const std::string& dir) {
    eng::EngineConfig cfg;
    cfg.nav_cache_folder = dir + "/nav";
    return cfg;
}

// A windowed run (SDL's offscreen driver without a display) of the example copied to a scratch
// file, with a clock the test moves.
class LevelWatchRun : public ::testing::Test {
protected:
    std::string dir = eng::test::unique_temp_dir();
    std::string path = dir + "/yard.json";
    eng::test::Harness h{watch_config(dir)};
    std::unique_ptr<eng::Desktop> desktop;
    double now = 0;

    void SetUp() override {
        eng::Desktop::Options o;
        o.width = 640;
        o.height = 360;
        o.allow_offscreen = true;
        std::string err;
        // Without a GL context here the same path runs with no window to show it.
        desktop = eng::Desktop::open(o, &err);
        write(watch_example());
        begin_run(h.engine());
        auto res = read_custom_level(path, 0);
        ASSERT_TRUE(res) << res.error.text();
        StaticVariables::set_mi_CurrentLevel(res.level->level);
        set_custom_level(*res.level);
        ASSERT_TRUE(eng::Scenes::load(res.level->scene));
        frames(3);
        ASSERT_TRUE(PlayerManager::myScript);
    }
    void TearDown() override {
        desktop.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void write(const json& doc) { write_text(doc.dump(1)); }
    void write_text(const std::string& text) {
        std::string why;
        ASSERT_TRUE(eng::write_regular_file(path, text, why)) << why;
    }
    // Frames of the windowed loop, the watch looked at before each, 1/60 s apart.
    void frames(int n, LevelFileWatch* watch = nullptr) {
        for (int i = 0; i < n; ++i) {
            if (desktop) desktop->poll();
            if (watch) watch->tick(now);
            h.step();
            if (desktop) desktop->present();
            now += 1.0 / 60;
        }
    }
    void seconds(double s, LevelFileWatch& watch) { frames(int(s * 60 + 0.5), &watch); }
    FreeCameraLook* rig() {
        auto pm = PlayerManager::myScript.ref();
        return pm ? pm->CameraHolderP->get_component<FreeCameraLook>() : nullptr;
    }
    eng::GameObject* level_block(const std::string& name) {
        auto lm = LevelManager::myScript.ref();
        return lm ? lm->LevelObjs[1]->find_child(name) : nullptr;
    }
};

TEST_F(LevelWatchRun, GoodBadAndFixedEditsRebuildKeepTheLastGoodLevelAndKeepTheView) {
    LevelFileWatch watch(path);
    // The player walks off and turns; the rebuilt level puts them back there.
    const eng::Vec3 stand{3.0f, 0.05f, -18.0f};
    auto pm = PlayerManager::myScript.ref();
    pm->transform().set_position(stand);
    rig()->lookAngle = 40;
    rig()->tiltAngle = 12;
    frames(60, &watch);
    const eng::Vec3 before = pm->transform().position();
    const float look = rig()->lookAngle, tilt = rig()->tiltAngle;
    const uint64_t first_mesh = eng::Navigation::mesh()->serial();
    EXPECT_FALSE(eng::Navigation::mesh()->from_cache());

    // 1. A sound edit that moves a soldier and the clock, not the ground: the level is rebuilt,
    //    its mesh read back from the cache.
    json doc = watch_example();
    doc["levels"][0]["time"] = 200;
    doc["levels"][0]["enemy_waves"][0]["enemies"][0]["position"] = {-8, 0, 2};
    write(doc);
    seconds(2, watch);
    EXPECT_EQ(watch.reloads(), 1);
    EXPECT_EQ(watch.error(), "");
    auto pm2 = PlayerManager::myScript.ref();
    ASSERT_TRUE(pm2);
    EXPECT_FALSE(pm);  // the old level is gone
    EXPECT_NEAR(TimerScript::myScript->TimerTimeInSec, 200, 2);
    EXPECT_LT(eng::distance(pm2->transform().position(), before), 0.5f);
    EXPECT_NEAR(rig()->lookAngle, look, 0.5f);
    EXPECT_NEAR(rig()->tiltAngle, tilt, 0.5f);
    ASSERT_TRUE(eng::Navigation::mesh());
    EXPECT_NE(eng::Navigation::mesh()->serial(), first_mesh);
    EXPECT_TRUE(eng::Navigation::mesh()->from_cache());
    EXPECT_NE(watch.overlay_text().find("Level reloaded"), std::string::npos);

    // 2. A bad edit: shown with its path and field; the level plays on untouched.
    json bad = doc;
    bad["levels"][0]["time"] = "long";
    write(bad);
    seconds(2, watch);
    EXPECT_EQ(watch.reloads(), 1);
    EXPECT_EQ(watch.error(), path + ": levels[0].time: must be a number");
    EXPECT_NE(watch.overlay_text().find(path + ": levels[0].time"), std::string::npos);
    EXPECT_TRUE(pm2);  // not rebuilt
    EXPECT_EQ(eng::Scenes::active_name(), SceneNames::MilitaryEnvi);
    ASSERT_NE(custom_level(), nullptr);
    EXPECT_EQ(custom_level()->file->levels[0].time, 200);
    seconds(4, watch);
    EXPECT_NE(watch.overlay_text(), "");  // stays up until the file is fixed

    // 3. The fix, which also moves a block: rebuilt on a newly baked mesh, the error gone.
    doc["levels"][0]["geometry"][2]["position"] = {-8, 1, 8};
    write(doc);
    seconds(2, watch);
    EXPECT_EQ(watch.reloads(), 2);
    EXPECT_EQ(watch.error(), "");
    EXPECT_EQ(watch.overlay_text().find("not reloaded"), std::string::npos);
    ASSERT_NE(level_block("Crate"), nullptr);
    EXPECT_LT(eng::distance(level_block("Crate")->transform().position(), eng::Vec3{-8, 1, 8}),
              1e-3f);
    EXPECT_FALSE(eng::Navigation::mesh()->from_cache());
    seconds(4, watch);
    EXPECT_EQ(watch.overlay_text(), "");  // the notice goes after a few seconds
}

// A file an editor is still writing is read again until two reads agree: the half written
// first is never taken for a bad edit.
TEST_F(LevelWatchRun, AHalfWrittenFileIsNotTaken) {
    LevelFileWatch watch(path);
    json doc = watch_example();
    doc["levels"][0]["time"] = 180;
    const std::string full = doc.dump(1);
    frames(1, &watch);  // the first look: nothing changed yet
    write_text(full.substr(0, full.size() / 2));
    seconds(1.05, watch);  // the next look sees the change and reads the half
    write_text(full.substr(0, full.size() * 3 / 4));
    seconds(0.25, watch);  // the second read disagrees with the first
    write_text(full);
    seconds(2, watch);
    EXPECT_EQ(watch.error(), "");
    EXPECT_EQ(watch.edits(), 1);
    EXPECT_EQ(watch.reloads(), 1);
    EXPECT_NEAR(TimerScript::myScript->TimerTimeInSec, 180, 2);
}

}  // namespace

// Reading a custom file: the level asked for, its scene, and faults named by path and field.
TEST(CustomLevelFile, PicksItsLevelAndSceneAndNamesFaults) {
    eng::test::Harness h;
    begin_run(h.engine());
    const json doc = watch_example();
    auto ok = parse_custom_level(doc.dump(), "yard.json", 0);
    ASSERT_TRUE(ok) << ok.error.text();
    EXPECT_EQ(ok.level->level, 2);
    EXPECT_EQ(ok.level->scene, SceneNames::MilitaryEnvi);
    auto edited = [&](const std::function<void(json&)>& edit) {
        json d = doc;
        edit(d);
        return d.dump();
    };
    struct Case {
        const char* what;
        std::string text;
        int level;
        const char* field;
        const char* message;  // null: any
    };
    const Case cases[] = {
        {"a level it lacks", doc.dump(), 3, "levels", "has no level 3 (it has 2)"},
        {"a bad time", edited([](json& d) { d["levels"][0]["time"] = -5; }), 0, "levels[0].time",
         "must be within 1..86400"},
        {"an unknown enemy kind",
         edited([](json& d) { d["levels"][0]["enemy_waves"][0]["enemies"][1]["type"] = "ghost"; }),
         2, "levels[0].enemy_waves[0].enemies[1].type", nullptr},
        {"half a file", doc.dump().substr(0, 300), 0, "(file)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto res = parse_custom_level(c.text, "yard.json", c.level);
        ASSERT_FALSE(res);
        EXPECT_EQ(res.error.path, "yard.json");
        EXPECT_EQ(res.error.field, c.field);
        if (c.message) {
            EXPECT_EQ(res.error.message, c.message);
        }
    }
}
