#include "game/scenes/LevelScene.h"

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
#include "game/player/TPS_Controls.h"
#include "game/scenes/LevelNavBake.h"
#include "game/scenes/LevelSpawners.h"
#include "game/scenes/PlayerPrefab.h"
#include "game/services/FirebaseAnalytics_Orvo.h"
#include "game/state/StaticVariables.h"

namespace game {

using nlohmann::json;

namespace {

eng::Vec3 json_vec3(const json& e, const char* key, eng::Vec3 def) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_array() || it->size() != 3) return def;
    for (auto& v : *it)
        if (!v.is_number()) return def;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

float json_float(const json& e, const char* key, float def) {
    auto it = e.find(key);
    return it != e.end() && it->is_number() ? it->get<float>() : def;
}

std::string json_string(const json& e, const char* key, const std::string& def) {
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : def;
}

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
    auto* mr = o->add_component<eng::MeshRenderer>();
    mr->shape = g.shape;
    mr->size = g.size;
    mr->color = g.color;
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

// A body for an entry without a registered builder: it stands where the entry says.
eng::GameObject* stand_in(eng::Scene& s, const json& e, eng::Transform* parent,
                          const std::string& type, eng::Shape shape, eng::Vec3 size,
                          const char* tag, eng::Color color) {
    auto* o = s.create(json_string(e, "name", type), parent);
    o->tag = json_string(e, "tag", tag);
    o->transform().set_position(json_vec3(e, "position", eng::vec3::zero));
    o->transform().set_local_euler_angles({0, json_float(e, "yaw", 0), 0});
    auto* mr = o->add_component<eng::MeshRenderer>();
    mr->shape = shape;
    mr->size = size;
    mr->color = color;
    return o;
}

eng::GameObject* build_entry(eng::Scene& s, const json& e, eng::Transform* parent, bool enemy) {
    auto& table = enemy ? LevelSpawners::Enemies : LevelSpawners::Targets;
    std::string type = json_string(e, "type", enemy ? "soldier" : "vehicle");
    if (auto it = table.find(type); it != table.end() && it->second)
        if (auto* o = it->second(s, e, parent)) return o;
    if (enemy)
        return stand_in(s, e, parent, type, eng::Shape::Capsule, {0.6f, 1.8f, 0.6f}, "Enemy",
                        {0.55f, 0.2f, 0.15f, 1});
    return stand_in(s, e, parent, type, eng::Shape::Box, {2.5f, 2, 5}, "Vehicle",
                    {0.3f, 0.35f, 0.25f, 1});
}

eng::Text* make_text(eng::Scene& s, const std::string& name, eng::Transform* parent,
                     eng::Vec2 anchor, eng::Vec2 pos, const std::string& text) {
    auto* o = s.create(name, parent);
    auto* rt = o->add_component<eng::RectTransform>();
    rt->anchor_min = rt->anchor_max = anchor;
    rt->size_delta = {360, 60};
    rt->set_anchored_position(pos);
    auto* t = o->add_component<eng::Text>();
    t->text = text;
    return t;
}

eng::GameObject* make_page(eng::Scene& s, const std::string& name, eng::Transform* canvas) {
    auto* o = s.create(name, canvas);
    o->add_component<eng::RectTransform>()->fill_parent();
    o->set_active(false);
    return o;
}

// A dimmed page with a title and buttons bound to the game manager's entries; it stands in for
// the animated result screens, which come later.
void add_result_controls(eng::Scene& s, eng::GameObject* page, const std::string& title,
                         std::vector<std::pair<std::string, void (GameManager::*)()>> buttons) {
    auto* back = s.create("Backdrop", &page->transform());
    back->add_component<eng::RectTransform>()->fill_parent();
    back->add_component<eng::Image>()->color = {0, 0, 0, 0.55f};
    auto* t = make_text(s, "Title", &page->transform(), {0.5f, 0.5f}, {0, 300}, title);
    t->font_size = 64;
    t->get_component<eng::RectTransform>()->size_delta = {900, 100};
    float x = -float(buttons.size() - 1) * 170.0f;
    for (const auto& button_def : buttons) {
        const std::string& name = button_def.first;
        auto entry = button_def.second;
        auto* b = s.create("Btn_" + name, &page->transform());
        auto* rt = b->add_component<eng::RectTransform>();
        rt->anchor_min = rt->anchor_max = {0.5f, 0.5f};
        rt->size_delta = {300, 110};
        rt->set_anchored_position({x, -60});
        auto* img = b->add_component<eng::Image>();
        img->color = {0.85f, 0.55f, 0.15f, 1};
        auto* button = b->add_component<eng::Button>();
        button->target_graphic = img;
        button->on_click.add_listener([entry] {
            if (auto gm = GameManager::myScript) (gm.get()->*entry)();
        });
        make_text(s, "Label", &b->transform(), {0.5f, 0.5f}, {0, 0}, name)->font_size = 40;
        x += 340.0f;
    }
}

// Content of one level: its geometry, target waves and enemy waves, switched off.
eng::GameObject* build_level(eng::Scene& s, const LevelDef& def, eng::Transform* parent) {
    auto* root = s.create("Level_" + std::to_string(def.level), parent);
    root->set_active(false);
    for (auto& g : def.geometry) make_block(s, g, &root->transform());

    // A squad battle's pieces come first so they are up before any agent spawns.
    if (!def.squad.empty()) {
        if (LevelSpawners::SquadLevel) LevelSpawners::SquadLevel(s, &root->transform());
        auto* group = s.create("Squad", &root->transform());
        for (auto& e : def.squad) {
            std::string type = json_string(e, "type", "");
            auto it = LevelSpawners::Squad.find(type);
            if (it == LevelSpawners::Squad.end() || !it->second ||
                !it->second(s, e, &group->transform()))
                eng::Log::error("level " + std::to_string(def.level) + ": squad entry of type '" +
                                type + "' was not built");
        }
    }

    if (!def.target_waves.empty()) {
        auto* info = root->add_component<LevelInfo>();
        for (size_t i = 0; i < def.target_waves.size(); ++i) {
            auto& w = def.target_waves[i];
            LevelInfo::Waves wave;
            wave.mg_WaveObj = s.create("TargetWave_" + std::to_string(i + 1), &root->transform());
            wave.mg_WaveObj->set_active(false);
            wave.mg_EnemyObj = s.create("Targets", &wave.mg_WaveObj->transform());
            for (auto& e : w.targets) build_entry(s, e, &wave.mg_EnemyObj->transform(), false);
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
                if (auto* o = build_entry(s, e, &group->transform(), true))
                    wave.Enemies.push_back(o);
            tracker->Total_Waves.push_back(std::move(wave));
        }
    }
    return root;
}

}  // namespace

void build_level_scene(eng::Scene& s, const LevelFile& file) {
    if (file.sky) s.sky_color = *file.sky;
    if (file.ground) s.ground_color = *file.ground;

    auto* envi = s.create("Environment");
    for (auto& g : file.geometry) make_block(s, g, &envi->transform());

    // Managers
    auto* managers = s.create("GameManager");
    auto* gm = managers->add_component<GameManager>();
    auto* lm = managers->add_component<LevelManager>();
    auto* details = managers->add_component<LevelDetailsManager>();
    managers->add_component<QualitySettingsInGame>();
    managers->add_component<RetryCS>();
    managers->add_component<FirebaseAnalytics_Orvo>();  // the level's analytics reporter
    gm->mg_Envi = envi;

    size_t n = size_t(file.highest_level());
    lm->LevelObjs.resize(n);
    lm->LevelPositions.resize(n);
    gm->LevelTime.assign(n, 0.0f);
    details->LevelReward.assign(n, eng::Vec2{0, 0});
    auto* levels = s.create("Levels");
    auto* starts = s.create("StartPoints");
    for (auto& def : file.levels) {
        size_t i = size_t(def.level - 1);
        lm->LevelObjs[i] = build_level(s, def, &levels->transform());
        lm->LevelPositions[i] = make_point(s, "StartPoint_" + std::to_string(def.level), def.start,
                                           &starts->transform());
        gm->LevelTime[i] = def.time;
        details->LevelReward[i] = def.reward;
    }

    // Player, camera rig and HUD canvas; the level manager places the player at its start.
    Placement at;
    if (const LevelDef* cur = file.find(StaticVariables::mi_CurrentLevel())) at = cur->start;
    PlayerRig rig = build_player(s, at.position, at.yaw);
    auto* pm = rig.player ? rig.player->get_component_in_children<PlayerManager>(true) : nullptr;
    if (!pm) {
        eng::Log::error("the player template made no player manager");
        auto* stand = s.create("Player");
        stand->tag = "Player";
        pm = stand->add_component<PlayerManager>();
    }
    eng::GameObject* canvas_obj = rig.hud_canvas.get();
    if (!canvas_obj) {
        canvas_obj = s.create("ControlCanvas");
        canvas_obj->add_component<eng::RectTransform>();
        canvas_obj->add_component<eng::Canvas>();
        canvas_obj->add_component<PlayAreaManager>();
    }
    eng::Transform* ct = &canvas_obj->transform();
    auto* timer = canvas_obj->add_component<TimerScript>();
    auto text_of = [](const eng::Ref<eng::GameObject>& o) {
        return o ? o->get_component<eng::Text>() : nullptr;
    };
    timer->Text_Time = text_of(rig.timer_label);
    if (!timer->Text_Time)
        timer->Text_Time = make_text(s, "Text_Time", ct, {0.5f, 1}, {0, -85}, "");
    gm->Text_Grenade = text_of(rig.grenade_label);
    gm->Text_FireBottle = text_of(rig.fire_bottle_label);
    if (!eng::Camera::main()) {
        auto* cam = s.create("Main Camera");
        cam->tag = "MainCamera";
        cam->add_component<eng::Camera>();
    }

    // The game manager's screens
    gm->Pause_Obj = make_page(s, "Pause", ct);
    gm->LevelComplete_Obj = make_page(s, "LevelComplete", ct);
    gm->LevelFail_Obj = make_page(s, "LevelFail", ct);
    add_result_controls(s, gm->LevelComplete_Obj.get(), "Level Complete",
                        {{"Next", &GameManager::BtnNext_Call},
                         {"Retry", &GameManager::BtnRetry_Call},
                         {"Home", &GameManager::BtnHome_Call}});
    add_result_controls(
        s, gm->LevelFail_Obj.get(), "Level Failed",
        {{"Retry", &GameManager::BtnRetry_Call}, {"Home", &GameManager::BtnHome_Call}});
    auto* reason =
        make_text(s, "Text_LF", &gm->LevelFail_Obj->transform(), {0.5f, 0.5f}, {0, 200}, "");
    timer->Text_LF = reason;
    pm->Text_LF = reason;

    // Bakes the navigation mesh once the level manager has switched its level on.
    managers->add_component<LevelNavBake>();

    if (LevelSpawners::AfterBuild) LevelSpawners::AfterBuild(s);
}

void build_level_scene_from_file(eng::Scene& s) {
    std::string path = level_file_path(s.name());
    auto res = load_level_file(path, s.name());
    if (!res) {
        eng::Log::error("level file rejected: " + res.error.text());
        auto* cam = s.create("Main Camera");
        cam->tag = "MainCamera";
        cam->add_component<eng::Camera>();
        return;
    }
    build_level_scene(s, *res.file);
}

}  // namespace game
