/*
 * Turns the command line into one run and its exit code. Help, the level check and the reminder
 * list answer and leave before the store and output paths are looked at. What remains goes to the
 * campaign, the window or the headless run, in that order, and 2 is returned here for options or
 * paths that cannot be used.
 */
#include <cstdio>
#include <cstdlib>

#include "app/campaign.h"
#include "app/headless.h"
#include "app/level_check.h"
#include "app/options.h"
#include "app/window.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

int main(int argc, char** argv) {
    Options opt;
    std::string err = parse_options(argc, argv, opt);
    if (!err.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", err.c_str());
        return 2;
    }
    eng::Log::set_verbose(opt.verbose);
    if (opt.help) {
        std::fputs(options_help(), stdout);
        return 0;
    }
    if (opt.check_levels) return run_level_check(opt);
    if (opt.notifications) return list_notifications(opt.prefs);
    // A folder, FIFO or device named as the store is refused before anything opens it.
    if (!opt.demo || !opt.prefs.empty()) {
        // Resolved for this check only: opt.prefs stays empty, which run_campaign reads as a
        // request for an in-memory store.
        std::string path = opt.prefs.empty() ? eng::default_prefs_path() : opt.prefs;
        if (std::string bad = eng::prefs_path_problem(path); !bad.empty()) {
            std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
            return 2;
        }
    }
    // Files the run writes at its end are checked before it starts.
    for (const std::string* out : {&opt.record, &opt.screenshot})
        if (!out->empty())
            if (std::string bad = eng::not_a_regular_file(*out); !bad.empty()) {
                std::fprintf(stderr, "strikepoint: %s: %s\n", out->c_str(), bad.c_str());
                return 2;
            }
    if (opt.campaign) return run_campaign(opt);
    if (!opt.headless && opt.screenshot.empty() && opt.screenshot_at <= 0) {
        int rc = run_windowed(opt);
        // A negative result is no exit code but falls through to the headless run.
        if (rc >= 0) return rc;
        std::fputs("strikepoint: running headless instead\n", stderr);
    }
    return run_headless(opt);
}
