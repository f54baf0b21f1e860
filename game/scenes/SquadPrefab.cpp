/*
 * Supplies the squad battle: agents assembled from code, a bullet pool, the HUD and the level-file
 * entries that place spawn points. Registration comes first and stores builders under names; a
 * level entry then creates CreateAIplayer points, singly or gathered in an EnableAI group.
 * SquadBattleSetup prepares what the agents share, namely the UIcontrol with its widgets, the pool
 * and the human player's team record. For a led group, a binder reads the agents from the spawn
 * points at start and ties the followers to the leader, which is the group's first entry.
 */
#include "game/scenes/SquadPrefab.h"

#include <optional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/core/resources.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "game/hud/PlayAreaManager.h"
#include "game/scenes/LevelSpawners.h"
#include "game/squad/AIproperties.h"
#include "game/squad/CreateAIplayer.h"
#include "game/squad/SquadMemberSetter.h"
#include "game/squad/UIcontrol.h"
#include "game/tactics/AgentGun.h"
#include "game/tactics/AgentHealth.h"
#include "game/tactics/AgentParts.h"
#include "game/tactics/Brain.h"
#include "game/tactics/CoverFinder.h"
#include "game/tactics/Formation.h"
#include "game/tactics/TeamRecord.h"
#include "game/weapons/Poolmanager.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Transform;
using eng::Vec2;
using eng::Vec3;
using json = nlohmann::json;

// The size goes to the renderer and not to the transform's scale, so a child such as the muzzle
// keeps its offset in plain units.
GameObject* squad_part(Scene& s, Transform& parent, const std::string& name, eng::Shape shape,
                       Vec3 size, Vec3 at, Color color) {
    GameObject* o = s.create(name, &parent);
    o->transform().set_local_position(at);
    auto* m = o->add_component<eng::MeshRenderer>();
    m->shape = shape;
    m->size = size;
    m->color = color;
    return o;
}

// The values that set one kind of agent apart from another: the bullet type goes to AIproperties,
// the firing rhythm to the gun's Burst and the two spread limits to its Aim.
struct SquadVariant {
    AIproperties::Bullettype bullet;
    float fire_interval;
    int burst;
    float pause;
    float widest, tightest;
};

// Variant 5 has no case of its own and takes the default, which equals the rifle values of variant
// 1. An unknown number does the same, so the caller always gets a usable set.
SquadVariant squad_variant(int v) {
    using B = AIproperties::Bullettype;
    switch (v) {
        case 1:
            return {B::Rifle, 0.12f, 4, 0.9f, 7.0f, 0.9f};
        case 2:
            return {B::Smg, 0.08f, 6, 1.1f, 8.5f, 1.3f};
        case 3:
            return {B::Machinebullet, 0.1f, 8, 1.4f, 8.0f, 1.2f};
        case 4:
            return {B::Sniper, 0.5f, 1, 1.6f, 4.0f, 0.4f};
        default:
            return {B::Rifle, 0.12f, 4, 0.9f, 7.0f, 0.9f};
    }
}

}  // namespace

// The root carries navigation, decisions, gun, health and team, while the Model child carries the
// visible body and the hit boxes. Names must agree with those in register_squad_spawners: variant
// 3 is "AIPlayer3", but variant 5 is "Character5".
GameObject* build_squad_agent(Scene& s, int variant) {
    // One layer serves the root and both hit boxes; the drawn parts are not given it, as
    // squad_part sets no layer.
    const int layer = tactics::TeamRecord::AgentLayer();
    const Color cloth{0.4f, 0.42f, 0.34f, 1}, skin = eng::rgba(205, 165, 135),
                                              dark = eng::rgba(45, 45, 48),
                                              trousers = eng::rgba(70, 68, 58);
    GameObject* root = s.create(variant == 5 ? "Character5" : "AIPlayer" + std::to_string(variant));
    root->layer = layer;
    root->add_component<eng::NavIgnore>();
    auto* nav = root->add_component<eng::NavAgent>();
    nav->radius = 0.35f;
    nav->height = 1.8f;
    nav->acceleration = 12;
    nav->angular_speed = 360;
    auto* anim = root->add_component<eng::Animator>();

    GameObject* model = s.create("Model", &root->transform());
    Transform& m = model->transform();
    // The body is measured up from the root's origin at the feet: a leg 0.92 high centred at 0.46
    // stands exactly on zero. Moving the root's origin would shift the parts, the hit boxes and
    // the aim heights together.
    squad_part(s, m, "LegL", eng::Shape::Capsule, {0.16f, 0.92f, 0.16f}, {-0.11f, 0.46f, 0},
               trousers);
    squad_part(s, m, "LegR", eng::Shape::Capsule, {0.16f, 0.92f, 0.16f}, {0.11f, 0.46f, 0},
               trousers);
    squad_part(s, m, "ClothPelvis", eng::Shape::Box, {0.36f, 0.22f, 0.22f}, {0, 0.95f, 0}, cloth);
    squad_part(s, m, "ClothTorso", eng::Shape::Box, {0.46f, 0.58f, 0.28f}, {0, 1.32f, 0}, cloth);
    squad_part(s, m, "ClothArmL", eng::Shape::Capsule, {0.12f, 0.6f, 0.12f}, {-0.3f, 1.3f, 0.05f},
               cloth);
    squad_part(s, m, "ClothArmR", eng::Shape::Capsule, {0.12f, 0.6f, 0.12f}, {0.3f, 1.3f, 0.1f},
               cloth);
    squad_part(s, m, "Head", eng::Shape::Sphere, {0.25f, 0.25f, 0.25f}, {0, 1.7f, 0}, skin);
    squad_part(s, m, "Helmet", eng::Shape::Sphere, {0.29f, 0.2f, 0.29f}, {0, 1.78f, 0}, dark);
    GameObject* gun =
        squad_part(s, m, "Gun", eng::Shape::Box, {0.07f, 0.1f, 0.72f}, {0.2f, 1.3f, 0.38f}, dark);
    // A child of the gun, so it follows the weapon. The gun reaches 0.36 forward of its centre and
    // the muzzle sits at 0.4, just clear of the barrel's end.
    GameObject* muzzle = s.create("Muzzle", &gun->transform());
    muzzle->transform().set_local_position({0, 0.02f, 0.4f});

    // Hit boxes move with the model, so a crouch lowers them too.
    GameObject* body = s.create("HitBox_Body", &m);
    body->tag = "HitBox";
    body->layer = layer;
    // The box spans 0.04 to 1.52 in height and the head sphere below spans 1.55 to 1.87. The small
    // gap keeps the two from overlapping, so a hit belongs to either the body or the head.
    body->transform().set_local_position({0, 0.78f, 0});
    body->add_component<eng::BoxCollider>()->size = {0.52f, 1.48f, 0.36f};
    body->add_component<tactics::AgentHitBox>();
    GameObject* head = s.create("HitBox_Head", &m);
    head->tag = "HitBox";
    head->layer = layer;
    head->transform().set_local_position({0, 1.71f, 0});
    head->add_component<eng::SphereCollider>()->radius = 0.16f;
    // The flag is what separates a head hit from a body hit; the body's hit box keeps the default.
    head->add_component<tactics::AgentHitBox>()->IsHead = true;

    auto* brain = root->add_component<tactics::Brain>();
    brain->Navigation.SetSpeed(3.2f);
    root->add_component<tactics::AimRotation>();
    root->add_component<tactics::AgentSound>();
    root->add_component<tactics::CoverFinder>();
    auto* g = root->add_component<tactics::AgentGun>();
    // The variant number is turned into gun settings here and the bullet type is used further
    // down, so both come from the same row.
    SquadVariant sv = squad_variant(variant);
    g->Muzzle = muzzle;
    g->Burst.shot_interval = sv.fire_interval;
    g->Burst.shots_per_burst = sv.burst;
    g->Burst.pause = sv.pause;
    g->Aim.widest = sv.widest;
    g->Aim.tightest = sv.tightest;
    root->add_component<tactics::AnimationDriver>();
    auto* record = root->add_component<tactics::TeamRecord>();
    // Both heights fall inside the hit boxes: 1.3 within the body's box and 1.7 within the head's
    // sphere. Change them together with the model.
    record->ChestHeight = 1.3f;
    record->HeadHeight = 1.7f;
    root->add_component<tactics::AgentHealth>()->health = 100;
    // Each agent gets both the leader and the follower component, so the same template can fill
    // either role; the group binder decides which one is used.
    root->add_component<tactics::SquadLeader>();
    root->add_component<tactics::FormationFollower>();
    auto* props = root->add_component<AIproperties>();
    props->AIanim = anim;
    props->_Currentbullettype = sv.bullet;
    props->Damagetoplayer = 1;
    // The variant is part of the key, so variant 2 asks for "portrait_2".
    props->PlayerImage = "portrait_" + std::to_string(variant);
    props->PlayerName = UIcontrol::GetRandomplayername();
    // Covers the case where no name is on offer, so the agent is not left nameless.
    if (props->PlayerName.empty()) props->PlayerName = "Soldier";
    return root;
}

namespace {

// ---- the bullet pool ----

eng::Prefab squad_tracer(Color c) {
    // The colour is captured by value because the prefab's builder runs later, long after this
    // call has returned. The box is longest along z, which makes it a streak in the direction of
    // flight.
    return eng::Prefab{"SquadTracer", [c](Scene& s) {
                           GameObject* o = s.create("SquadTracer");
                           auto* m = o->add_component<eng::MeshRenderer>();
                           m->shape = eng::Shape::Box;
                           m->size = {0.04f, 0.04f, 0.9f};
                           m->color = c;
                           m->cast_shadow = false;
                           o->add_component<tactics::TacticalBullet>();
                           return o;
                       }};
}

// Built like the tracer, but as a ball with the grenade component; the colour is fixed, so the
// builder captures nothing.
eng::Prefab squad_grenade() {
    return eng::Prefab{"SquadGrenade", [](Scene& s) {
                           GameObject* o = s.create("SquadGrenade");
                           auto* m = o->add_component<eng::MeshRenderer>();
                           m->shape = eng::Shape::Sphere;
                           m->size = {0.2f, 0.2f, 0.2f};
                           m->color = eng::rgba(255, 150, 40);
                           m->cast_shadow = false;
                           o->add_component<tactics::TacticalGrenade>();
                           return o;
                       }};
}

void build_squad_pool(Scene& s) {
    GameObject* o = s.create("Poolmanager");
    auto* pool = o->add_component<Poolmanager>();
    // The list is sized before the loop fills it, so the entries are reached by index and their
    // positions matter. Keep the special slots below in step if the list is reordered.
    pool->Allbulletobjects.resize(21);
    for (size_t i = 0; i < pool->Allbulletobjects.size(); ++i) {
        TypeofBullets& e = pool->Allbulletobjects[i];
        // Slots 9 and 10 hold grenades with a maximum of 8, and the other 19 hold tracers with a
        // maximum of 60, which adds up to 1156. Slot 6 differs from the other tracers only in its
        // red colour.
        if (i == 9 || i == 10) {
            e.Objecttoinstantiate = squad_grenade();
            e.Maximumvalue = 8;
        } else {
            e.Objecttoinstantiate =
                squad_tracer(i == 6 ? eng::rgba(255, 60, 60) : eng::rgba(255, 225, 120));
            e.Maximumvalue = 60;
        }
    }
}

// ---- the squad HUD ----

GameObject* squad_ui(Scene& s, Transform* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                     Vec2 size) {
    // The base of the HUD widgets here. Both anchors are the same point, so `size` is the widget's
    // real size and `pos` is its offset from that point of the parent.
    GameObject* o = s.create(name, parent);
    o->layer = 5;
    auto* rt = o->add_component<eng::RectTransform>();
    rt->anchor_min = rt->anchor_max = anchor;
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return o;
}

// Pictures ignore the pointer unless `hit` is set, so decoration such as the crosshair does not
// swallow clicks meant for a control beneath it.
eng::Image* squad_image(GameObject* o, Color c, bool hit = false) {
    auto* img = o->add_component<eng::Image>();
    img->color = c;
    img->raycast_target = hit;
    return img;
}

eng::Text* squad_text(Scene& s, Transform* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                      Vec2 size, const std::string& text, int font_size) {
    auto* t = squad_ui(s, parent, name, anchor, pos, size)->add_component<eng::Text>();
    t->text = text;
    t->font_size = font_size;
    return t;
}

// The background image is made with `hit` set, because it is the surface that receives the click.
// The caption is a child of the same size, so it stays centred on the button.
GameObject* squad_button(Scene& s, Transform* parent, const std::string& name, Vec2 anchor,
                         Vec2 pos, Vec2 size, const std::string& caption,
                         std::function<void()> on_click) {
    GameObject* o = squad_ui(s, parent, name, anchor, pos, size);
    squad_image(o, Color{0.15f, 0.15f, 0.18f, 0.8f}, true);
    o->add_component<eng::Button>()->on_click.add_listener(std::move(on_click));
    squad_text(s, &o->transform(), "Caption", {0.5f, 0.5f}, {0, 0}, size, caption, 30);
    return o;
}

// A full-screen page that starts hidden. The zero size is only a placeholder until fill_parent
// stretches it, and its image takes the pointer so that clicks do not reach the HUD underneath.
GameObject* squad_page(Scene& s, Transform* parent, const std::string& name, Color c) {
    GameObject* o = squad_ui(s, parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    o->get_component<eng::RectTransform>()->fill_parent();
    squad_image(o, c, true);
    o->set_active(false);
    return o;
}

// One column of portrait slots: a team-coloured square with a cross that shows at death.
void squad_slots(Scene& s, Transform* panel, float x, Vec2 anchor, int n, Color team,
                 std::vector<eng::Ref<eng::Image>>& images, std::vector<eng::Ref<eng::Text>>& names,
                 bool right) {
    for (int i = 0; i < n; ++i) {
        // Slots are 52 high and 62 apart, leaving 10 between them. The first sits at -40 and the
        // fifth at -40 - 62 * 4 = -288.
        float y = -40.0f - 62.0f * float(i);
        GameObject* slot =
            squad_ui(s, panel, "Slot_" + std::to_string(i), anchor, {x, y}, {52, 52});
        // Images and names are appended once per pass, so the same index in both lists means the
        // same team member.
        images.emplace_back(squad_image(slot, team));
        GameObject* cross = squad_ui(s, &slot->transform(), "Dead", {0.5f, 0.5f}, {0, 0}, {52, 52});
        // The cross is created with zero alpha, so it is present but unseen until its colour is
        // changed.
        squad_image(cross, Color{0.85f, 0.1f, 0.1f, 0.0f});
        auto* t = squad_text(s, panel, "Name_" + std::to_string(i), anchor,
                             {x + (right ? -130.0f : 130.0f), y}, {200, 50}, "", 22);
        // The name is aligned towards its slot: left-aligned beside the left column and
        // right-aligned beside the right one. With x at 60 the slot ends at 86 and the name's box
        // begins at 90.
        t->alignment = right ? eng::Text::Alignment::MiddleRight : eng::Text::Alignment::MiddleLeft;
        names.emplace_back(t);
    }
}

// Creates the widgets and stores them in UIcontrol, which must therefore exist first. They share
// one stretched root, where later siblings are drawn over earlier ones.
void build_squad_hud(Scene& s, UIcontrol& ui, Transform* canvas) {
    GameObject* root = squad_ui(s, canvas, "SquadHud", {0.5f, 0.5f}, {0, 0}, {0, 0});
    root->get_component<eng::RectTransform>()->fill_parent();
    Transform* rt = &root->transform();

    GameObject* panel = squad_ui(s, rt, "Profilepicset", {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->get_component<eng::RectTransform>()->fill_parent();
    ui.Profilepicset = panel;
    // The player's team has five slots at the left edge and the AI team eight at the right,
    // mirrored by the sign of x. The slot counts also fix the lengths of the lists UIcontrol
    // receives.
    squad_slots(s, &panel->transform(), 60, {0, 0.78f}, 5, Color{0.2f, 0.36f, 0.68f, 0.9f},
                ui.AllplayerTeamimages, ui.AllplayerTeamNames, false);
    squad_slots(s, &panel->transform(), -60, {1, 0.78f}, 8, Color{0.62f, 0.2f, 0.16f, 0.9f},
                ui.AllAIplayerimages, ui.AllAIplayerTeamnames, true);
    // The first slot of the player's column stands for the human, so its name is set here and the
    // others stay blank.
    if (!ui.AllplayerTeamNames.empty() && ui.AllplayerTeamNames[0])
        ui.AllplayerTeamNames[0]->text = "You";
    panel->set_active(false);

    ui.Text_Kills = squad_text(s, rt, "Text_Kills", {0.5f, 1}, {0, -140}, {400, 50}, "", 34);

    GameObject* dot = squad_ui(s, rt, "Crosshair_", {0.5f, 0.5f}, {0, 0}, {6, 6});
    ui.Crosshair_ = squad_image(dot, Color{1, 1, 1, 0.9f});
    GameObject* scope = squad_ui(s, rt, "Sniperscope", {0.5f, 0.5f}, {0, 0}, {100, 100});
    ui.Sniperscope = squad_image(scope, Color{0, 0, 0, 0.35f});

    // The button callbacks below keep this Ref and test it, since a click can come when the
    // UIcontrol is gone.
    eng::Ref<UIcontrol> ref(&ui);
    // The play-area HUD already has the pause and zoom buttons; the squad scope toggle sits
    // under the team column.
    squad_button(s, rt, "Btn_SquadScope", {0, 0.5f}, {105, -45}, {150, 70}, "Scope", [ref] {
        if (ref) ref->CheckZoomstatus();
    });
    // Added after the scope button, so that the open page lies over the button and takes its
    // clicks.
    GameObject* pause = squad_page(s, rt, "Pauseset", Color{0, 0, 0, 0.6f});
    squad_text(s, &pause->transform(), "Title", {0.5f, 0.5f}, {0, 220}, {800, 100}, "Paused", 64);
    squad_button(s, &pause->transform(), "Btn_Resume", {0.5f, 0.5f}, {-180, 0}, {300, 110},
                 "Resume", [ref] {
                     if (ref) ref->Hidepauseset();
                 });
    squad_button(s, &pause->transform(), "Btn_Home", {0.5f, 0.5f}, {180, 0}, {300, 110}, "Home",
                 [ref] {
                     if (ref) ref->Gotohomenow();
                 });
    ui.Pauseset = pause;

    GameObject* resume = squad_page(s, rt, "Resumepageset", Color{0, 0, 0, 0.45f});
    squad_text(s, &resume->transform(), "Title", {0.5f, 0.5f}, {0, 200}, {800, 100}, "Get ready",
               56);
    GameObject* fill =
        squad_ui(s, &resume->transform(), "Resumefillimg", {0.5f, 0.5f}, {0, 0}, {180, 180});
    auto* fimg = squad_image(fill, Color{0.95f, 0.75f, 0.2f, 1});
    // A filled image shows only part of itself, here as a sweep round the centre, which lets
    // UIcontrol use it as a countdown ring.
    fimg->type = eng::Image::Type::Filled;
    fimg->fill_method = eng::Image::FillMethod::Radial360;
    ui.Resumepageset = resume;
    ui.Resumefillimg = fimg;

    GameObject* loading = squad_page(s, rt, "Loadingset", Color{0, 0, 0, 0.85f});
    squad_text(s, &loading->transform(), "Title", {0.5f, 0.5f}, {0, 0}, {800, 100}, "Loading...",
               56);
    ui.Loadingset = loading;

    auto* alert = squad_text(s, rt, "Chopperalertmessageobj", {0.5f, 0.7f}, {0, 0}, {900, 80},
                             "Helicopter incoming!", 44);
    // The whole object is stored instead of its text, so the message can be switched on and off
    // without touching the words.
    ui.Chopperalertmessageobj = &alert->game_object();
}

// ---- level-file spawners ----

bool squad_vec3(const json& e, const char* key, Vec3& out) {
    // Accepts exactly three numbers. A missing key, a wrong length or a non-number returns false
    // and leaves `out` untouched, with nothing logged, so the same helper serves required and
    // optional keys.
    auto it = e.find(key);
    if (it == e.end() || !it->is_array() || it->size() != 3) return false;
    for (auto& v : *it)
        if (!v.is_number()) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

// A missing or non-numeric yaw counts as 0 and the entry is still accepted.
float squad_yaw(const json& e) {
    auto it = e.find("yaw");
    return it != e.end() && it->is_number() ? it->get<float>() : 0.0f;
}

// "team": "player" or "ai" (the default); null, with the fault logged, for anything else.
std::optional<CreateAIplayer::PlayerTeam> squad_team(const json& e) {
    // A missing key is not a fault, but a wrong value is. The callers must test the result,
    // because they drop the entry when it is null.
    auto it = e.find("team");
    if (it == e.end()) return CreateAIplayer::PlayerTeam::AIplayerTeam;
    if (it->is_string() && *it == "player") return CreateAIplayer::PlayerTeam::PlayerTeam;
    if (it->is_string() && *it == "ai") return CreateAIplayer::PlayerTeam::AIplayerTeam;
    eng::Log::error("squad entry: \"team\" must be \"player\" or \"ai\"");
    return std::nullopt;
}

// Places one spawn point. Positions are in world space, while the yaw is relative to the parent,
// so a turned parent turns the facing but does not move the point.
GameObject* squad_spawn_point(Scene& s, Transform* parent, Vec3 at, float yaw,
                              CreateAIplayer::PlayerTeam team, const json& e, bool active) {
    GameObject* o = s.create("SpawnPoint", parent);
    o->transform().set_position(at);
    o->transform().set_local_euler_angles({0, yaw, 0});
    // Deactivated before CreateAIplayer is added, so the component first appears on a sleeping
    // object and waits for its group to wake it.
    if (!active) o->set_active(false);
    auto* sp = o->add_component<CreateAIplayer>();
    sp->_Currentplayerteamtype = team;
    Vec3 node;
    // The patrol node is optional. It is a sibling of the spawn point and not its child, so moving
    // the point does not drag the node along.
    if (squad_vec3(e, "patrol_node", node)) {
        GameObject* n = s.create("PatrolNode", parent);
        n->transform().set_position(node);
        sp->Patrolingnode = n;
    }
    return o;
}

GameObject* spawn_squad_spawn(Scene& s, const json& e, Transform* parent) {
    Vec3 at;
    // Read before the position is checked, so a bad team is logged even if the position is wrong
    // as well. Either fault yields null and nothing is created.
    auto team = squad_team(e);
    if (!squad_vec3(e, "position", at) || !team) return nullptr;
    return squad_spawn_point(s, parent, at, squad_yaw(e), *team, e, true);
}

// An EnableAI group: its spawn points wake when the group does (with its wave).
GameObject* spawn_squad_group(Scene& s, const json& e, Transform* parent, bool leader) {
    // One routine for both kinds of group. With `leader` set, the list key is "followers" and an
    // extra spawn point is made at the group's own position; otherwise the key is "agents" and
    // only the listed points count.
    Vec3 at;
    auto team = squad_team(e);
    if (!squad_vec3(e, "position", at) || !team) return nullptr;
    const char* list_key = leader ? "followers" : "agents";
    // The list itself is required, but it may be empty: a led group then has just its leader. The
    // check comes before the group is created, so a refused entry leaves no object behind.
    auto it = e.find(list_key);
    if (it == e.end() || !it->is_array()) {
        eng::Log::error(std::string("squad entry: \"") + list_key + "\" must be a list of points");
        return nullptr;
    }
    GameObject* g = s.create(leader ? "SquadLeaderGroup" : "SquadGroup", parent);
    g->transform().set_position(at);
    // Opened before EnableAI is added and held until the function returns, so the component and
    // its full list belong to one batch.
    eng::ConstructionBatch batch;
    auto* group = g->add_component<EnableAI>();
    float yaw = squad_yaw(e);
    // The leader goes in first because SquadGroupFormationBinder takes entry 0 as the leader. It
    // also gets the entry itself, so a patrol node given there applies to it.
    if (leader)
        group->mlist_AI.emplace_back(
            squad_spawn_point(s, &g->transform(), at, yaw, *team, e, false));
    // A malformed point is logged and skipped while the rest are kept. Four followers with one bad
    // point give three follower entries after the leader.
    for (auto& p : *it) {
        Vec3 q;
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
            !p[2].is_number()) {
            eng::Log::error(std::string("squad entry: each of \"") + list_key +
                            "\" must be [x, y, z]");
            continue;
        }
        q = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        // Group members receive an empty object instead of the entry, so they get no patrol node
        // of their own; team and yaw are shared by the group.
        group->mlist_AI.emplace_back(
            squad_spawn_point(s, &g->transform(), q, yaw, *team, json::object(), false));
    }
    return g;
}

// Gives the leader its followers once every spawn point of the group has made its agent.
class SquadGroupFormationBinder : public eng::Component {
public:
    // Works on the agents, not on the spawn points: each point's CreateAIplayer holds its agent in
    // `obj`. An absent or empty group ends the work quietly.
    void start() override {
        auto* group = get_component<EnableAI>();
        if (!group || group->mlist_AI.empty()) return;
        std::vector<GameObject*> agents;
        // Missing agents are kept as nulls so that positions still match mlist_AI; dropping them
        // could move a follower into the leader's place.
        for (auto& sp : group->mlist_AI) {
            auto* c = sp ? sp->get_component<CreateAIplayer>() : nullptr;
            agents.push_back(c ? c->obj.get() : nullptr);
        }
        // Without the leader's agent there is nothing to follow, so no formation is set up.
        if (!agents[0]) return;
        eng::ConstructionBatch batch;
        // The setter is put on the leader's agent. The loop starts at 1 to leave the leader out of
        // its own followers and passes over agents that are null or lack the follower component.
        auto* setter = agents[0]->add_component<SquadMemberSetter>();
        setter->captain = agents[0]->get_component<tactics::SquadLeader>();
        for (size_t i = 1; i < agents.size(); ++i)
            if (agents[i])
                if (auto* f = agents[i]->get_component<tactics::FormationFollower>())
                    setter->squadMembers.emplace_back(f);
    }
};

// The binder is added only after the group has been filled. A refused entry passes through as
// null.
GameObject* spawn_squad_leader(Scene& s, const json& e, Transform* parent) {
    GameObject* g = spawn_squad_group(s, e, parent, true);
    if (g) g->add_component<SquadGroupFormationBinder>();
    return g;
}

}  // namespace

// Prepares the battle in dependency order: UIcontrol comes first because the HUD stores its
// widgets in it. The names and the character indices 1 to 5, which match the registered variants,
// are set before the HUD is built.
void SquadBattleSetup::awake() {
    Scene& s = game_object().scene();
    eng::ConstructionBatch batch;
    GameObject* hud = s.create("SquadControl", &transform());
    auto* ui = hud->add_component<UIcontrol>();
    ui->IsSolomode = SoloMode;
    ui->Allusernames = {"Hawk",  "Viper", "Ghost", "Ranger", "Blaze", "Falcon", "Nomad", "Raven",
                        "Saber", "Cobra", "Wolf",  "Echo",   "Frost", "Jackal", "Titan", "Onyx"};
    ui->Allcharactersindextlist = {1, 2, 3, 4, 5};
    Transform* canvas = nullptr;
    // The play-area HUD's own transform is preferred, with another canvas as the fallback. If
    // neither is found the HUD is skipped, but the pool and the player's team record are still set
    // up.
    if (auto* pam = eng::find_object_of_type<PlayAreaManager>(true)) canvas = &pam->transform();
    if (!canvas)
        if (auto* c = eng::find_object_of_type<eng::Canvas>(true)) canvas = &c->transform();
    if (canvas) build_squad_hud(s, *ui, canvas);
    build_squad_pool(s);
    // The human player fights in the player team (team 2) against the AI team (team 1).
    if (GameObject* player = eng::find_with_tag("Player"))
        if (!player->get_component<tactics::TeamRecord>()) {
            auto* r = player->add_component<tactics::TeamRecord>();
            r->IsHuman = true;
            r->MyTeam = 2;
            r->AlliedTeams = {2};
            r->EnemyTeams = {1};
            // The human's aim heights are 0.1 lower than those given to the squad agents.
            r->ChestHeight = 1.2f;
            r->HeadHeight = 1.6f;
        }
}

void register_squad_spawners() {
    // The variant is captured by value, so each builder keeps its own number after the loop has
    // moved on.
    for (int v = 1; v <= 5; ++v) {
        std::string name = v == 5 ? "Character5" : "AIPlayer" + std::to_string(v);
        eng::Resources::add(name,
                            eng::Prefab{name, [v](Scene& s) { return build_squad_agent(s, v); }});
    }
    LevelSpawners::Enemies["squad_spawn"] = spawn_squad_spawn;
    // The table's handlers take three arguments, so this wrapper supplies the fourth, false, for a
    // group without a leader.
    LevelSpawners::Enemies["squad_group"] = [](Scene& s, const json& e, Transform* p) {
        return spawn_squad_group(s, e, p, false);
    };
    LevelSpawners::Enemies["squad_leader"] = spawn_squad_leader;
    // Copies the handlers just stored, so it must follow the three assignments above. Both tables
    // then treat these entry types alike.
    for (const char* type : {"squad_spawn", "squad_group", "squad_leader"})
        LevelSpawners::Squad[type] = LevelSpawners::Enemies[type];
    // Adding the component is enough to start the setup, which runs in its awake. The object hangs
    // under the level root, and the squad control is created beneath it.
    LevelSpawners::SquadLevel = [](Scene& s, Transform* level_root) {
        s.create("SquadBattle", level_root)->add_component<SquadBattleSetup>();
    };
}

}  // namespace game
