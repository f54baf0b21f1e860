#include "game/scenes/MenuScene.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/ads/OtherGameController.h"
#include "game/scenes/CanvasKit.h"
#include "game/services/Services.h"
#include "game/state/DevelopmentKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace menu_scene_detail {

// The menu's first frame: the sound switch and the menu music, then the menu page is reported
// to the ad runner (which may open the menu promotion once per run).
class MenuSceneStart : public eng::Component {
public:
    eng::Ref<eng::Text> SoundLabel;
    void start() override {
        services::StartMenuMusic();
        ShowSoundState();
        if (!StaticVariables::mb_ShowLevelsel) services::RunPage(services::Page::Menu, 1, 0);
    }
    void ShowSoundState() {
        if (SoundLabel)
            SoundLabel->text = StaticVariables::_iSoundStatus() == 1 ? "Sound: On" : "Sound: Off";
    }
};

void BuildMoreGamesTile(eng::Scene& s, eng::Transform* root) {
    auto* tile = kit::button(s, root, "MoreGamesTile", {1, 0}, {-230, 230}, {360, 360}, "", {});
    auto* img = tile->get_component<eng::Image>();
    img->color = {1, 1, 1, 1};
    img->preserve_aspect = true;
    auto* mg = tile->add_component<OtherGameController>();
    mg->OtherGameImage = img;
    eng::Ref<OtherGameController> m = mg;
    tile->get_component<eng::Button>()->on_click.add_listener([m] {
        services::PlaySound(services::Sound::Button);
        if (m) m->MGBtnClick();
    });
    kit::label(s, &tile->transform(), "Caption", {0.5f, 1}, {0, 30}, {360, 50}, "More games", 30);
}

void BuildMenuButtons(eng::Scene& s, eng::Transform* root, MenuSceneStart& start) {
    eng::Ref<MenuSceneStart> st = &start;
    kit::ButtonStyle style;
    style.highlight = true;
    style.font_size = 30;
    auto* sound = kit::button(
        s, root, "Btn_Sound", {0, 1}, {170, -70}, {280, 80}, "",
        [st] {
            services::PlaySound(services::Sound::Button);
            services::ChangeSoundState();
            if (st) st->ShowSoundState();
        },
        style);
    start.SoundLabel = kit::caption(s, &sound->transform(), "Label", "", 30);
    kit::button(
        s, root, "Btn_Share", {0, 1}, {470, -70}, {280, 80}, "Share",
        [] {
            services::PlaySound(services::Sound::Button);
            services::Share();
        },
        style);
    // The ad test menu is for checking the ad layer; players never see it.
    if (DevelopmentKeys::On())
        kit::button(
            s, root, "Btn_AdTest", {1, 1}, {-170, -70}, {280, 80}, "Ad test",
            [] {
                services::PlaySound(services::Sound::Button);
                eng::Scenes::load(SceneNames::MenuSample);
            },
            style);
}

}  // namespace menu_scene_detail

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
    namespace msd = menu_scene_detail;
    kit::main_camera(s);
    auto* canvas = kit::canvas(s, "MenuCanvas");
    eng::Transform* root = &canvas->transform();
    auto* start = canvas->add_component<msd::MenuSceneStart>();
    msd::BuildMenuButtons(s, root, *start);
    msd::BuildMoreGamesTile(s, root);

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
                services::PlaySound(services::Sound::Button);
                StartLevelFromMenu(level);
            },
            style);
        b->get_component<eng::Button>()->interactable = open;
        b->get_component_in_children<eng::Text>()->color =
            open ? eng::Color{1, 1, 1, 1} : eng::Color{0.6f, 0.6f, 0.6f, 1};
    }
}

}  // namespace game
