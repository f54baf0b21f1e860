#include "game/scenes/MenuScene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/services/Sound_Manager.h"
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
    if (auto* sm = Sound_Manager::_instance.get()) {
        sm->Stop_AllSounds();
        if (sm->Sound_Menu) sm->Sound_Menu->play();
    }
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
        button->on_click.add_listener([level] {
            if (auto* sm = Sound_Manager::_instance.get(); sm && sm->Sound_Button)
                sm->Sound_Button->play();
            StartLevelFromMenu(level);
        });
        label(s, &b->transform(), std::to_string(level), 44)->color =
            open ? eng::Color{1, 1, 1, 1} : eng::Color{0.6f, 0.6f, 0.6f, 1};
    }
}

}  // namespace game
