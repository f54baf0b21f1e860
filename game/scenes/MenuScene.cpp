#include "game/scenes/MenuScene.h"

#include <string>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace {

eng::RectTransform* place(eng::GameObject* o, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    auto* rt = o->add_component<eng::RectTransform>();
    rt->anchor_min = rt->anchor_max = anchor;
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return rt;
}

eng::Text* label(eng::Scene& s, eng::Transform* parent, const std::string& text, int size) {
    auto* o = s.create("Label", parent);
    auto* rt = o->add_component<eng::RectTransform>();
    rt->anchor_min = {0, 0};
    rt->anchor_max = {1, 1};
    auto* t = o->add_component<eng::Text>();
    t->text = text;
    t->font_size = size;
    return t;
}

}  // namespace

void StartLevelFromMenu(int level) {
    if (level < 1 || level > StaticVariables::mi_UnlockedLevels() ||
        level > StaticVariables::mi_TotalLevels) {
        eng::Log::warning(eng::str("level ", level, " is not open"));
        return;
    }
    StaticVariables::set_mi_CurrentLevel(level);
    StaticVariables::SetSceneToLoadForCurrentLevel();
    eng::Scenes::load("LoadingScene");
}

void build_menu_scene(eng::Scene& s) {
    auto* cam = s.create("Main Camera");
    cam->tag = "MainCamera";
    cam->add_component<eng::Camera>();

    auto* canvas = s.create("MenuCanvas");
    canvas->add_component<eng::Canvas>();
    canvas->add_component<eng::RectTransform>();

    auto* title = s.create("Title", &canvas->transform());
    place(title, {0.5f, 0.85f}, {0, 0}, {900, 120});
    label(s, &title->transform(), "Strikepoint", 72);

    auto* hint = s.create("Hint", &canvas->transform());
    place(hint, {0.5f, 0.72f}, {0, 0}, {900, 60});
    label(s, &hint->transform(), "Choose a level", 32);

    // A store that cannot be written says so where the player chooses what to play.
    if (std::string why = eng::Prefs::warning(); !why.empty()) {
        auto* warn = s.create("StoreWarning", &canvas->transform());
        place(warn, {0.5f, 0.08f}, {0, 0}, {1600, 50});
        label(s, &warn->transform(), why, 26)->color = eng::Color{1, 0.45f, 0.3f, 1};
    }

    const int unlocked = StaticVariables::mi_UnlockedLevels();
    const int total = StaticVariables::mi_TotalLevels;
    constexpr int kPerRow = 5;
    for (int level = 1; level <= total; ++level) {
        int row = (level - 1) / kPerRow, col = (level - 1) % kPerRow;
        auto* b = s.create("Btn_Level" + std::to_string(level), &canvas->transform());
        place(b, {0.5f, 0.5f}, {float(col - 2) * 200.0f, 60.0f - float(row) * 150.0f}, {170, 120});
        const bool open = level <= unlocked;
        auto* img = b->add_component<eng::Image>();
        img->color =
            open ? eng::Color{0.85f, 0.55f, 0.15f, 1} : eng::Color{0.3f, 0.3f, 0.32f, 0.8f};
        auto* button = b->add_component<eng::Button>();
        button->target_graphic = img;
        button->interactable = open;
        button->on_click.add_listener([level] { StartLevelFromMenu(level); });
        label(s, &b->transform(), std::to_string(level), 44)->color =
            open ? eng::Color{1, 1, 1, 1} : eng::Color{0.6f, 0.6f, 0.6f, 1};
    }
}

}  // namespace game
