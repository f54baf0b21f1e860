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
#include "game/state/Progress.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"
#include "tools/autoplay/campaign.h"

namespace {

// Game seconds a level may take before the run gives up on it (the longest limit, a revive
// offer and the result page's pause), and the menus between two levels.
constexpr float kCampaignLevelCap = 900.0f;
constexpr float kCampaignMenuCap = 120.0f;

// The reason goes last and brings its own two leading spaces, so a level without one leaves no
// trailing blanks. snprintf cuts a line longer than 399 characters instead of writing past buf.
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

// How the campaign went: the levels won and played, the game seconds spent in them, and why it
// stopped early ("" when it did not).
struct CampaignTally {
    int won = 0, played = 0;
    float game_time_in_levels = 0;
    std::string stuck;
};

void print_level(const RunSummary& cur, bool json) {
    const int gun = game::StaticVariables::mi_SelectedGun();
    if (json) {
        nlohmann::json j = nlohmann::json::parse(cur.json());
        j["gun"] = gun;
        std::printf("%s\n", j.dump().c_str());
    } else {
        std::printf("%s\n", campaign_line(cur, gun).c_str());
    }
    std::fflush(stdout);
}

void print_total(const CampaignTally& t, int wanted, float game_time, double wall, int guns,
                 bool json) {
    const bool all = t.won == wanted && t.stuck.empty();
    if (json) {
        // game_time means what it means on each level's line: game seconds since the run began,
        // so the last level's figure and this one agree; level_time sums the levels' own.
        nlohmann::json j{{"total", true},
                         {"levels", wanted},
                         {"played", t.played},
                         {"won", t.won},
                         {"game_time", std::round(double(game_time) * 1000) / 1000},
                         {"level_time", std::round(double(t.game_time_in_levels) * 1000) / 1000},
                         {"wall_time", std::round(wall * 100) / 100},
                         {"guns_bought", guns},
                         {"coins", game::Progress::Coins()},
                         {"outcome", all ? "win" : "fail"}};
        if (!t.stuck.empty()) j["reason"] = t.stuck;
        std::printf("%s\n", j.dump().c_str());
    } else {
        std::printf(
            "campaign: %d of %d won, game time %.1f s (%.1f s in levels), %.2f s wall, "
            "%d gun%s bought%s%s\n",
            t.won, wanted, game_time, t.game_time_in_levels, wall, guns, guns == 1 ? "" : "s",
            t.stuck.empty() ? "" : ", ", t.stuck.c_str());
    }
}

// Follows the scenes the campaign goes through: each level's outcome is printed as it comes
// and handed to the campaign; a menu it stays in too long ends the run.
class CampaignFollower {
public:
    CampaignFollower(const Options& opt, RunSession& session, autoplay::Campaign& campaign)
        : opt_(opt), session_(session), campaign_(campaign) {}

    // False once the run is stuck in a menu.
    bool after_frame() {
        const std::string now = session_.engine().scenes().active_name();
        if (now != scene_) enter(now);
        const float here = eng::Time::unscaled_time() - since_;
        if (in_level_ && !reported_) {
            std::string page;
            std::string outcome = level_outcome_now(page);
            if (outcome.empty() && here > kCampaignLevelCap) outcome = "timeout";
            if (!outcome.empty()) report(outcome, page, here);
        } else if (!in_level_ && here > kCampaignMenuCap) {
            tally_.stuck = "stuck in " + now + " (" + campaign_.activity() + ")";
            return false;
        }
        return true;
    }

    const CampaignTally& tally() const { return tally_; }

private:
    void enter(const std::string& now) {
        scene_ = now;
        since_ = eng::Time::unscaled_time();
        in_level_ = game::SceneNames::IsLevelScene(now);
        if (!in_level_) return;
        cur_ = RunSummary{};
        cur_.scene = now;
        cur_.seed = opt_.seed;
        cur_.autoplay = true;
        cur_.level = game::StaticVariables::mi_CurrentLevel();
        reported_ = false;
    }

    void report(const std::string& outcome, const std::string& page, float here) {
        reported_ = true;
        cur_.outcome = outcome;
        cur_.page = page;
        cur_.level_time = here;
        tally_.game_time_in_levels += here;
        fill_level_statistics(cur_);
        session_.fill_run_figures(cur_);
        ++tally_.played;
        if (outcome == "win") ++tally_.won;
        print_level(cur_, opt_.json);
        campaign_.level_over(outcome == "win");
    }

    const Options& opt_;
    RunSession& session_;
    autoplay::Campaign& campaign_;
    CampaignTally tally_;
    std::string scene_;
    RunSummary cur_;
    bool in_level_ = false, reported_ = false;
    float since_ = eng::Time::unscaled_time();
};

}  // namespace

int run_campaign(const Options& opt) {
    const auto wall_start = std::chrono::steady_clock::now();
    SessionKind kind;
    // A fresh store unless one is named (then the run goes on from what it holds).
    kind.memory_store = opt.prefs.empty();
    kind.bot_controls = true;  // the bot plays the phone's controls
    kind.nav_cache = false;
    RunSession session(opt, session_config(opt, kind));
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
    const int first =
        std::clamp(game::Progress::OpenLevels(), 1, game::StaticVariables::mi_TotalLevels);
    const int last = game::StaticVariables::mi_TotalLevels;
    autoplay::Bot::Settings bot;
    if (std::getenv("STRIKEPOINT_BOT_TRACE"))
        bot.trace = [](const std::string& l) { std::fprintf(stderr, "bot %s\n", l.c_str()); };
    autoplay::Campaign campaign(bot, first, last);

    CampaignFollower follow(opt, session, campaign);
    session.run([&] {
        if (campaign.finished()) return false;
        campaign.tick();
        session.settle_transfers();
        session.step(session.config().fixed_frame_time);
        return follow.after_frame();
    });
    const float game_time = session.engine().clock().unscaled_time;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    const int wanted = last - first + 1;
    print_total(follow.tally(), wanted, game_time, wall, campaign.guns_bought(), opt.json);
    return follow.tally().won == wanted && follow.tally().stuck.empty() ? 0 : 1;
}
