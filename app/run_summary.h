#pragma once
#include <string>
#include <vector>

// What a headless run of a level ended with; printed as text or as one JSON object.
struct RunSummary {
    std::string scene;
    int level = 0;
    unsigned long long seed = 0;
    bool autoplay = false;
    std::string outcome = "none";  // "win", "fail", "timeout" or "none" (not a level scene)
    std::string reason;            // of a fail: the fail screen's reason line
    std::string page;              // the result page on screen at the end ("Obj_LF", ...)
    float game_time = 0;   // game seconds since the run began (at the end, or at the outcome)
    float level_time = 0;  // game seconds from the level's start to its outcome
    long long frames = 0;
    float health = 0;
    int kills = 0;
    int head_shots = 0;
    int shots_fired = 0;
    int gun_shots = 0;  // rounds fired from the level's mounted guns
    float accuracy = 0;
    // The preference store after the run
    int coins = 0;
    int unlocked_levels = 0;  // the highest level level selection lets the player start
    int medals = 0;
    int cash = 0;
    std::string stars;  // the level's star record, "" when never written
    // The stand-in adverts of the run
    int ads_shown = 0;        // full-screen adverts (interstitial, rewarded, app-open)
    int videos_rewarded = 0;  // rewarded videos watched to the end
    int banners_shown = 0;
    std::string advert_on_screen;  // "interstitial", "rewarded", "app-open" or "" at the end
    // A run that starts outside a level (the menus): each level played in it, in order, with
    // its own outcome and figures; the fields above then describe the last of them.
    std::string start_scene;
    std::string level_file;  // the level file played instead of the campaign's, if any
    std::vector<RunSummary> levels_played;

    std::string text() const;
    std::string json() const;
};

// "win" once a level-complete screen is up, "fail" once a level-fail screen is (with the page's
// name in `page`); else empty.
std::string level_outcome_now(std::string& page);
// The level's figures (kills, shots, health, the fail reason) and the store's (coins, unlocks,
// medals, cash, the level's stars) into `s`.
void fill_level_statistics(RunSummary& s);
void fill_store_figures(RunSummary& s);
