#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/run_summary.h"
#include "engine/core/engine.h"
#include "engine/input/input_log.h"
#include "engine/prefs/prefs.h"
#include "game/content/CustomLevel.h"

// What sets one runner's engine apart from another's.
struct SessionKind {
    bool headless = true;
    bool memory_store = false;  // a store in memory that starts empty; else the file opt.prefs
    bool bot_controls = false;  // the bot plays the phone's on-screen controls
    bool nav_cache = true;      // baked meshes are kept between runs
    bool run_settings = true;   // the options' run settings (a replay brings the recording's)
    eng::LogLevel log_level = eng::LogLevel::Warning;
};

// The engine configuration of a run of `opt`.
eng::EngineConfig session_config(const Options& opt, const SessionKind& kind);

// What a recording starts from besides its options: the store and the screen size.
struct RecordedStart {
    std::vector<std::pair<std::string, eng::PrefsBackend::Value>> store;
    int screen[2] = {0, 0};
};
// The recording's options and engine settings over `opt` and `cfg`, its start into `start`.
// Returns an error text naming the field, or empty.
std::string replay_options(const nlohmann::json& run, Options& opt, eng::EngineConfig& cfg,
                           RecordedStart& start);
// What a recording says about its run: seed, options, screen, engine settings, starting store.
nlohmann::json run_header(const Options& opt, const eng::EngineConfig& cfg, eng::Engine& engine);

// Renders the running engine offscreen into opt.screenshot; returns the exit code.
int write_screenshot(const Options& opt);

// The first scene of a session and what is checked before it opens.
struct Opening {
    std::string scene;
    int level = 0;                            // > 0: becomes the current level
    std::vector<std::string> checked;         // scenes whose content must be sound (empty: `scene`)
    bool level_must_exist = false;            // a level scene must hold the current level
    bool self_closing_adverts = false;        // nobody presses close: advert pages close themselves
    std::optional<game::CustomLevel> custom;  // a level file played instead of the scene's own
};

// --level-file: reads and checks the file, picks its level, and points `opt` at the scene and
// level that play it; the error names the path and field (bad input: exit 2).
std::string plan_level_file(Options& opt, std::optional<game::CustomLevel>& out);

// One run of the game, whichever runner drives it: the engine, the first scene, the input log
// (recording or replay), the frames and the run's own figures. The runner keeps its loop.
class RunSession {
public:
    RunSession(const Options& opt, const eng::EngineConfig& cfg);
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    eng::Engine& engine() { return *engine_; }
    const eng::EngineConfig& config() const { return cfg_; }

    // The recording becomes the run's input: its store replaces this one's and the screen takes
    // its size. False (with the reason) when it cannot be played.
    bool replay(eng::ReplayFile doc, const RecordedStart& start, std::string* err);
    // The run is recorded from here on, its header saying what it starts from.
    void record();
    // Begins the run and loads the first scene; an error text (bad input) when it cannot.
    std::string open(const Opening& o);

    // One frame of `dt` game seconds, noted in a recording.
    void step(float dt);
    // Calls `frame` until it returns false or the game asks to quit.
    void run(const std::function<bool()>& frame);
    // The configuration documents are read on the transfer thread; waiting for them before a
    // step makes each land in the frame after it was asked for, so a seed plays the same on a
    // busy machine as on an idle one. The waits are capped over the whole session.
    void settle_transfers();

    // The run's figures: game time, frames and the store's.
    void fill_run_figures(RunSummary& s) const;
    // The stand-in adverts' tally and the advert on screen.
    void fill_advert_figures(RunSummary& s) const;
    // Writes the recording to `path` ("" writes nothing); false, said on stderr, when it cannot.
    bool save_recording(const std::string& path) const;

private:
    Options opt_;
    eng::EngineConfig cfg_;
    std::unique_ptr<eng::Engine> engine_;
    double transfer_wait_ = 3.0;  // wall seconds left for settle_transfers
};
