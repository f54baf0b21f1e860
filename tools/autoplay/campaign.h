#pragma once
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "tools/autoplay/bot.h"

namespace autoplay {

// Plays the campaign as a person would from the first screen: the main menu's Play, the level
// selection (the next level to play), the gun upgrade page (a better rifle is bought when the
// coins shown reach its price, else the best owned one is taken), the level itself through a
// Bot, and the result page's Next, which leads back to the level selection. Everything goes
// through what the screens show and the pointer and keys. Call tick() before every engine step.
class Campaign {
public:
    explicit Campaign(Bot::Settings bot, int first_level = 1, int last_level = 15);

    void tick();

    // The level whose scene is being played, 0 between levels.
    int playing() const { return playing_; }
    // Called by the runner once it has noted a level's outcome: a win goes on with Next (or
    // ends the campaign after the last level), a loss ends it.
    void level_over(bool won);
    bool finished() const { return finished_; }
    // Guns bought on the way, and what the menu driver last did (for logs and tests).
    int guns_bought() const { return bought_; }
    const std::string& activity() const { return activity_; }

private:
    void menu_tick();
    void level_tick();
    void upgrade_tick(eng::GameObject* panel);
    void pick_level(eng::GameObject* page);
    bool tap(eng::GameObject* button);
    eng::GameObject* shown(const char* name) const;
    void note(const char* what);
    float now() const;

    Bot::Settings bot_cfg_;
    std::unique_ptr<Bot> bot_;
    int next_ = 1, last_ = 15;
    int playing_ = 0;
    bool over_ = false;      // the runner has the current level's outcome
    bool finished_ = false;  // no further level will be played
    int bought_ = 0;
    float last_tap_ = -10;
    float result_since_ = -1;
    float page_since_ = -1;
    std::string page_;
    std::string activity_ = "start";
    std::string scene_;
    int keys_sent_ = 0;
    bool key_down_ = false;
    int want_gun_ = 0;  // the gun to play with, 0 while the page is being looked through
    int best_owned_ = 0, best_buy_ = 0, seen_gun_ = 0;
};

}  // namespace autoplay
