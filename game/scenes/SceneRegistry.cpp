#include "game/scenes/SceneRegistry.h"

#include <filesystem>

#include "engine/app/application.h"
#include "engine/core/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdManager.h"
#include "game/content/GunCatalogue.h"
#include "game/content/LevelFile.h"
#include "game/hud/LoadingPage.h"
#include "game/scenes/AdTestScenes.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/ServicePages.h"
#include "game/services/ServiceInstaller.h"
#include "game/services/SoundHolders.h"
#include "game/state/DevelopmentKeys.h"
#include "game/state/SceneNames.h"
#include "game/ui/DemoPage.h"

namespace game {

namespace {

// The start-up loading screen: the game's title over a progress bar, until the menu is up.
void build_start_loading(eng::Scene& s, AdManager& ads) {
    auto* canvas = kit::canvas(s, "StartLoading");
    canvas->get_component<eng::Canvas>()->sort_order = 900;
    auto* root = &canvas->transform();
    kit::page(s, root, "Background", {0.09f, 0.11f, 0.13f, 1});
    auto* title = kit::label(s, root, "Title", {0.5f, 0.62f}, {0, 0}, {1400, 160},
                             eng::Application::product_name(), 120);
    title->color = {0.95f, 0.75f, 0.2f, 1};
    kit::panel(s, root, "BarBack", {0.5f, 0.3f}, {0, 0}, {908, 48}, {0.2f, 0.22f, 0.25f, 1});
    auto* bar = kit::element(s, root, "Bar", {0.5f, 0.3f}, {0, 0}, {900, 40});
    auto* fill = kit::fill_image(bar, {0.95f, 0.75f, 0.2f, 1}, true, 0);
    auto* txt = kit::label(s, root, "Percent", {0.5f, 0.3f}, {0, 70}, {600, 60}, "Loading 0%", 36);
    eng::Scenes::keep_across_loads(canvas);
    ads.Loading = canvas;
    ads.LoadingTxt = txt;
    ads.LoadingBar = fill;
}

// The services object and its siblings; it lives for the whole run.
void build_start(eng::Scene& s) {
    kit::main_camera(s);
    auto* services = s.create("AdManager");
    auto* ads = services->add_component<AdManager>();
    build_start_loading(s, *ads);
    install_sound_holders(*services);
    install_services(*services);
    eng::Scenes::keep_across_loads(services);
    build_service_pages(s);
}

// The loading page: a progress bar, its percentage and a caption.
void build_loading(eng::Scene& s) {
    kit::main_camera(s);
    auto* canvas = kit::canvas(s, "LoadingCanvas");
    eng::Transform* root = &canvas->transform();
    auto* page = canvas->add_component<LoadingPage>();
    page->_ProgressBarSlider =
        kit::fill_image(kit::element(s, root, "ProgressBar", {0.5f, 0.2f}, {0, 0}, {900, 40}),
                        {0.95f, 0.75f, 0.2f, 1}, true);
    page->txt_Loading1 = kit::label(s, root, "Percent", {0.5f, 0.2f}, {0, 60}, {300, 60}, "", 24);
    page->txt_Loading =
        kit::label(s, root, "Caption", {0.5f, 0.5f}, {0, 0}, {600, 80}, page->_str, 24);
}

}  // namespace

void register_scenes(eng::SceneManager& scenes) {
    scenes.register_scene(SceneNames::Start, 0, build_start);
    scenes.register_scene(SceneNames::Menu, 1, build_menu_scene);
    scenes.register_scene(SceneNames::Loading, 2, build_loading);
    scenes.register_scene(SceneNames::MudEnvi, 3, build_level_scene_from_file);
    scenes.register_scene(SceneNames::MilitaryEnvi, 4, build_level_scene_from_file);
    scenes.register_scene(SceneNames::CityEnvi, 5, build_level_scene_from_file);
    // Not part of the game's build order: a showcase of the UI effects (--scene UIDemo).
    scenes.register_scene(SceneNames::UIDemo, 100, BuildDemoScene);
    // The ad test menu and its scenes exist only for a developer's run.
    if (DevelopmentKeys::On()) {
        scenes.register_scene(SceneNames::MenuSample, 101, build_menu_sample_scene);
        scenes.register_scene(SceneNames::LevelSelectionSample, 102,
                              build_level_selection_sample_scene);
        scenes.register_scene(SceneNames::AdsCheckPage, 103, build_ads_check_scene);
    }
}

std::string check_scene_content(const std::string& scene) {
    if (SceneNames::IsLevelScene(scene))
        if (auto res = load_level_file(level_file_path(scene), scene); !res)
            return res.error.text();
    // The menu and every level carry the catalogue's guns. A content folder without the file
    // plays the built-in guns; a file that is there must be sound.
    if (scene == SceneNames::Menu || SceneNames::IsLevelScene(scene))
        if (std::filesystem::exists(gun_catalogue_path()))
            if (auto guns = read_gun_catalogue(gun_catalogue_path()); !guns) return guns.error;
    return {};
}

}  // namespace game
