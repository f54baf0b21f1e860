#include "game/scenes/SceneRegistry.h"

#include <filesystem>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdManager.h"
#include "game/hud/LoadingPage.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/GunCatalogue.h"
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

// One child of a sound holder carrying one clip of content/sounds/.
eng::AudioSource* add_holder_sound(eng::Scene& s, eng::GameObject& holder, const char* name,
                                   const char* clip, bool loop = false, float volume = 1.0f) {
    auto* o = s.create(name, &holder.transform());
    auto* src = o->add_component<eng::AudioSource>();
    src->clip = eng::Audio::clip(clip);
    src->loop = loop;
    src->volume = volume;
    return src;
}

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
    // The sound holders' children exist before the holder collects them.
    auto* menu = add_holder_sound(s, *services, "Sound_Menu", "music_menu", true, 0.6f);
    auto* level = add_holder_sound(s, *services, "Sound_PlayBG", "music_level", true, 0.45f);
    auto* complete = add_holder_sound(s, *services, "Sound_Levelcomplete", "level_complete");
    auto* fail = add_holder_sound(s, *services, "Sound_LeveFail", "level_fail");
    auto* button = add_holder_sound(s, *services, "Sound_Button", "click");
    auto* bullet = add_holder_sound(s, *services, "Sound_Bullet", "gunshot");
    auto* blast = add_holder_sound(s, *services, "Sound_Explosion", "explosion");
    auto* sm = services->add_component<Sound_Manager>();
    sm->Sound_Menu = menu;
    sm->Sound_PlayBG = level;
    sm->Sound_Levelcomplete = complete;
    sm->Sound_LeveFail = fail;
    sm->Sound_Button = button;
    sm->Sound_Bullet = bullet;
    sm->Sound_Explosion = blast;
    auto* player_sounds = s.create("PlayerSounds", &services->transform());
    auto* gunfire = add_holder_sound(s, *player_sounds, "Sound_Bullet", "gunshot", true);
    auto* die = add_holder_sound(s, *player_sounds, "Sound_Die", "die");
    auto* holder = player_sounds->add_component<SoundsManager>();
    holder->Sound_Bullet = &gunfire->game_object();
    holder->Sound_Die = &die->game_object();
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
