/*
 * Reads a level's outcome and figures from the live game objects and the preference store into a
 * RunSummary, and prints that as JSON or text. Order matters when filling: s.outcome has to hold
 * the result of level_outcome_now before fill_level_statistics, which looks for a reason only
 * after a "fail", and s.level has to be set before fill_store_figures. The managers are found
 * through their static myScript references, so level figures have to be taken while those objects
 * exist; a missing manager leaves its fields as they were. Printing uses the struct alone and
 * needs no engine.
 */
#include "app/run_summary.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scenes.h"
#include "engine/prefs/prefs.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/VulcanManager.h"
#include "game/weapons/WeaponManger.h"

namespace {

// Tests the whole hierarchy, so a page that is itself active under an inactive parent does not
// count, and neither does an empty reference.
bool shown(const eng::Ref<eng::GameObject>& o) {
    return o && o->active_in_hierarchy();
}

}  // namespace

// Wins are tested before fails, so "win" is the answer if both kinds of page are up. Within each
// kind the game manager's page comes before the HUD's and gives its name to `page`. With no page
// up, `page` is left alone. Either manager may be absent; an empty reference then takes its page's
// place.
std::string level_outcome_now(std::string& page) {
    auto gm = game::GameManager::myScript.ref();
    auto hud = game::PlayAreaManager::myScript.ref();
    const eng::Ref<eng::GameObject> wins[] = {
        gm ? gm->LevelComplete_Obj : eng::Ref<eng::GameObject>{},
        hud ? hud->Obj_LC : eng::Ref<eng::GameObject>{}};
    const eng::Ref<eng::GameObject> fails[] = {gm ? gm->LevelFail_Obj : eng::Ref<eng::GameObject>{},
                                               hud ? hud->Obj_LF : eng::Ref<eng::GameObject>{}};
    for (auto& o : wins)
        if (shown(o)) {
            page = o->name;
            return "win";
        }
    for (auto& o : fails)
        if (shown(o)) {
            page = o->name;
            return "fail";
        }
    return {};
}

void fill_level_statistics(RunSummary& s) {
    // The count is a sum, so it restarts at zero to let the function be called again: guns with 40
    // and 25 fired bullets give 65 each time. Objects without a VulcanManager, or whose gun is
    // unset or has no WeaponManger, add nothing.
    s.gun_shots = 0;
    for (auto& o : eng::Engine::current().scenes().active().objects())
        if (auto* v = o ? o->get_component<game::VulcanManager>() : nullptr)
            if (auto* w =
                    v->Vulcan_Gun ? v->Vulcan_Gun->get_component<game::WeaponManger>() : nullptr)
                s.gun_shots += w->FiredBullets;
    if (auto gm = game::GameManager::myScript.ref()) {
        s.kills = gm->TotalKills;
        s.head_shots = gm->HeadShotCount;
        s.shots_fired = gm->ShootedBulletCount;
        s.accuracy = gm->Accuracy;
        if (s.outcome == "fail" && gm->LevelFail_Obj) {
            // The game-manager fail screen carries the reason line.
            if (auto* line = gm->LevelFail_Obj->find_child("Text_LF"))
                if (auto* t = line->get_component<eng::Text>()) s.reason = t->text;
        }
    }
    // Used when the fail screen gave no text. A timer at 0 or below gives "Time Up!"; a timer at
    // 12, or no timer at all, gives "You Dead!". A reason already in `s` is kept.
    if (s.outcome == "fail" && s.reason.empty()) {
        auto timer = game::TimerScript::myScript.ref();
        bool time_up = timer && timer->TimerTimeInSec <= 0;
        s.reason = time_up ? "Time Up!" : "You Dead!";
    }
    if (auto pm = game::PlayerManager::myScript.ref()) s.health = pm->PlayerHealth;
}

void fill_store_figures(RunSummary& s) {
    using game::Progress;
    s.coins = Progress::Coins();
    // What level selection opens; the game manager's own unlock record lags behind it (levels
    // won by their targets never write it) and is read by nothing.
    s.unlocked_levels = Progress::OpenLevels();
    s.medals = Progress::Medals();
    s.cash = Progress::Cash();
    // Star records are kept per level, so with level 0 there is no key to look up and `stars`
    // stays as it was; text() prints "-" if it is empty.
    if (s.level > 0) s.stars = Progress::StarRecord(game::GameManager::StarRecordKey(s.level));
}

namespace {

// Rounds for printing, so the summary reads the same on every run of a seed.
double r3(float v) {
    // The float is widened before scaling, so the result is the double nearest to the
    // three-decimal value: 0.1f widens to 0.100000001..., rounds to 100 thousandths and prints as
    // 0.1.
    return std::round(double(v) * 1000.0) / 1000.0;
}

}  // namespace

namespace {

// Holds only what belongs to one level. Seed, frames, store and advert figures describe the whole
// run and appear once, in the outer object. Keys shared with json() are spelled out in both places
// and have to be kept alike.
nlohmann::json level_played_json(const RunSummary& l) {
    return {{"scene", l.scene},
            {"level", l.level},
            {"outcome", l.outcome},
            {"reason", l.reason},
            {"page", l.page},
            {"game_time", r3(l.game_time)},
            {"level_time", r3(l.level_time)},
            {"health", r3(l.health)},
            {"kills", l.kills},
            {"head_shots", l.head_shots},
            {"shots_fired", l.shots_fired},
            {"gun_shots", l.gun_shots},
            {"accuracy", r3(l.accuracy)}};
}

}  // namespace

std::string RunSummary::json() const {
    nlohmann::json j;
    // Tested on start_scene, not on the list, so a run from the menus that played no level still
    // prints an empty "levels" array, while a run begun in a level has no such key.
    if (!start_scene.empty()) {
        j["start_scene"] = start_scene;
        j["levels"] = nlohmann::json::array();
        for (auto& l : levels_played) j["levels"].push_back(level_played_json(l));
    }
    j["scene"] = scene;
    if (!level_file.empty()) j["level_file"] = level_file;
    j["level"] = level;
    j["seed"] = seed;
    j["autoplay"] = autoplay;
    j["outcome"] = outcome;
    j["reason"] = reason;
    j["page"] = page;
    j["game_time"] = r3(game_time);
    j["level_time"] = r3(level_time);
    j["frames"] = frames;
    j["health"] = r3(health);
    j["kills"] = kills;
    j["head_shots"] = head_shots;
    j["shots_fired"] = shots_fired;
    j["gun_shots"] = gun_shots;
    j["accuracy"] = r3(accuracy);
    j["coins"] = coins;
    j["unlocked_levels"] = unlocked_levels;
    j["medals"] = medals;
    j["cash"] = cash;
    j["stars"] = stars;
    j["ads_shown"] = ads_shown;
    j["videos_rewarded"] = videos_rewarded;
    j["banners_shown"] = banners_shown;
    j["advert_on_screen"] = advert_on_screen;
    // Without an indent dump() gives a single line, with keys in alphabetical order whatever the
    // order of assignment above. It throws if a string is not valid UTF-8.
    return j.dump();
}

std::string RunSummary::text() const {
    std::string out;
    if (!levels_played.empty()) {
        out = "started in " + start_scene + ", " + std::to_string(levels_played.size()) +
              (levels_played.size() == 1 ? " level" : " levels") + " played\n";
        for (auto& l : levels_played) {
            char line[400];
            // Optional parts are passed as empty strings, so the format keeps a fixed number of
            // arguments. The buffer holds 399 characters and the terminator; snprintf cuts
            // anything longer.
            std::snprintf(line, sizeof line,
                          "  level %d (%s): %s%s%s, level time %.2f s, kills %d, shots fired %d\n",
                          l.level, l.scene.c_str(), l.outcome.c_str(),
                          l.reason.empty() ? "" : " - ", l.reason.c_str(), l.level_time, l.kills,
                          l.shots_fired);
            out += line;
        }
    }
    char buf[1024];
    // The five strings of the outcome line are outcome, separator, reason, page label and page,
    // giving for example "outcome: fail - Time Up!, page Obj_LF". With reason and page empty it is
    // just "outcome: win". Arguments have to follow the format's order and types exactly.
    std::snprintf(buf, sizeof buf,
                  "scene %s, level %d, seed %llu%s\n"
                  "outcome: %s%s%s%s%s\n"
                  "level time: %.2f s (game time %.2f s, %lld frames)\n"
                  "health: %.0f\n"
                  "kills: %d, head shots: %d, shots fired: %d, accuracy: %.1f%%\n"
                  "coins: %d, unlocked levels: %d, medals: %d, cash: %d, stars: %s\n"
                  "adverts shown: %d, videos rewarded: %d, banners shown: %d\n",
                  scene.c_str(), level, seed, autoplay ? " (autoplay)" : "", outcome.c_str(),
                  reason.empty() ? "" : " - ", reason.c_str(), page.empty() ? "" : ", page ",
                  page.c_str(), level_time, game_time, frames, health, kills, head_shots,
                  shots_fired, accuracy, coins, unlocked_levels, medals, cash,
                  stars.empty() ? "-" : stars.c_str(), ads_shown, videos_rewarded, banners_shown);
    // buf is already formatted but is added last, so this line lands between the list of played
    // levels and the scene line.
    if (!level_file.empty()) out += "level file: " + level_file + "\n";
    return out + buf;
}
