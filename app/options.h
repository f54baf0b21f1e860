#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

// Command-line options of the strikepoint binary.
struct Options {
    bool help = false;
    bool headless = false;
    bool demo = false;
    bool autoplay = false;
    bool json = false;
    bool touch = false;
    bool fixed_scale = false;  // the 3D view never drops its resolution under slow frames
    bool dev_keys = false;
    bool notifications = false;  // list the scheduled reminders and exit
    bool verbose = false;        // print the program's developer log lines too
    std::string scene;
    int level = 0;  // 0: keep the stored current level
    uint64_t seed = 1;
    float seconds = -1;  // < 0: until the run ends (headless) or the window closes
    std::string prefs;
    std::string config_url;
    std::string promo_url;
    std::string ads;  // stand-in ad networks: house (default), off, fail:N, slow:MS
    std::string screenshot;
    int width = 1280, height = 720;
    std::string record;           // write the run's seed, options and input here at its end
    std::string replay;           // play this recording back instead of taking input
    long long screenshot_at = 0;  // > 0: save the picture after this frame
    bool size_given = false;
    bool check_levels = false;             // check level files and exit
    std::vector<std::string> level_files;  // ...these, or the shipped ones when empty
    bool campaign = false;                 // the bot plays levels 1 to 15 through the menus
    std::string level_file;                // play this level file instead of the campaign's
    bool watch = false;                    // with level_file in the window: reload on change
};

// Prints the reminders scheduled beside the preference file `prefs` ("" for the default), soonest
// first; returns the exit status (1 when the schedule cannot be read).
int list_notifications(const std::string& prefs);

// Returns an error text, or empty on success.
std::string parse_options(int argc, char** argv, Options& out);
const char* options_help();
// The run settings the game reads (touch controls, developer keys, document addresses).
void put_run_settings(const Options& opt, eng::EngineConfig& cfg);
