#include "app/campaign.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/run_session.h"
#include "app/run_summary.h"
#include "engine/core/engine.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"
#include "tools/autoplay/campaign.h"

namespace {

// Game seconds a level may take before the run gives up on it (the longest limit, a revive
// offer and the result page's pause), and the menus between two levels.
constexpr float kCampaignLevelCap = 900.0f;
constexpr float kCampaignMenuCap = 120.0f;

std::string campaign_line(const RunSummary& s, int gun) {
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "level %2d  %-15s %-7s %6.1f s  health %3.0f  kills %2d  head shots %2d  "
                  "gun %2d  coins %6d  cash %6d%s%s",
                  s.level, s.scene.c_str(), s.outcome.c_str(), s.level_time, s.health, s.kills,
                  s.head_shots, gun, s.coins, s.cash, s.reason.empty() ? "" : "  ",
                  s.reason.c_str());
    return buf;
}

}  // namespace

int run_campaign(const Options& opt) {
    const auto wall_start = std::chrono::steady_clock::now();
    SessionKind kind;
    // A fresh store unless one is named (then the run goes on from what it holds).
    kind.memory_store = opt.prefs.empty();
    kind.bot_controls = true;  // the bot plays the phone's controls
    kind.nav_cache = false;
    RunSession session(opt, session_config(opt, kind));
    eng::Engine& engine = session.engine();
    Opening opening;
    opening.scene = game::SceneNames::Start;
    opening.checked = {game::SceneNames::MudEnvi, game::SceneNames::MilitaryEnvi,
                       game::SceneNames::CityEnvi};
    opening.self_closing_adverts = true;
    if (std::string bad = session.open(opening); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 2;
    }

    // A store that has won levels goes on from the first level not yet won.
    const int first = std::clamp(game::StaticVariables::mi_UnlockedLevels(), 1,
                                 game::StaticVariables::mi_TotalLevels);
    const int last = game::StaticVariables::mi_TotalLevels;
    autoplay::Bot::Settings bot;
    if (std::getenv("STRIKEPOINT_BOT_TRACE"))
        bot.trace = [](const std::string& l) { std::fprintf(stderr, "bot %s\n", l.c_str()); };
    autoplay::Campaign campaign(bot, first, last);

    int won = 0, played = 0;
    float game_time_in_levels = 0;
    std::string scene, stuck;
    RunSummary cur;
    bool in_level = false, reported = false;
    float since = eng::Time::unscaled_time();
    session.run([&] {
        if (campaign.finished()) return false;
        campaign.tick();
        session.settle_transfers();
        session.step(session.config().fixed_frame_time);
        const std::string now = engine.scenes().active_name();
        if (now != scene) {
            scene = now;
            since = eng::Time::unscaled_time();
            in_level = game::SceneNames::IsLevelScene(now);
            if (in_level) {
                cur = RunSummary{};
                cur.scene = now;
                cur.seed = opt.seed;
                cur.autoplay = true;
                cur.level = game::StaticVariables::mi_CurrentLevel();
                reported = false;
            }
        }
        const float here = eng::Time::unscaled_time() - since;
        if (in_level && !reported) {
            std::string page;
            std::string outcome = level_outcome_now(page);
            if (outcome.empty() && here > kCampaignLevelCap) outcome = "timeout";
            if (!outcome.empty()) {
                reported = true;
                cur.outcome = outcome;
                cur.page = page;
                cur.level_time = here;
                game_time_in_levels += here;
                fill_level_statistics(cur);
                session.fill_run_figures(cur);
                ++played;
                if (outcome == "win") ++won;
                const int gun = game::StaticVariables::mi_SelectedGun();
                if (opt.json) {
                    nlohmann::json j = nlohmann::json::parse(cur.json());
                    j["gun"] = gun;
                    std::printf("%s\n", j.dump().c_str());
                } else {
                    std::printf("%s\n", campaign_line(cur, gun).c_str());
                }
                std::fflush(stdout);
                campaign.level_over(outcome == "win");
            }
        } else if (!in_level && here > kCampaignMenuCap) {
            stuck = "stuck in " + now + " (" + campaign.activity() + ")";
            return false;
        }
        return true;
    });
    const float game_time = engine.clock().unscaled_time;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    const int wanted = last - first + 1;
    const bool all = won == wanted && stuck.empty();
    if (opt.json) {
        // game_time means what it means on each level's line: game seconds since the run began,
        // so the last level's figure and this one agree; level_time sums the levels' own.
        nlohmann::json t{{"total", true},
                         {"levels", wanted},
                         {"played", played},
                         {"won", won},
                         {"game_time", std::round(double(game_time) * 1000) / 1000},
                         {"level_time", std::round(double(game_time_in_levels) * 1000) / 1000},
                         {"wall_time", std::round(wall * 100) / 100},
                         {"guns_bought", campaign.guns_bought()},
                         {"coins", game::StaticVariables::mi_TotalCoins()},
                         {"outcome", all ? "win" : "fail"}};
        if (!stuck.empty()) t["reason"] = stuck;
        std::printf("%s\n", t.dump().c_str());
    } else {
        std::printf(
            "campaign: %d of %d won, game time %.1f s (%.1f s in levels), %.2f s wall, "
            "%d gun%s bought%s%s\n",
            won, wanted, game_time, game_time_in_levels, wall, campaign.guns_bought(),
            campaign.guns_bought() == 1 ? "" : "s", stuck.empty() ? "" : ", ", stuck.c_str());
    }
    return all ? 0 : 1;
}
