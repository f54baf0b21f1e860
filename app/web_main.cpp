// The page's entry: the game in a canvas, one frame per animation frame of the browser. The
// page's address gives the options (?autoplay=1&level=1&seed=3 is --autoplay --level 1 --seed 3).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "app/run_session.h"
#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/desktop.h"
#include "engine/render/window.h"
#include "game/enemies/EnemyStatus.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"

namespace {

// The options the page's query names, as command-line words. A switch is on for "1", "true" or
// no value, off for anything else.
std::vector<std::string> query_words() {
    std::string query = emscripten_run_script_string(
        "typeof location !== 'undefined' ? location.search.slice(1) : ''");
    static const std::set<std::string> switches = {
        "autoplay", "headless", "json", "fixed-scale", "dev-keys", "verbose", "campaign", "demo"};
    std::vector<std::string> words;
    size_t i = 0;
    while (i < query.size()) {
        size_t j = query.find('&', i);
        if (j == std::string::npos) j = query.size();
        std::string pair = query.substr(i, j - i);
        i = j + 1;
        if (pair.empty()) continue;
        auto eq = pair.find('=');
        std::string key = pair.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        std::replace(key.begin(), key.end(), '_', '-');
        if (key == "fight") {
            words.push_back("--fight");
            continue;
        }
        if (switches.count(key)) {
            if (value.empty() || value == "1" || value == "true") words.push_back("--" + key);
            continue;
        }
        words.push_back("--" + key);
        words.push_back(value);
    }
    return words;
}

// ?fight=1: level 1's last wave (four soldiers firing and running) is made to fight the player,
// who cannot die, and the page's frame rate is logged every ten seconds from then on.
struct FightMeasure {
    bool on = false;
    int guard = 0;
    int stage = 0;
    double stage_at = 0;  // game seconds
    double wall_from = 0;
    int frames = 0;

    void frame(eng::Engine& engine) {
        using namespace game;
        const double t = engine.clock().unscaled_time;
        auto* script = Level_Info::myScript.get();
        if (!on || !script) return;
        if (auto pm = PlayerManager::myScript.ref()) pm->PlayerHealth = 100;
        if (stage == 0) {
            // The earlier waves are cleared, one every two seconds, as the level benchmark does.
            if (script->CurrentWave < 2 && guard < 10) {
                if (t - stage_at < 2) return;
                ++guard;
                stage_at = t;
                for (auto& e : script->Enemies_in_Wave)
                    if (e)
                        if (auto* st = e->get_component<EnemyStatus>()) st->ApplyDamage(1000, 0);
                return;
            }
            stage = 1;
            stage_at = t;
        } else if (stage == 1 && t - stage_at > 4) {
            script->MakingAlertEnemy();
            stage = 2;
            stage_at = t;
        } else if (stage == 2 && t - stage_at > 2) {
            stage = 3;
            wall_from = emscripten_get_now();
            frames = 0;
        } else if (stage == 3) {
            ++frames;
            const double wall = (emscripten_get_now() - wall_from) / 1000.0;
            if (wall >= 10) {
                std::printf("fight: %d frames in %.1f s: %.1f fps\n", frames, wall,
                            double(frames) / wall);
                std::fflush(stdout);
                wall_from = emscripten_get_now();
                frames = 0;
            }
        }
    }
};

struct WebRun {
    FightMeasure fight;
    Options opt;
    std::unique_ptr<eng::Desktop> desktop;
    std::unique_ptr<RunSession> session;
    double last = 0;
    bool first = true;
};

void frame(void* arg) {
    auto& run = *static_cast<WebRun*>(arg);
    if (run.session->engine().quit_requested() || !run.desktop->poll()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = emscripten_get_now() / 1000.0;
    float dt = run.first ? 0.0f : float(now - run.last);
    run.last = now;
    run.session->step(std::clamp(dt, 0.0f, 0.1f));
    run.desktop->present();
    run.fight.frame(run.session->engine());
    if (run.first) {
        run.first = false;
        eng::Log::info(eng::str("first frame after ", int(eng::process_seconds() * 1000), " ms"));
        emscripten_run_script(
            "if (typeof Module.onFirstFrame === 'function') Module.onFirstFrame();");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words = {argc > 0 ? argv[0] : "strikepoint"};
    // Arguments handed over by the page come first; without any, the address's query.
    if (argc > 1)
        words.assign(argv, argv + argc);
    else
        for (auto& w : query_words()) words.push_back(w);
    std::vector<char*> args;
    for (auto& w : words) args.push_back(w.data());
    args.push_back(nullptr);

    auto* run = new WebRun();  // lives as long as the page
    Options& opt = run->opt;
    // The page's own switch, not the game's.
    auto fight = std::find(words.begin(), words.end(), "--fight");
    run->fight.on = fight != words.end();
    if (run->fight.on) words.erase(fight);
    args.clear();
    for (auto& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    std::string err = parse_options(int(words.size()), args.data(), opt);
    if (!err.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", err.c_str());
        return 2;
    }
    eng::Log::set_verbose(opt.verbose);
    // A bot's run needs no picture: it runs to its end and prints its summary.
    if (opt.headless || opt.autoplay || opt.campaign) return run_headless(opt);

    eng::Desktop::Options dopt;
    // The canvas fills the page in CSS pixels; the window asks for the device's pixels.
    dopt.width = opt.size_given ? opt.width : EM_ASM_INT({ return window.innerWidth; });
    dopt.height = opt.size_given ? opt.height : EM_ASM_INT({ return window.innerHeight; });
    dopt.touch = true;
    dopt.adaptive_scale = !opt.fixed_scale;
    dopt.vsync = false;  // the animation frame paces the page
    std::string why;
    run->desktop = eng::Desktop::open(dopt, &why);
    if (!run->desktop) {
        std::fprintf(stderr, "strikepoint: no canvas (%s)\n", why.c_str());
        return 1;
    }
    SessionKind kind;
    kind.headless = false;
    kind.log_level = eng::LogLevel::Info;
    opt.touch = true;
    run->session = std::make_unique<RunSession>(opt, session_config(opt, kind));
    eng::Screen::set_size(run->desktop->window().width(), run->desktop->window().height());
    eng::Application::set_mobile_platform(true);
    Opening opening;
    opening.scene = opt.scene.empty() ? game::SceneNames::Start : opt.scene;
    opening.level = opt.level;
    if (std::string bad = run->session->open(opening); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 2;
    }
    if (run->fight.on) game::StaticVariables::set_iHelpDone(1);
    eng::Log::info(std::string("sound: ") + eng::Audio::backend_name());
    emscripten_set_main_loop_arg(frame, run, 0, false);
    return 0;
}
#endif
