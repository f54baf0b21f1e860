#include "game/scenes/LevelScene.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/content/CustomLevel.h"
#include "game/content/LevelSpawners.h"
#include "game/hud/Minimap.h"
#include "game/hud/PlayAreaManager.h"
#include "game/hud/QualitySettingsInGame.h"
#include "game/hud/RetryCS.h"
#include "game/level/GameManager.h"
#include "game/level/LevelDetailsManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/player/PlayerPrefab.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/LevelNavBake.h"
#include "game/scenes/ResultScreens.h"
#include "game/services/FirebaseAnalytics_Orvo.h"
#include "game/state/StaticVariables.h"

namespace game {

using nlohmann::json;

namespace {

eng::GameObject* make_point(eng::Scene& s, const std::string& name, const Placement& p,
                            eng::Transform* parent) {
    auto* o = s.create(name, parent);
    o->transform().set_position(p.position);
    o->transform().set_local_euler_angles({0, p.yaw, 0});
    return o;
}

eng::GameObject* make_block(eng::Scene& s, const GeometryDef& g, eng::Transform* parent) {
    auto* o = s.create(g.name, parent);
    o->tag = g.tag;
    o->transform().set_position(g.position);
    o->transform().set_local_euler_angles(g.rotation);
    // A piece with no opacity is an invisible wall: it blocks but draws nothing, no shadow.
    if (g.color.a > 0) {
        auto* mr = o->add_component<eng::MeshRenderer>();
        mr->shape = g.shape;
        mr->size = g.size;
        mr->color = g.color;
        mr->surface = g.material;
    }
    int layer = eng::Layers::add(g.layer);
    if (layer < 0) {
        eng::Log::warning("no free layer for '" + g.layer + "'; " + g.name + " stays on Default");
        layer = eng::Layers::kDefault;
    }
    o->layer = layer;
    if (g.collider == GeometryDef::Collider::None) return o;
    eng::Collider* col = nullptr;
    switch (g.shape) {
        case eng::Shape::Sphere: {
            auto* c = o->add_component<eng::SphereCollider>();
            c->radius = g.size.x * 0.5f;
            col = c;
            break;
        }
        case eng::Shape::Capsule: {
            auto* c = o->add_component<eng::CapsuleCollider>();
            c->radius = g.size.x * 0.5f;
            c->height = g.size.y;
            col = c;
            break;
        }
        case eng::Shape::Plane: {
            auto* c = o->add_component<eng::BoxCollider>();
            c->size = {g.size.x, 0.02f, g.size.z};
            col = c;
            break;
        }
        default: {  // box, and a cylinder by its bounding box
            auto* c = o->add_component<eng::BoxCollider>();
            c->size =
                g.shape == eng::Shape::Cylinder ? eng::Vec3{g.size.x, g.size.y, g.size.x} : g.size;
            col = c;
            break;
        }
    }
    col->is_trigger = g.collider == GeometryDef::Collider::Trigger;
    // Only what the file marks walkable carries paths; walls and cover tops block.
    if (!g.walkable && !col->is_trigger) o->add_component<eng::NavObstacle>();
    return o;
}

// A validated entry of `list`, built by its kind; null (logged) when the scene has no such kind.
eng::GameObject* build_entry(eng::Scene& s, const json& e, eng::Transform* parent,
                             LevelSpawners::List list) {
    auto& table = LevelSpawners::Current().kinds(list);
    // An entry without a string "type" takes the default of its list: "soldier" for enemies and
    // "vehicle" for targets. Props have an empty default, so a prop is expected to name its type.
    std::string type = LevelSpawners::default_type(list);
    if (auto it = e.find("type"); it != e.end() && it->is_string()) type = it->get<std::string>();
    auto kind = table.find(type);
    // Checks the build step as well as the name, because a kind can be registered with only a
    // validate step and calling an empty std::function throws.
    if (kind == table.end() || !kind->second.build) {
        eng::Log::error(std::string("no ") + LevelSpawners::noun(list) + " kind '" + type + "'");
        return nullptr;
    }
    return kind->second.build(s, e, parent);
}

// The buttons of a result page, bound to the game manager's entries, in a row at `centre`.
void add_result_page_controls(
    eng::Scene& s, eng::GameObject* page, eng::Vec2 centre,
    std::vector<std::pair<std::string, void (GameManager::*)()>> buttons) {
    eng::Transform* pt = &page->transform();
    kit::ButtonStyle style;
    style.color = kit::kActionColor;
    style.font_size = 40;
    style.highlight = true;
    style.caption_name = "Label";
    auto at = kit::row(int(buttons.size()), 340.0f, centre);
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto entry = buttons[i].second;
        kit::button(
            s, pt, "Btn_" + buttons[i].first, {0.5f, 0.5f}, at[i], {300, 110}, buttons[i].first,
            [entry] {
                if (auto gm = GameManager::myScript.ref()) (gm.get()->*entry)();
            },
            style);
    }
}

// Content of one level: its geometry, props, squad battle, target waves and enemy waves, switched
// off.
eng::GameObject* build_level(eng::Scene& s, const LevelDef& def, eng::Transform* parent) {
    auto* root = s.create("Level_" + std::to_string(def.level), parent);
    root->set_active(false);
    for (auto& g : def.geometry) make_block(s, g, &root->transform());
    if (!def.props.empty()) {
        auto* props = s.create("Props", &root->transform());
        for (auto& p : def.props)
            build_entry(s, p, &props->transform(), LevelSpawners::List::Props);
    }
    // The squad battle's entries come before the waves: they set up what every agent uses.
    if (!def.squad.empty()) {
        auto* group = s.create("Squad", &root->transform());
        for (auto& e : def.squad)
            build_entry(s, e, &group->transform(), LevelSpawners::List::Squad);
    }

    if (!def.target_waves.empty()) {
        auto* info = root->add_component<LevelInfo>();
        for (size_t i = 0; i < def.target_waves.size(); ++i) {
            auto& w = def.target_waves[i];
            LevelInfo::Waves wave;
            wave.mg_WaveObj = s.create("TargetWave_" + std::to_string(i + 1), &root->transform());
            wave.mg_WaveObj->set_active(false);
            wave.mg_EnemyObj = s.create("Targets", &wave.mg_WaveObj->transform());
            for (auto& e : w.targets)
                build_entry(s, e, &wave.mg_EnemyObj->transform(), LevelSpawners::List::Targets);
            if (w.player_pos)
                wave.mt_PlayerPos = make_point(s, "RunPoint_" + std::to_string(i + 1),
                                               *w.player_pos, &root->transform());
            info->m_LevelData.m_Waves.push_back(std::move(wave));
        }
    }
    if (!def.enemy_waves.empty()) {
        auto* tracker = root->add_component<Level_Info>();
        for (size_t i = 0; i < def.enemy_waves.size(); ++i) {
            auto& w = def.enemy_waves[i];
            auto* group = s.create("EnemyWave_" + std::to_string(i + 1), &root->transform());
            group->set_active(int(i) == tracker->CurrentWave);
            Level_Info::Waves wave;
            wave.WaveName = w.name;
            for (auto& e : w.enemies)
                if (auto* o = build_entry(s, e, &group->transform(), LevelSpawners::List::Enemies))
                    wave.Enemies.push_back(o);
            tracker->Total_Waves.push_back(std::move(wave));
        }
    }
    return root;
}

// The managers, and every level's content with its start point, time and reward.
GameManager* add_level_managers_and_content(eng::Scene& s, const LevelFile& file,
                                            eng::GameObject* envi) {
    auto* managers = s.create("GameManager");
    auto* gm = managers->add_component<GameManager>();
    auto* lm = managers->add_component<LevelManager>();
    auto* details = managers->add_component<LevelDetailsManager>();
    managers->add_component<QualitySettingsInGame>();
    managers->add_component<RetryCS>();
    managers->add_component<FirebaseAnalytics_Orvo>();  // the level's analytics reporter
    gm->mg_Envi = envi;

    // Sized by the highest level number, not by how many levels the file holds. A file with levels
    // 3 and 5 gets five slots, of which 0, 1 and 3 keep an empty object, no start point, zero time
    // and zero reward.
    size_t n = size_t(file.highest_level());
    lm->LevelObjs.resize(n);
    lm->LevelPositions.resize(n);
    gm->LevelTime.assign(n, 0.0f);
    details->LevelReward.assign(n, eng::Vec2{0, 0});
    auto* levels = s.create("Levels");
    auto* starts = s.create("StartPoints");
    for (auto& def : file.levels) {
        // Level numbers start at 1 and slots at 0, so level 5 fills slot 4 in all four lists. This
        // relies on the file holding no number below 1, since the result is unsigned.
        size_t i = size_t(def.level - 1);
        lm->LevelObjs[i] = build_level(s, def, &levels->transform());
        lm->LevelPositions[i] = make_point(s, "StartPoint_" + std::to_string(def.level), def.start,
                                           &starts->transform());
        gm->LevelTime[i] = def.time;
        details->LevelReward[i] = def.reward;
    }
    return gm;
}

// The game manager's pause, level-complete and level-fail screens on the HUD canvas.
void add_game_manager_screens(eng::Scene& s, GameManager& gm, eng::Transform* canvas,
                              TimerScript& timer, PlayerManager& pm) {
    auto hidden_page = [&](const char* name) {
        auto* p = kit::page(s, canvas, name);
        p->set_active(false);
        return p;
    };
    gm.Pause_Obj = hidden_page("Pause");
    gm.LevelComplete_Obj = hidden_page("LevelComplete");
    gm.LevelFail_Obj = hidden_page("LevelFail");
    kit::page(s, &gm.LevelComplete_Obj->transform(), "Backdrop", {0, 0, 0, 0.55f});
    build_level_complete_screen(s, gm.LevelComplete_Obj.get());
    add_result_page_controls(s, gm.LevelComplete_Obj.get(), {0, -455},
                             {{"Next", &GameManager::BtnNext_Call},
                              {"Retry", &GameManager::BtnRetry_Call},
                              {"Home", &GameManager::BtnHome_Call}});
    kit::page(s, &gm.LevelFail_Obj->transform(), "Backdrop", {0, 0, 0, 0.55f});
    auto* reason = build_level_fail_screen(s, gm.LevelFail_Obj.get());
    add_result_page_controls(
        s, gm.LevelFail_Obj.get(), {0, -100},
        {{"Retry", &GameManager::BtnRetry_Call}, {"Home", &GameManager::BtnHome_Call}});
    timer.Text_LF = reason;
    pm.Text_LF = reason;
}

// Level 1's wall that keeps the player back while the tutorial's first steps run: the level
// file's geometry named "TutorialBlocker". Left out of the navigation bake, since it comes and
// goes.
eng::GameObject* tutorial_blocker(GameManager& gm) {
    auto* lm = gm.get_component<LevelManager>();
    if (!lm || lm->LevelObjs.empty() || !lm->LevelObjs[0]) return nullptr;
    eng::GameObject* wall = lm->LevelObjs[0]->find_child("TutorialBlocker");
    if (wall && !wall->get_component<eng::NavIgnore>()) wall->add_component<eng::NavIgnore>();
    return wall;
}

// The blocks of the level being played, drawn from above on the HUD's minimap.
void fill_minimap(const LevelFile& file, eng::GameObject& hud_canvas) {
    auto* map = hud_canvas.get_component_in_children<Minimap>(true);
    if (!map) return;
    std::vector<const GeometryDef*> blocks;
    for (auto& g : file.geometry) blocks.push_back(&g);
    if (const LevelDef* cur = file.find(StaticVariables::mi_CurrentLevel()))
        for (auto& g : cur->geometry) blocks.push_back(&g);
    // The tutorial's blocker comes and goes: it is no part of the map.
    std::erase_if(blocks, [](const GeometryDef* g) {
        return g->collider != GeometryDef::Collider::Solid || g->shape == eng::Shape::Sphere ||
               g->name == "TutorialBlocker";
    });
    if (blocks.empty()) return;
    eng::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const GeometryDef* g : blocks) {
        const float a = g->rotation.y * eng::kDeg2Rad;
        const float c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
        const eng::Vec2 half{(g->size.x * c + g->size.z * sn) / 2,
                             (g->size.x * sn + g->size.z * c) / 2};
        const eng::Vec2 at{g->position.x, g->position.z};
        lo = glm::min(lo, at - half);
        hi = glm::max(hi, at + half);
    }
    map->FitTo(lo, hi);
    for (const GeometryDef* g : blocks) {
        const eng::Color c = g->walkable ? eng::Color{0.42f, 0.45f, 0.36f, 0.9f}
                                         : eng::Color{0.78f, 0.78f, 0.74f, 0.95f};
        map->AddArea(g->position, g->size, g->rotation.y, c);
    }
}

}  // namespace

void build_level_scene(eng::Scene& s, const LevelFile& file) {
    if (file.sky) s.sky_color = *file.sky;
    if (file.ground) s.ground_color = *file.ground;
    if (file.fog_start) s.fog_start = *file.fog_start;
    if (file.fog_density) s.fog_density = *file.fog_density;

    auto* envi = s.create("Environment");
    for (auto& g : file.geometry) make_block(s, g, &envi->transform());
    GameManager* gm = add_level_managers_and_content(s, file, envi);

    // Player, camera rig and HUD canvas; the level manager places the player at its start.
    Placement at;
    if (const LevelDef* cur = file.find(StaticVariables::mi_CurrentLevel())) at = cur->start;
    PlayerRig rig = build_player(s, at.position, at.yaw);
    auto* pm = rig.player->get_component<PlayerManager>();
    eng::GameObject* canvas = rig.hud_canvas.get();
    auto* timer = canvas->add_component<TimerScript>();
    auto text_of = [](const eng::Ref<eng::GameObject>& o) {
        return o ? o->get_component<eng::Text>() : nullptr;
    };
    timer->Text_Time = text_of(rig.timer_label);
    gm->Text_Grenade = text_of(rig.grenade_label);
    gm->Text_FireBottle = text_of(rig.fire_bottle_label);
    // Cameras built here are enabled only once the scene's construction ends, so the player's
    // camera is looked for by its reference: a second "MainCamera" would take over the view
    // whenever the player's camera is switched off (on a mounted gun).
    if (!rig.camera || !rig.camera->get_component<eng::Camera>()) kit::main_camera(s);

    build_video_offers(s, &canvas->transform());
    build_tutorial(s, &canvas->transform(), tutorial_blocker(*gm));
    add_game_manager_screens(s, *gm, &canvas->transform(), *timer, *pm);
    fill_minimap(file, *canvas);

    // Bakes the navigation mesh once the level manager has switched its level on.
    gm->game_object().add_component<LevelNavBake>();
}

void build_level_scene_from_file(eng::Scene& s) {
    // A level file played outside the campaign stands in for the scene's own.
    if (const LevelFile* custom = custom_level_file_for(s.name())) {
        build_level_scene(s, *custom);
        return;
    }
    std::string path = level_file_path(s.name());
    auto res = load_level_file(path, s.name());
    if (!res) {
        eng::Log::error("level file rejected: " + res.error.text());
        kit::main_camera(s);
        return;
    }
    build_level_scene(s, *res.file);
}

// Returns one object per block in the order of `blocks`, so a caller can match them by index.
std::vector<eng::GameObject*> build_scenery(eng::Scene& s, const std::vector<GeometryDef>& blocks,
                                            eng::Transform* parent) {
    std::vector<eng::GameObject*> out;
    out.reserve(blocks.size());
    for (const auto& g : blocks) out.push_back(make_block(s, g, parent));
    return out;
}

}  // namespace game
