#include "game/scenes/SceneRegistry.h"

#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdManager.h"
#include "game/hud/LoadingPage.h"
#include "game/scenes/EnemyPrefab.h"
#include "game/scenes/LevelFile.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SquadPrefab.h"
#include "game/services/Sound_Manager.h"
#include "game/services/ServiceInstaller.h"
#include "game/services/SoundsManager.h"
#include "game/ui/DemoPage.h"

namespace game {

namespace {

void add_camera(eng::Scene& s) {
    auto* cam = s.create("Main Camera");
    cam->tag = "MainCamera";
    cam->add_component<eng::Camera>();
}

eng::GameObject* add_canvas(eng::Scene& s, const std::string& name) {
    auto* o = s.create(name);
    o->add_component<eng::Canvas>();
    o->add_component<eng::RectTransform>();
    return o;
}

// The services object and its siblings; it lives for the whole run.
void build_start(eng::Scene& s) {
    add_camera(s);
    auto* services = s.create("AdManager");
    services->add_component<AdManager>();
    services->add_component<Sound_Manager>();
    services->add_component<SoundsManager>();
    install_services(*services);
    eng::Scenes::keep_across_loads(services);
}

void build_loading(eng::Scene& s) {
    add_camera(s);
    auto* canvas = add_canvas(s, "LoadingCanvas");
    auto* page = canvas->add_component<LoadingPage>();

    auto* bar = s.create("ProgressBar", &canvas->transform());
    auto* bar_rt = bar->add_component<eng::RectTransform>();
    bar_rt->anchor_min = bar_rt->anchor_max = {0.5f, 0.2f};
    bar_rt->size_delta = {900, 40};
    auto* fill = bar->add_component<eng::Image>();
    fill->type = eng::Image::Type::Filled;
    fill->fill_method = eng::Image::FillMethod::Horizontal;
    fill->color = {0.95f, 0.75f, 0.2f, 1};
    page->_ProgressBarSlider = fill;

    auto* percent = s.create("Percent", &canvas->transform());
    auto* p_rt = percent->add_component<eng::RectTransform>();
    p_rt->anchor_min = p_rt->anchor_max = {0.5f, 0.2f};
    p_rt->size_delta = {300, 60};
    p_rt->set_anchored_position({0, 60});
    page->txt_Loading1 = percent->add_component<eng::Text>();

    auto* caption = s.create("Caption", &canvas->transform());
    auto* c_rt = caption->add_component<eng::RectTransform>();
    c_rt->anchor_min = c_rt->anchor_max = {0.5f, 0.5f};
    c_rt->size_delta = {600, 80};
    page->txt_Loading = caption->add_component<eng::Text>();
    page->txt_Loading->text = page->_str;
}

}  // namespace

void register_scenes(eng::SceneManager& scenes) {
    register_enemy_spawners();
    register_squad_spawners();
    scenes.register_scene("Start", 0, build_start);
    scenes.register_scene("0_Menu", 1, build_menu_scene);
    scenes.register_scene("LoadingScene", 2, build_loading);
    scenes.register_scene("1_Mud_Envi", 3, build_level_scene_from_file);
    scenes.register_scene("2_Military_Envi", 4, build_level_scene_from_file);
    scenes.register_scene("3_City_Envi", 5, build_level_scene_from_file);
    // Not part of the game's build order: a showcase of the UI effects (--scene UIDemo).
    scenes.register_scene("UIDemo", 100, BuildDemoScene);
}

std::string check_scene_content(const std::string& scene) {
    if (scene != "1_Mud_Envi" && scene != "2_Military_Envi" && scene != "3_City_Envi") return {};
    auto res = load_level_file(level_file_path(scene), scene);
    return res ? std::string() : res.error.text();
}

}  // namespace game
