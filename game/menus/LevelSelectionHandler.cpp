/*
 * Builds the list of level buttons from the children of the content object, then paints the open
 * ones and sets padlocks and stars from saved progress. Collecting comes first, because the other
 * passes walk that list and do nothing while it is empty. A button's place among the children
 * decides its number, lock state and star record: the first child is level 1. Choosing an open
 * level stores it and hands over to the upgrade page through MenuHandler.
 */
#include "game/menus/LevelSelectionHandler.h"

#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/level/GameManager.h"
#include "game/menus/MenuHandler.h"
#include "game/services/Services.h"
#include "game/state/MyGamePrefs.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace {

void apply_level_face(eng::GameObject& button, const LevelFace& face) {
    if (auto* img = button.get_component<eng::Image>()) {
        img->sprite = face.sprite;
        img->color = face.color;
    }
}

}  // namespace

void LevelSelectionHandler::on_enable() {
    // Unlike awake(), enabling claims the registration only if it is vacant, so another registered
    // page is not displaced.
    if (!_instance) _instance = this;
}

void LevelSelectionHandler::on_disable() {
    // Only the registered page may clear the entry; otherwise disabling an old page would drop a
    // newer one.
    if (_instance.get() == this) _instance = nullptr;
}

void LevelSelectionHandler::start() {
    CollectLevels();
    Check_Locks();
    ShowStars();
}

void LevelSelectionHandler::CollectLevels() {
    // _content has to be set before the first call: the flag goes up even when it is null, and
    // children added later are not picked up.
    if (collected_) return;
    collected_ = true;
    mlist_Levels.clear();
    mlist_LevelNum.clear();
    if (_content) {
        int i = 0;
        for (eng::Transform* child : _content->transform().children()) {
            mlist_Levels.emplace_back(&child->game_object());
            eng::Text* num = nullptr;
            if (!child->children().empty())
                num = child->children().front()->game_object().get_component<eng::Text>();
            // A button without a label still gets a null entry, which keeps both lists on the same
            // index.
            mlist_LevelNum.emplace_back(num);
            if (num) num->text = " " + std::to_string(i + 1);
            ++i;
        }
    }
}

void LevelSelectionHandler::Check_Locks() {
    const int open = Progress::OpenLevels();
    for (int i = 0; i < int(mlist_Levels.size()); ++i) {
        auto& b = mlist_Levels[size_t(i)];
        if (!b) continue;
        // i counts from 0 and open from 1: with 3 open levels, indices 0 to 2 pass, which are
        // levels 1 to 3.
        const bool unlocked = i < open;
        if (unlocked) apply_level_face(*b, spr_Unlock);
        // The padlock goes with the locked face.
        if (auto* lock = b->find_child("Lock")) lock->set_active(!unlocked);
    }
}

void LevelSelectionHandler::ShowStars() {
    for (int i = 0; i < int(mlist_Levels.size()); ++i) {
        auto& b = mlist_Levels[size_t(i)];
        eng::GameObject* stars = b ? b->find_child("Stars") : nullptr;
        if (!stars) continue;
        const std::string record = GameManager::ShownStars(i + 1);
        int k = 0;
        for (eng::Transform* t : stars->transform().children()) {
            if (auto* img = t->game_object().get_component<eng::Image>()) {
                // The record holds one character per star: "110" lights the first two images and
                // leaves the third faint. A short or empty record leaves the rest unearned.
                const bool earned = size_t(k) < record.size() && record[size_t(k)] == '1';
                img->color = earned ? eng::Color{1.0f, 0.82f, 0.2f, 1} : eng::Color{1, 1, 1, 0.25f};
            }
            ++k;
        }
    }
}

void LevelSelectionHandler::Set_ScrollOnPosition() {
    CollectLevels();  // the menu may place the row before the page's first frame
    for (auto& b : mlist_Levels) {
        if (!b) continue;
        // Shrinking to nothing first makes the row grow in afresh each time the page is placed.
        b->transform().set_local_scale({0, 0, 0});
        eng::tween::Options o;
        o.time = 0.5f;
        o.ease = eng::tween::Ease::Spring;
        eng::tween::scale_to(*b, {1, 1, 1}, o);
    }
    const int open = Progress::OpenLevels();
    // With fewer than three open levels the bar stays where it is. Otherwise 5 open of 20 would
    // give 0.25 - 0.08 = 0.17, a little before the newest level's share.
    if (open >= 3 && _horzBar)
        _horzBar->set_value(float(open) / float(StaticVariables::mi_TotalLevels) - 0.08f);
}

void LevelSelectionHandler::Select_Level(int _val) {
    services::PlayButtonSound();
    // The padlock is only a picture, so this test is what keeps a locked level from being stored.
    if (_val <= Progress::OpenLevels()) {
        services::LogEvent("LevelSelectionPage_Play");
        // Stored before the upgrade page opens, because UpgradeManager::Check_Warn picks its
        // warning by the current level.
        Progress::SetCurrentLevel(_val);
        if (auto* menu = MenuHandler::_instance.get()) {
            menu->Call_Upgrade(true);
            menu->Call_LvlSel(false);
        }
    } else {
        services::Toast("Locked Level");
    }
}

void LevelSelectionHandler::GotoUpgrade() {
    if (auto* menu = MenuHandler::_instance.get()) menu->Call_LvlSel(false);
}

}  // namespace game
