#include "app/options.h"

#include <cstdlib>
#include <string>

#include "game/state/RunSettings.h"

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
           "  --screenshot FILE     render offscreen and write a PNG at the end of the run\n"
           "  --size WxH            window or screenshot size (default 1280x720)\n"
           "  --touch               on-screen sticks and pads driven by the mouse\n"
           "  --dev-keys            developer shortcuts: C counts a target done, O opens the "
           "revive offer\n"
           "  --json                print the run summary as one JSON object\n"
           "  --help                this text\n";
}

std::string parse_options(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            o.headless = true;
        } else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--json")
            o.json = true;
        else if (a == "--touch")
            o.touch = true;
        else if (a == "--dev-keys")
            o.dev_keys = true;
        else if (a == "--scene") {
            if (!need(o.scene)) return "--scene needs a name";
        } else if (a == "--prefs") {
            if (!need(o.prefs)) return "--prefs needs a path";
        } else if (a == "--config-url") {
            if (!need(o.config_url)) return "--config-url needs an address";
        } else if (a == "--promo-url") {
            if (!need(o.promo_url)) return "--promo-url needs an address";
        } else if (a == "--screenshot") {
            if (!need(o.screenshot)) return "--screenshot needs a file";
        } else if (a == "--level" || a == "--seed" || a == "--seconds" || a == "--size") {
            if (!need(v)) return a + " needs a value";
            char* end = nullptr;
            if (a == "--level") {
                long n = std::strtol(v.c_str(), &end, 10);
                if (*end || n < 1 || n > 15) return "--level takes a number from 1 to 15";
                o.level = int(n);
            } else if (a == "--seed") {
                unsigned long long n = std::strtoull(v.c_str(), &end, 10);
                if (*end) return "--seed takes a whole number";
                o.seed = n;
            } else if (a == "--seconds") {
                float f = std::strtof(v.c_str(), &end);
                if (*end || f < 0) return "--seconds takes a number of seconds";
                o.seconds = f;
            } else {
                int w = 0, h = 0;
                if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64)
                    return "--size takes WxH";
                o.width = w;
                o.height = h;
            }
        } else {
            return "unknown option '" + a + "' (see --help)";
        }
    }
    return {};
}

void put_run_settings(const Options& opt, eng::EngineConfig& cfg) {
    namespace rs = game::run_settings;
    if (opt.touch) cfg.settings[rs::Touch] = "1";
    if (opt.dev_keys) cfg.settings[rs::DevKeys] = "1";
    if (!opt.config_url.empty()) cfg.settings[rs::ConfigUrl] = opt.config_url;
    if (!opt.promo_url.empty()) cfg.settings[rs::PromoUrl] = opt.promo_url;
}
