#include "game/scenes/MenuScene.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/scenes/CanvasKit.h"
#include "game/services/Services.h"
#include "game/state/StaticVariables.h"

namespace game {

void StartLevelFromMenu(int level) {
    if (level < 1 || level > StaticVariables::mi_UnlockedLevels() ||
        level > StaticVariables::mi_TotalLevels) {
        eng::Log::warning(eng::str("level ", level, " is not open"));
        return;
    }
    StaticVariables::set_mi_CurrentLevel(level);
    StaticVariables::SetSceneToLoadForCurrentLevel();
    StaticVariables::LoadThroughLoading(StaticVariables::_sSceneToLoad);
}

void build_menu_scene(eng::Scene& s) {
    services::StartMenuMusic();
    kit::main_camera(s);
    auto* canvas = kit::canvas(s, "MenuCanvas");
    eng::Transform* root = &canvas->transform();

    kit::caption(s, &kit::element(s, root, "Title", {0.5f, 0.85f}, {0, 0}, {900, 120})->transform(),
                 "Label", "Strikepoint", 72);
    kit::caption(s, &kit::element(s, root, "Hint", {0.5f, 0.72f}, {0, 0}, {900, 60})->transform(),
                 "Label", "Choose a level", 32);

    // A store that cannot be written says so where the player chooses what to play.
    if (std::string why = eng::Prefs::warning(); !why.empty())
        kit::caption(
            s,
            &kit::element(s, root, "StoreWarning", {0.5f, 0.08f}, {0, 0}, {1600, 50})->transform(),
            "Label", why, 26)
            ->color = eng::Color{1, 0.45f, 0.3f, 1};

    // The level chooser: five to a row, the open levels lit.
    const int unlocked = StaticVariables::mi_UnlockedLevels();
    const int total = StaticVariables::mi_TotalLevels;
    const auto cells = kit::grid(total, 5, {200, 150}, {0, 60});
    for (int level = 1; level <= total; ++level) {
        const bool open = level <= unlocked;
        kit::ButtonStyle style;
        style.color = open ? kit::kActionColor : eng::Color{0.3f, 0.3f, 0.32f, 0.8f};
        style.font_size = 44;
        style.highlight = true;
        style.caption_name = "Label";
        style.caption_fills = true;
        auto* b = kit::button(
            s, root, "Btn_Level" + std::to_string(level), {0.5f, 0.5f}, cells[size_t(level - 1)],
            {170, 120}, std::to_string(level),
            [level] {
                services::PlayButtonSound();
                StartLevelFromMenu(level);
            },
            style);
        b->get_component<eng::Button>()->interactable = open;
        b->get_component_in_children<eng::Text>()->color =
            open ? eng::Color{1, 1, 1, 1} : eng::Color{0.6f, 0.6f, 0.6f, 1};
    }
}

}  // namespace game
