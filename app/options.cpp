/*
 * Turns the argument list into an Options value, copies some of those options into the engine's
 * settings, and prints the reminders stored beside the preference file. Parsing is one pass over
 * the arguments that checks each value where it is read, followed by checks on combinations, which
 * therefore do not depend on the order of the options. Errors travel back as text, an empty string
 * meaning success, and the caller prints them.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdk/ad_house.h"
#include "engine/sdk/notifications.h"
#include "game/state/RunSettings.h"

// The limits quoted in this text are written out again in parse_options, so a change to the level
// range, for example, has to be made in both places.
const char* options_help() {
    return "Usage: strikepoint [options]\n"
           "  --headless            run without window or sound\n"
           "  --demo                headless demo: the bot plays level 1 (scripts/play without a "
           "display)\n"
           "  --scene NAME          scene to start in (default: Start)\n"
           "  --level N             level to play (1-15)\n"
           "  --autoplay            let the bot play through the real controls\n"
           "  --seed S              seed of the engine's random generator (default 1)\n"
           "  --seconds T           game seconds to run, then exit\n"
           "  --prefs PATH          preference file (default: the user's data directory)\n"
           "  --config-url URL      address of the configuration document\n"
           "  --promo-url URL       address of the promotion document\n"
           "  --ads MODE            stand-in adverts: house (default), off, fail:N (network N\n"
           "                        fills nothing), slow:MS (loads take MS ms); join with ','\n"
           "  --screenshot FILE     render offscreen and write a PNG at the end of the run\n"
           "  --size WxH            window or screenshot size (default 1280x720)\n"
           "  --touch               on-screen sticks and pads driven by the mouse\n"
           "  --fixed-scale         keep the 3D view at the quality's resolution even when\n"
           "                        frames run slower than 60 fps\n"
           "  --dev-keys            developer shortcuts: K counts a target done, O opens the "
           "revive offer,\n"
           "                        T blows up every barrel, L sets off every mine; the menu\n"
           "                        offers the ad test menu\n"
           "  --notifications       list the reminders the last launch scheduled, and exit\n"
           "  --json                print the run summary as one JSON object\n"
           "  --verbose             also print the program's developer log lines\n"
           "  --record FILE         write the run's seed, options and every input event to FILE\n"
           "  --replay FILE         play a recording back (headless, or in the window)\n"
           "  --screenshot-at N     with --replay: save frame N as a PNG (--screenshot names it)\n"
           "  --campaign            with --headless: the bot plays levels 1 to 15 from a fresh\n"
           "                        store through the menus, one line per level and a total\n"
           "  --level-file FILE     play a level of FILE, a level file outside the campaign\n"
           "                        (--level N picks the level, default its first); in the\n"
           "                        window or headless (with --autoplay, --json)\n"
           "  --watch               with --level-file in the window: rebuild the level each\n"
           "                        time FILE changes, keeping where the player stands\n"
           "  --check-levels [FILE...]  check level files (default: the shipped ones), print\n"
           "                        each problem with its file, level and field, and exit\n"
           "  --help                this text\n";
}

namespace {

// Digits only: no sign, no spaces, nothing after, and within 64 bits.
bool options_whole_number(const std::string& v, unsigned long long& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so anything longer is refused
    // outright. A 20-digit number can still be too big, as 99999999999999999999 is; strtoull
    // reports that one through errno.
    if (v.empty() || v.size() > 20) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an error left by an
    // earlier call would otherwise make a good number look bad.
    errno = 0;
    out = std::strtoull(v.c_str(), nullptr, 10);
    return errno == 0;
}

// Accepts what strtod can read to the very end of the text: "1.5" and "1e3" (1000) pass, while
// "2s" fails because reading stops at the "s". Leading white space is tested separately because
// strtod skips it, and isfinite is there because strtod also reads "inf" and "nan".
bool options_seconds(const std::string& v, double& out) {
    if (v.empty() || std::isspace((unsigned char)v[0])) return false;
    char* end = nullptr;
    out = std::strtod(v.c_str(), &end);
    return *end == 0 && std::isfinite(out) && out >= 0 && out <= 1e6;
}

}  // namespace

// Writes straight into `o` as it goes, so after an error `o` holds whatever was read before the
// bad argument and should not be used. When an option that takes a single value is repeated, the
// last one wins.
std::string parse_options(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as a value and moves `i` past it, so the loop does not read
        // it again as an option. Returns false, leaving `dst` alone, when the command line ends
        // first.
        auto need = [&](std::string& dst) -> bool {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--demo") {
            o.demo = true;
            // Setting this here is enough to keep main from opening a window for the demo.
            o.headless = true;
        } else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--campaign")
            o.campaign = true;
        else if (a == "--check-levels") {
            o.check_levels = true;
            // rfind with position 0 tests only the start of the argument, so names are collected
            // until the next one beginning with "--". With "--check-levels a b --json" the files
            // are a and b, and --json is parsed as usual. No names at all leaves the list empty,
            // which selects the shipped files.
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                o.level_files.push_back(argv[++i]);
        } else if (a == "--json")
            o.json = true;
        else if (a == "--touch")
            o.touch = true;
        else if (a == "--fixed-scale")
            o.fixed_scale = true;
        else if (a == "--dev-keys")
            o.dev_keys = true;
        else if (a == "--notifications")
            o.notifications = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--scene") {
            // An empty name is refused because an empty scene means "not given" to the code that
            // picks the opening scene.
            if (!need(o.scene) || o.scene.empty()) return "--scene needs a name";
        } else if (a == "--prefs") {
            if (!need(o.prefs) || o.prefs.empty()) return "--prefs needs a path";
        } else if (a == "--config-url") {
            // An empty address is accepted and has the same effect as leaving the option out,
            // since put_run_settings skips empty strings.
            if (!need(o.config_url)) return "--config-url needs an address";
        } else if (a == "--promo-url") {
            if (!need(o.promo_url)) return "--promo-url needs an address";
        } else if (a == "--record") {
            if (!need(o.record) || o.record.empty()) return "--record needs a file";
        } else if (a == "--level-file") {
            if (!need(o.level_file) || o.level_file.empty()) return "--level-file needs a file";
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--replay") {
            if (!need(o.replay) || o.replay.empty()) return "--replay needs a file";
        } else if (a == "--screenshot-at") {
            unsigned long long n = 0;
            // Frame 0 is refused because zero or less means that no frame was asked for, both in
            // main and in the headless run.
            if (!need(v) || !options_whole_number(v, n) || n < 1 || n > 100000000)
                return "--screenshot-at takes a frame number from 1 (got '" + v + "')";
            o.screenshot_at = (long long)n;
        } else if (a == "--ads") {
            if (!need(o.ads)) return "--ads needs a mode";
            // The parsed mode is dropped: parsing here only reports a bad value before the run
            // starts. The text itself stays in o.ads and is passed on by put_run_settings.
            eng::sdk::AdMode mode;
            if (std::string bad = eng::sdk::parse_ad_mode(o.ads, mode); !bad.empty())
                return "--ads: " + bad;
        } else if (a == "--screenshot") {
            if (!need(o.screenshot)) return "--screenshot needs a file";
        } else if (a == "--level" || a == "--seed" || a == "--seconds" || a == "--size") {
            if (!need(v)) return a + " needs a value";
            if (a == "--level") {
                unsigned long long n = 0;
                // Zero is kept out because a level of 0 stands for "none given", as the demo's
                // default and the --campaign check below rely on.
                if (!options_whole_number(v, n) || n < 1 || n > 15)
                    return "--level takes a number from 1 to 15 (got '" + v + "')";
                o.level = int(n);
            } else if (a == "--seed") {
                unsigned long long n = 0;
                if (!options_whole_number(v, n))
                    return "--seed takes a whole number from 0 to 18446744073709551615 (got '" + v +
                           "')";
                o.seed = n;
            } else if (a == "--seconds") {
                double f = 0;
                if (!options_seconds(v, f))
                    return "--seconds takes a number of seconds from 0 to 1000000 (got '" + v +
                           "')";
                // Zero counts as a given length: the headless run uses its own default only when
                // this is negative.
                o.seconds = float(f);
            } else {
                unsigned long long w = 0, h = 0;
                auto x = v.find('x');
                // The missing "x" must be tested first, since the substr calls depend on a real
                // position. For "1280x720" the halves are "1280" and "720"; "1280x720x2" fails
                // because its second half, "720x2", is not all digits, and "x720" fails on an
                // empty width.
                if (x == std::string::npos || !options_whole_number(v.substr(0, x), w) ||
                    !options_whole_number(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 ||
                    h > 16384)
                    return "--size takes WxH, each from 64 to 16384 (got '" + v + "')";
                o.width = int(w);
                o.height = int(h);
                // Lets a replay's saved frame tell a requested size from the default one; without
                // a request it keeps the size the run already has.
                o.size_given = true;
            }
        } else {
            return "unknown option '" + a + "' (see --help)";
        }
    }
    // These checks wait until every argument has been read, so "--screenshot-at 5 --replay f" and
    // the reverse order are treated alike.
    if (o.screenshot_at > 0 && o.replay.empty()) return "--screenshot-at needs --replay";
    if (!o.record.empty() && !o.replay.empty()) return "--record and --replay cannot be combined";
    if (o.campaign && (!o.replay.empty() || !o.record.empty() || o.level > 0 || !o.scene.empty()))
        return "--campaign plays every level from the menu: no --scene, --level, --record or "
               "--replay";
    if (!o.level_file.empty()) {
        if (o.campaign || !o.scene.empty() || !o.record.empty() || !o.replay.empty() || o.demo)
            return "--level-file plays its own level: no --campaign, --demo, --scene, --record or "
                   "--replay";
    }
    if (o.watch && o.level_file.empty()) return "--watch needs --level-file";
    // A screenshot rules out the window just as --headless does, because main sends such a run to
    // the headless path.
    if (o.watch && (o.headless || !o.screenshot.empty()))
        return "--watch needs the window: no --headless or --screenshot";
    return {};
}

// Adds an entry only for an option that was set, so a key the user did not ask for is left as
// `cfg` already had it, absent or filled. Switches are stored as the text "1".
void put_run_settings(const Options& opt, eng::EngineConfig& cfg) {
    namespace rs = game::run_settings;
    if (opt.touch) cfg.settings[rs::Touch] = "1";
    if (opt.dev_keys) cfg.settings[rs::DevKeys] = "1";
    if (!opt.config_url.empty()) cfg.settings[rs::ConfigUrl] = opt.config_url;
    if (!opt.promo_url.empty()) cfg.settings[rs::PromoUrl] = opt.promo_url;
    if (!opt.ads.empty()) cfg.settings[rs::Ads] = opt.ads;
}

int list_notifications(const std::string& prefs) {
    const std::string path = eng::sdk::Notifications::file_beside(prefs);
    std::vector<eng::sdk::LocalNotification> list;
    std::string error;
    // No file simply means nothing to list and counts as success, whereas a file that exists but
    // cannot be read returns 1.
    if (!std::filesystem::exists(path)) {
        std::printf("no reminders scheduled (%s does not exist)\n", path.c_str());
        return 0;
    }
    if (!eng::sdk::Notifications::read_file(path, list, error)) {
        std::fprintf(stderr, "strikepoint: %s\n", error.c_str());
        return 1;
    }
    // Orders by due time, not by when each reminder was scheduled: one scheduled at 1000 with a 2
    // hour delay is due at 8200, after one scheduled at 4000 with 1 hour, due at 7600. The stable
    // sort keeps reminders due at the same moment in the order they were read.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.scheduled_at + a.delay_hours * 3600 < b.scheduled_at + b.delay_hours * 3600;
    });
    std::printf("%zu reminder%s scheduled (%s)\n", list.size(), list.size() == 1 ? "" : "s",
                path.c_str());
    for (const auto& n : list) {
        // Must stay the same sum as in the sort above, or the printed times would no longer run in
        // order.
        const std::time_t due = std::time_t(n.scheduled_at + n.delay_hours * 3600);
        char when[32] = "?";
        // The time is shown in the machine's local zone. localtime_r returns null for a time it
        // cannot convert, and the "?" already in the buffer is printed instead.
        if (std::tm tm{}; localtime_r(&due, &tm))
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &tm);
        std::printf("  in %4g h  %s  %s:%s\n", n.delay_hours, when, n.title.c_str(),
                    n.message.c_str());
    }
    return 0;
}
