// Replays of sessions that start in the menus, as every window session does: the summary reports
// the level played on the way, and the configuration and promotion documents come from the
// recording, never from the addresses its settings name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/scenes.h"
#include "engine/input/input_log.h"
#include "engine/net/http.h"
#include "engine/sdk/ad_house.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/scenes/Run.h"
#include "game/state/RunSettings.h"
#include "game/state/SceneNames.h"
#include "support/run_binary.h"
#include "tools/autoplay/campaign.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool level_won_now() {
    auto gm = game::GameManager::myScript.ref();
    auto hud = game::PlayAreaManager::myScript.ref();
    return (gm && gm->LevelComplete_Obj && gm->LevelComplete_Obj->active_in_hierarchy()) ||
           (hud && hud->Obj_LC && hud->Obj_LC->active_in_hierarchy());
}

json run_settings_header(const std::map<std::string, std::string>& settings) {
    return {{"scene", game::SceneNames::Start},
            {"level", 0},
            {"seed", 1},
            {"autoplay", false},
            {"touch", true},
            {"dev_keys", false},
            {"headless", true},
            {"seconds", -1.0},
            {"width", 1280},
            {"height", 720},
            {"screen", {1280, 720}},
            {"settings", settings},
            {"store", json::array()}};
}

// A person's session as the window records it: from the first screen through the main menu,
// level selection and gun page into level 1, played to its win, and a moment of the result.
json record_menu_session(const std::map<std::string, std::string>& settings) {
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 1;
    cfg.prefs = eng::EngineConfig::PrefsKind::Memory;
    cfg.settings = settings;
    eng::Engine engine(cfg);
    eng::Screen::set_size(1280, 720);
    eng::InputLog::start_recording(run_settings_header(settings));
    game::begin_run(engine);
    eng::sdk::ad_house().settings().auto_close_after = 1.0f;
    EXPECT_TRUE(engine.scenes().load(game::SceneNames::Start));
    autoplay::Campaign campaign(autoplay::Bot::Settings{}, 1, 1);
    int after = -1;
    for (int f = 0; f < 60 * 900 && after != 0; ++f) {
        if (after < 0) campaign.tick();
        eng::Http::settle(3.0);
        engine.step();
        eng::InputLog::note_frame(cfg.fixed_frame_time);
        if (after > 0) --after;
        if (after < 0 && game::SceneNames::IsLevelScene(engine.scenes().active_name()) &&
            level_won_now()) {
            campaign.level_over(true);
            after = 30;
        }
    }
    EXPECT_EQ(after, 0) << "the bot did not win level 1 from the menus";
    json doc = eng::InputLog::recording();
    eng::InputLog::stop();
    return doc;
}

struct ReplayRun {
    int exit_code = -1;
    json summary;
};

ReplayRun replay(const fs::path& file) {
    eng::test::BinaryRun b = eng::test::run_binary("--headless --json --replay " + file.string());
    return {b.exit_code, json::parse(b.out, nullptr, false)};
}

class MenuReplay : public ::testing::Test {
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
    fs::path write(const std::string& name, const json& doc) {
        fs::path p = dir / name;
        std::ofstream(p) << doc.dump();
        return p;
    }
};

}  // namespace

TEST_F(MenuReplay, TheSummaryReportsTheLevelPlayedAndTheDocumentsComeFromTheRecording) {
    // The run reads its documents from copies the test owns, then the copies are spoiled: a
    // replay that fetched them again would not play the same.
    const fs::path config = dir / "GameData.xml", promo = dir / "Action.xml";
    const std::string shipped = eng::Application::content_dir() + "/config";
    fs::copy_file(shipped + "/GameData.xml", config);
    fs::copy_file(shipped + "/PromotionXmls/Action.xml", promo);
    json doc = record_menu_session({{game::run_settings::Touch, "1"},
                                    {game::run_settings::ConfigUrl, "file://" + config.string()},
                                    {game::run_settings::PromoUrl, "file://" + promo.string()}});
    ASSERT_TRUE(doc.contains("documents"));
    ASSERT_GE(doc["documents"]["transfers"].size(), 2u);
    ReplayRun first = replay(write("session.json", doc));
    std::ofstream(config) << "<GameData><nothing/></GameData>";
    std::ofstream(promo) << "not a document";

    ASSERT_TRUE(first.summary.is_object());
    const json& s = first.summary;
    EXPECT_EQ(s["start_scene"], game::SceneNames::Start);
    ASSERT_EQ(s["levels"].size(), 1u) << s.dump();
    EXPECT_EQ(s["levels"][0]["level"], 1);
    EXPECT_EQ(s["levels"][0]["scene"], game::SceneNames::MudEnvi);
    EXPECT_EQ(s["levels"][0]["outcome"], "win");
    EXPECT_GT(s["levels"][0]["shots_fired"].get<int>(), 0);
    EXPECT_GT(s["levels"][0]["level_time"].get<double>(), 1.0);
    // The summary's own figures are the level's.
    EXPECT_EQ(s["level"], 1);
    EXPECT_EQ(s["outcome"], "win");
    EXPECT_EQ(s["shots_fired"], s["levels"][0]["shots_fired"]);
    EXPECT_EQ(s["unlocked_levels"], 2);

    // Spoiled files, or addresses rewritten to a system file: the replay plays the same.
    EXPECT_EQ(replay(write("session-again.json", doc)).summary, s);
    doc["run"]["settings"][game::run_settings::ConfigUrl] = "file:///etc/passwd";
    doc["run"]["settings"][game::run_settings::PromoUrl] = "file:///etc/passwd";
    EXPECT_EQ(replay(write("session-passwd.json", doc)).summary, s);
}

TEST_F(MenuReplay, AReplayAsksTheNetworkAndTheDiskForNothing) {
    json doc = record_menu_session({{game::run_settings::Touch, "1"}});
    // An older recording, without the documents, whose settings name a system file.
    doc.erase("documents");
    doc["run"]["settings"][game::run_settings::ConfigUrl] = "file:///etc/passwd";
    doc["run"]["settings"][game::run_settings::PromoUrl] = "file:///etc/passwd";
    const fs::path file = write("old.json", doc);

    eng::ReplayFile loaded;
    std::string err;
    ASSERT_TRUE(eng::InputLog::load(file.string(), loaded, &err)) << err;
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 1;
    cfg.prefs = eng::EngineConfig::PrefsKind::Memory;
    cfg.settings = loaded.run["settings"].get<std::map<std::string, std::string>>();
    eng::Engine engine(cfg);
    eng::Screen::set_size(1280, 720);
    ASSERT_TRUE(eng::InputLog::start_replay(std::move(loaded), &err)) << err;
    game::begin_run(engine);
    eng::sdk::ad_house().settings().auto_close_after = 1.0f;
    ASSERT_TRUE(engine.scenes().load(game::SceneNames::Start));
    bool reached_menu = false;
    for (uint64_t f = 0; f < eng::InputLog::replay_frames(); ++f) {
        engine.step(eng::InputLog::feed_next_frame(cfg.fixed_frame_time));
        reached_menu |= engine.scenes().active_name() == game::SceneNames::Menu;
    }
    EXPECT_EQ(eng::Http::fetches(), 0);
    // Offline, on the built-in values: the start screen still hands over to the menu.
    EXPECT_TRUE(reached_menu);
    eng::InputLog::stop();
    // The binary plays it to the end as well.
    EXPECT_NE(replay(file).exit_code, 2);
}

namespace {

// The binary's exit code and what it wrote to stdout and stderr; `args` is shell text.
struct Output {
    int exit_code = -1;
    std::string text;
};
Output run_binary(const std::string& args) {
    Output o;
    std::string cmd = std::string(SP_BINARY_DIR) + "/strikepoint " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return o;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) o.text.append(buf.data(), n);
    int status = pclose(p);
    o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

}  // namespace

// Files named on the command line: refused with the file named and exit 2 for a replay, and a
// reminder schedule with numbers out of range is never listed.
TEST_F(MenuReplay, CommandLineFilesPastTheirBoundsAreRefusedNamingThem) {
    const fs::path big = dir / "big.json";
    std::ofstream(big).close();
    fs::resize_file(big, size_t(100) << 20);
    const fs::path fifo = dir / "fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& p : {big, fifo, dir}) {
        SCOPED_TRACE(p.string());
        Output o = run_binary("--headless --replay " + p.string());
        EXPECT_EQ(o.exit_code, 2);
        EXPECT_NE(o.text.find("strikepoint: " + p.string() + ": is "), std::string::npos) << o.text;
    }

    // A FIFO or folder named as a file the run writes at its end is refused before it starts.
    for (const std::string& args :
         {"--headless --record " + fifo.string(), "--headless --screenshot " + dir.string()}) {
        Output o = run_binary(args);
        EXPECT_EQ(o.exit_code, 2) << args;
        EXPECT_NE(o.text.find(", not a regular file"), std::string::npos) << o.text;
    }

    // A recorded run's own numbers are range-checked like the command line's.
    json bad = {{"version", 1},
                {"run", run_settings_header({})},
                {"steps", json::array()},
                {"events", json::array()}};
    bad["run"]["seconds"] = -1e300;
    Output seconds = run_binary("--headless --replay " + write("seconds.json", bad).string());
    EXPECT_EQ(seconds.exit_code, 2);
    EXPECT_NE(seconds.text.find("run.seconds"), std::string::npos) << seconds.text;

    const fs::path prefs = dir / "prefs.sqlite3";
    std::ofstream(dir / "notifications.json")
        << R"({"notifications": [{"id": 1e30, "delay_hours": 1e308, "title": "x"}]})";
    Output o = run_binary("--notifications --prefs " + prefs.string());
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_NE(o.text.find("notifications[0].id"), std::string::npos) << o.text;
    EXPECT_EQ(o.text.find("1e+308"), std::string::npos) << o.text;
    EXPECT_EQ(o.text.find("reminder"), std::string::npos) << o.text;
}
