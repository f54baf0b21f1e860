#include "game/scenes/SceneRegistry.h"

#include "engine/core/scenes.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdManager.h"
#include "game/hud/LoadingPage.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/LevelFile.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "game/services/ServiceInstaller.h"
#include "game/services/Sound_Manager.h"
#include "game/services/SoundsManager.h"
#include "game/state/SceneNames.h"
#include "game/ui/DemoPage.h"

namespace game {

namespace {

// The services object and its siblings; it lives for the whole run.
void build_start(eng::Scene& s) {
    kit::main_camera(s);
    auto* services = s.create("AdManager");
    services->add_component<AdManager>();
    services->add_component<Sound_Manager>();
    services->add_component<SoundsManager>();
    install_services(*services);
    eng::Scenes::keep_across_loads(services);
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
}

std::string check_scene_content(const std::string& scene) {
    if (!SceneNames::IsLevelScene(scene)) return {};
    auto res = load_level_file(level_file_path(scene), scene);
    return res ? std::string() : res.error.text();
}

}  // namespace game
