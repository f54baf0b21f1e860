#include "tools/autoplay/campaign.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/content/GunCatalogue.h"
#include "game/state/SceneNames.h"

namespace autoplay {

namespace {

using eng::GameObject;

constexpr float kCampaignTapInterval = 0.35f;
// Pages grow in and counters run up: a person reads a page for a moment before pressing.
constexpr float kCampaignReadTime = 0.6f;
constexpr float kCampaignResultTime = 2.0f;
// The assault rifles are guns 1 to 10; the bot keeps to them.
constexpr int kCampaignRifles = 10;

GameObject* campaign_child(GameObject* page, const char* name) {
    if (!page) return nullptr;
    GameObject* c = page->find_child(name);
    return c && c->active_in_hierarchy() ? c : nullptr;
}

std::string campaign_text(GameObject* o) {
    auto* t = o ? o->get_component<eng::Text>() : nullptr;
    return t ? t->text : std::string();
}

// The number a label shows ("12500" → 12500); -1 without one.
long campaign_number(const std::string& s) {
    size_t i = s.find_first_of("0123456789");
    return i == std::string::npos ? -1 : std::atol(s.c_str() + i);
}

}  // namespace

Campaign::Campaign(Bot::Settings bot, int first_level, int last_level)
    : bot_cfg_(std::move(bot)), next_(first_level), last_(last_level) {}

float Campaign::now() const {
    return eng::Time::unscaled_time();
}

void Campaign::note(const char* what) {
    activity_ = what;
}

GameObject* Campaign::shown(const char* name) const {
    auto& sm = eng::Engine::current().scenes();
    for (eng::Scene* sc : {&sm.active(), &sm.kept()})
        for (auto& o : sc->objects())
            if (o && !o->is_destroying() && o->name == name && o->active_in_hierarchy())
                return o.get();
    return nullptr;
}

bool Campaign::tap(GameObject* button) {
    if (!button || now() - last_tap_ < kCampaignTapInterval) return false;
    auto* rt = button->get_component<eng::RectTransform>();
    if (!rt) return false;
    last_tap_ = now();
    return eng::ui::click(*rt);
}

void Campaign::level_over(bool won) {
    over_ = true;
    result_since_ = now();
    if (bot_) bot_.reset();
    if (!won || next_ >= last_) finished_ = true;
}

void Campaign::tick() {
    if (finished_) return;
    auto& sm = eng::Engine::current().scenes();
    const std::string scene = sm.active_name();
    if (scene != scene_) {
        scene_ = scene;
        page_since_ = now();
        page_.clear();
    }
    if (key_down_) {  // a key is held for one frame, as a press is
        eng::Input::inject_key(eng::Key::Right, false);
        eng::Input::inject_key(eng::Key::Return, false);
        key_down_ = false;
        return;
    }
    if (game::SceneNames::IsLevelScene(scene))
        level_tick();
    else if (scene == game::SceneNames::Menu)
        menu_tick();
}

void Campaign::level_tick() {
    if (!over_) {
        if (!bot_) {
            bot_ = std::make_unique<Bot>(bot_cfg_);
            playing_ = next_;
            note("level");
        }
        bot_->tick();
        return;
    }
    // The win: Next, once the result page has shown its figures (an advert may be over it).
    if (now() - result_since_ < kCampaignResultTime) return;
    GameObject* next = campaign_child(shown("Obj_LC"), "Btn_Next");
    if (!next) next = campaign_child(shown("LevelComplete"), "Btn_Next");
    note("next");
    if (next && tap(next)) {
        ++next_;
        playing_ = 0;
        over_ = false;
        want_gun_ = 0;
        best_owned_ = best_buy_ = seen_gun_ = 0;
    }
}

void Campaign::menu_tick() {
    if (now() - page_since_ < kCampaignReadTime) return;
    if (GameObject* panel = shown("UpgradePanel")) {
        upgrade_tick(panel);
        return;
    }
    if (GameObject* page = shown("LevelSelection")) {
        pick_level(page);
        return;
    }
    if (GameObject* page = shown("MainMenu")) {
        note("menu");
        tap(campaign_child(page, "Body/Btn_Play"));
    }
}

// The level to play: its button when it shows, else the arrow keys walk the focus to it (the
// row scrolls the focused button into view) and Return presses it.
void Campaign::pick_level(GameObject* page) {
    note("level selection");
    const std::string name = "Btn_Level" + std::to_string(next_);
    GameObject* button = nullptr;
    if (GameObject* content = page->find_child("LevelScroll/Content"))
        button = campaign_child(content, name.c_str());
    if (!button) return;
    if (now() - last_tap_ < kCampaignTapInterval) return;
    eng::Selectable* focus = eng::ui::focused();
    if (focus && &focus->game_object() == button && keys_sent_ > 0) {
        eng::Input::inject_key(eng::Key::Return, true);
        key_down_ = true;
        keys_sent_ = 0;
        last_tap_ = now();
        return;
    }
    if (keys_sent_ == 0 && tap(button)) return;
    if (keys_sent_ > 2 * 15) {  // the focus went elsewhere: start over from a tap
        keys_sent_ = 0;
        return;
    }
    eng::Input::inject_key(eng::Key::Right, true);
    key_down_ = true;
    ++keys_sent_;
    last_tap_ = now() - kCampaignTapInterval + 0.15f;
}

// Picks the gun for the level: the best rifle the coins shown pay for is bought, else the best
// one owned is taken. The page is browsed with its arrows; the gun on show is known by its name.
void Campaign::upgrade_tick(GameObject* panel) {
    note("upgrade");
    const std::string gun_name = campaign_text(campaign_child(panel, "Text_GunName"));
    const std::string cost = campaign_text(campaign_child(panel, "Price/Text_GunCost"));
    const long coins = campaign_number(campaign_text(campaign_child(panel, "Coins/Text_Coins")));
    int on_show = 0;
    for (int n = 1; n <= game::kGunCount; ++n)
        if (game::gun_entry(n).name == gun_name) on_show = n;
    if (on_show == 0) return;  // the page is still filling in
    const bool owned = cost == "OWNED";
    if (want_gun_ == 0) {
        // The page opens on the gun last played; the rifles after it are browsed once, noting
        // the best owned one and the best one the coins pay for without videos.
        if (owned)
            best_owned_ = std::max(best_owned_, on_show);
        else if (game::gun_entry(on_show).videos == 0 && game::gun_entry(on_show).price <= coins)
            best_buy_ = std::max(best_buy_, on_show);
        if (on_show < kCampaignRifles && campaign_child(panel, "Btn_NextUpgrade")) {
            if (on_show > seen_gun_ && tap(campaign_child(panel, "Btn_NextUpgrade")))
                seen_gun_ = on_show;
            return;
        }
        want_gun_ = best_buy_ > best_owned_ ? best_buy_ : std::max(best_owned_, 1);
    }
    if (on_show != want_gun_) {
        tap(campaign_child(panel, on_show < want_gun_ ? "Btn_NextUpgrade" : "Btn_PrevUpgrade"));
        return;
    }
    if (!owned) {
        if (tap(campaign_child(panel, "Btn_Buy"))) ++bought_;
        return;
    }
    note("play");
    tap(campaign_child(panel, "Btn_Play"));
}

}  // namespace autoplay
