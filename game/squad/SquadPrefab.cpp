/*
 * Builds the squad battle in code: the agent templates, the bullet pool, the squad HUD and the
 * level-file entries that spawn agents. register_squad_templates stores one prefab per agent
 * variant under a name that CreateAIplayer can ask for, and register_squad_spawners ties the entry
 * types to a validate step and a build step. A built entry becomes one spawn point or an EnableAI
 * group of sleeping ones, and the agents themselves are made when those points are enabled.
 * Entries in a level's squad list also put SquadBattleSetup on their parent, whose awake() makes
 * the UIcontrol, HUD and pool and enrols the human player in a team.
 */
#include "game/squad/SquadPrefab.h"

#include <cmath>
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
#include "game/content/LevelSpawners.h"
#include "game/hud/PlayAreaManager.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/ModelKit.h"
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

// Weapon tuning that sets one agent variant apart from another. build_squad_agent splits it up:
// the bullet kind goes to AIproperties, the timing and the two spread limits go to AgentGun.
struct SquadVariant {
    AIproperties::Bullettype bullet;
    float fire_interval;
    int burst;
    float pause;
    float widest, tightest;
};

// Maps a variant number to its tuning by plain lookup, so any number is accepted. Variant 4, for
// example, gives a Sniper with a burst of 1 and a pause of 1.6.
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
        // Variant 5, the player-team "Character5", lands here, as would any number outside 1 to 4.
        // The values repeat case 1, so retuning the rifle for both sides means editing both rows.
        default:
            return {B::Rifle, 0.12f, 4, 0.9f, 7.0f, 0.9f};
    }
}

}  // namespace

// Assembles a complete agent from primitive shapes and returns its root. Navigation and the
// tactical components sit on the root, while the visible parts and hit boxes hang under the
// "Model" child, so the model can move without moving the agent's navigation position.
GameObject* build_squad_agent(Scene& s, int variant) {
    const int layer = tactics::TeamRecord::AgentLayer();
    const Color cloth{0.4f, 0.42f, 0.34f, 1}, skin = eng::rgba(205, 165, 135),
                                              dark = eng::rgba(45, 45, 48),
                                              trousers = eng::rgba(70, 68, 58);
    // The name follows the same rule as in register_squad_templates: 5 gives "Character5", 2 gives
    // "AIPlayer2". CreateAIplayer::ChooseResourceName returns names of this form too, so a change
    // of scheme has to be made in all three places.
    GameObject* root = s.create(variant == 5 ? "Character5" : "AIPlayer" + std::to_string(variant));
    root->layer = layer;
    root->add_component<eng::NavIgnore>();
    auto* nav = root->add_component<eng::NavAgent>();
    nav->radius = 0.35f;
    nav->height = 1.8f;
    nav->acceleration = 12;
    nav->angular_speed = 360;
    auto* anim = root->add_component<eng::Animator>();

    // Part heights are measured from the model's origin at the feet: a leg 0.92 tall centred at
    // 0.46 reaches from 0 to 0.92.
    GameObject* model = s.create("Model", &root->transform());
    Transform& m = model->transform();
    model::part(s, m, "LegL", eng::Shape::Capsule, {0.16f, 0.92f, 0.16f}, {-0.11f, 0.46f, 0},
                trousers);
    model::part(s, m, "LegR", eng::Shape::Capsule, {0.16f, 0.92f, 0.16f}, {0.11f, 0.46f, 0},
                trousers);
    model::part(s, m, "ClothPelvis", eng::Shape::Box, {0.36f, 0.22f, 0.22f}, {0, 0.95f, 0}, cloth);
    model::part(s, m, "ClothTorso", eng::Shape::Box, {0.46f, 0.58f, 0.28f}, {0, 1.32f, 0}, cloth);
    model::part(s, m, "ClothArmL", eng::Shape::Capsule, {0.12f, 0.6f, 0.12f}, {-0.3f, 1.3f, 0.05f},
                cloth);
    model::part(s, m, "ClothArmR", eng::Shape::Capsule, {0.12f, 0.6f, 0.12f}, {0.3f, 1.3f, 0.1f},
                cloth);
    model::part(s, m, "Head", eng::Shape::Sphere, {0.25f, 0.25f, 0.25f}, {0, 1.7f, 0}, skin);
    model::part(s, m, "Helmet", eng::Shape::Sphere, {0.29f, 0.2f, 0.29f}, {0, 1.78f, 0}, dark);
    GameObject* gun =
        model::part(s, m, "Gun", eng::Shape::Box, {0.07f, 0.1f, 0.72f}, {0.2f, 1.3f, 0.38f}, dark);
    // The muzzle is a child of the gun, so it follows the gun's pose. The gun is 0.72 long and its
    // front lies at 0.36, which puts 0.4 just beyond the end of the barrel.
    GameObject* muzzle = s.create("Muzzle", &gun->transform());
    muzzle->transform().set_local_position({0, 0.02f, 0.4f});

    // Hit boxes move with the model, so a crouch lowers them too.
    GameObject* body = s.create("HitBox_Body", &m);
    body->tag = "HitBox";
    body->layer = layer;
    body->transform().set_local_position({0, 0.78f, 0});
    // The box spans heights 0.04 to 1.52 (0.78 plus or minus 0.74). The head sphere below starts
    // at 1.55 (1.71 minus 0.16), so the two don't overlap and one point can't lie in both. Keep
    // that gap when resizing either.
    body->add_component<eng::BoxCollider>()->size = {0.52f, 1.48f, 0.36f};
    body->add_component<tactics::AgentHitBox>();
    GameObject* head = s.create("HitBox_Head", &m);
    head->tag = "HitBox";
    head->layer = layer;
    head->transform().set_local_position({0, 1.71f, 0});
    head->add_component<eng::SphereCollider>()->radius = 0.16f;
    // IsHead is what tells this hit box from the body's; both carry the same component, tag and
    // layer.
    head->add_component<tactics::AgentHitBox>()->IsHead = true;

    auto* brain = root->add_component<tactics::Brain>();
    brain->Navigation.SetSpeed(3.2f);
    root->add_component<tactics::AimRotation>();
    root->add_component<tactics::AgentSound>();
    root->add_component<tactics::CoverFinder>();
    auto* g = root->add_component<tactics::AgentGun>();
    SquadVariant sv = squad_variant(variant);
    g->Muzzle = muzzle;
    g->Burst.shot_interval = sv.fire_interval;
    g->Burst.shots_per_burst = sv.burst;
    g->Burst.pause = sv.pause;
    g->Aim.widest = sv.widest;
    g->Aim.tightest = sv.tightest;
    root->add_component<tactics::AnimationDriver>();
    auto* record = root->add_component<tactics::TeamRecord>();
    // These heights mirror the model above, with the torso centred at 1.32 and the head at 1.7. If
    // the model's proportions change, these and the hit boxes have to change with them.
    record->ChestHeight = 1.3f;
    record->HeadHeight = 1.7f;
    root->add_component<tactics::AgentHealth>()->health = 100;
    // Each agent carries both the leader and the follower part, since the template can't know
    // which role a level entry will give it. SquadGroupFormationBinder later looks up whichever
    // one it needs on the spawned agent.
    root->add_component<tactics::SquadLeader>();
    root->add_component<tactics::FormationFollower>();
    // Of the references AIproperties holds to its sibling parts, the animator is the one filled in
    // here.
    auto* props = root->add_component<AIproperties>();
    props->AIanim = anim;
    props->_Currentbullettype = sv.bullet;
    props->Damagetoplayer = 1;
    // The portrait name comes from the variant number, so variant 3 uses "portrait_3".
    props->PlayerImage = "portrait_" + std::to_string(variant);
    props->PlayerName = UIcontrol::GetRandomplayername();
    // An empty result from the name picker would leave the agent nameless, so a generic name
    // stands in.
    if (props->PlayerName.empty()) props->PlayerName = "Soldier";
    return root;
}

namespace {

// ---- the bullet pool ----

eng::Prefab squad_tracer(Color c) {
    // The colour is captured by value because the lambda is stored in the prefab and runs after
    // this function has returned; a reference to the parameter would dangle by then.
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

// Creates the pool with 21 slots told apart by index. Slots 9 and 10 hold grenades with a maximum
// of 8, slot 6 a red tracer, and the remaining slots a yellow tracer with a maximum of 60.
// Inserting or removing a slot shifts what the later indices refer to.
void build_squad_pool(Scene& s) {
    GameObject* o = s.create("Poolmanager");
    auto* pool = o->add_component<Poolmanager>();
    pool->Allbulletobjects.resize(21);
    for (size_t i = 0; i < pool->Allbulletobjects.size(); ++i) {
        TypeofBullets& e = pool->Allbulletobjects[i];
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

// One row of portrait slots under the kill counter: a team-coloured square with a cross that
// shows at death, and the name under it. `first_x` is the first slot's distance from the
// screen's centre line, `step` the distance to the next (negative: leftwards).
void squad_portraits(Scene& s, Transform* panel, float first_x, float step, int n, Color team,
                     std::vector<eng::Ref<eng::Image>>& images,
                     std::vector<eng::Ref<eng::Text>>& names) {
    // Slot positions come from first_x + step * i. The player row (-160, -100, 5 slots) runs from
    // -160 out to -560, and the AI row (160, 100, 8 slots) from 160 to 860.
    for (int i = 0; i < n; ++i) {
        const std::string k = std::to_string(i);
        const Vec2 at{first_x + step * float(i), -330.0f};
        GameObject* slot = kit::panel(s, panel, "Slot_" + k, {0.5f, 1}, at, {52, 52}, team);
        // Each pass appends one image and one name, so the same index in both lists means the same
        // slot.
        images.emplace_back(slot->get_component<eng::Image>());
        // Alpha 0 keeps this overlay invisible over the portrait although its object is active.
        kit::panel(s, &slot->transform(), "Dead", {0.5f, 0.5f}, {0, 0}, {52, 52},
                   Color{0.85f, 0.1f, 0.1f, 0.0f});
        // The label is 6 narrower than the distance between slots, so a step of 100 gives 94 and
        // neighbouring names don't touch. fabs is needed because the player row's step is
        // negative, which would otherwise give a negative width.
        names.emplace_back(kit::label(s, panel, "Name_" + k, {0.5f, 1}, {at.x, at.y - 48},
                                      {std::fabs(step) - 6, 36}, "", 22));
    }
}

// The team rows under the counters and the kill feed, clear of the minimap and the controls:
// the player's team left of the middle (the human player nearest it), the AI team right of it.
// Hidden until the balancing has run.
void squad_add_team_columns(Scene& s, UIcontrol& ui, Transform* root) {
    GameObject* panel = kit::stretched(s, root, "Profilepicset");
    ui.Profilepicset = panel;
    squad_portraits(s, &panel->transform(), -160, -100, 5, Color{0.2f, 0.36f, 0.68f, 0.9f},
                    ui.AllplayerTeamimages, ui.AllplayerTeamNames);
    squad_portraits(s, &panel->transform(), 160, 100, 8, Color{0.62f, 0.2f, 0.16f, 0.9f},
                    ui.AllAIplayerimages, ui.AllAIplayerTeamnames);
    // Slot 0 is the one nearest the middle, which belongs to the human player. squad_portraits
    // created its label empty.
    if (!ui.AllplayerTeamNames.empty() && ui.AllplayerTeamNames[0])
        ui.AllplayerTeamNames[0]->text = "You";
    panel->set_active(false);
}

// The kill counter, the centre dot and the scope with its toggle. The play-area HUD already
// has the pause and zoom buttons; the squad scope toggle sits with the other action buttons.
void squad_add_aim_marks(Scene& s, UIcontrol& ui, Transform* root, const kit::ButtonStyle& style) {
    ui.Text_Kills = kit::label(s, root, "Text_Kills", {0.5f, 1}, {0, -140}, {400, 50}, "", 34);
    ui.Crosshair_ = kit::image(kit::element(s, root, "Crosshair_", {0.5f, 0.5f}, {0, 0}, {6, 6}),
                               Color{1, 1, 1, 0.9f}, false);
    ui.Sniperscope =
        kit::image(kit::element(s, root, "Sniperscope", {0.5f, 0.5f}, {0, 0}, {100, 100}),
                   Color{0, 0, 0, 0.35f}, false);
    // The button callback outlives this call, so it holds a Ref instead of the `ui` reference and
    // tests it on each press. A press with no UIcontrol left behind it then does nothing.
    eng::Ref<UIcontrol> ref(&ui);
    kit::button(
        s, root, "Btn_SquadScope", {1, 0}, {-520, 500}, {150, 70}, "Scope",
        [ref] {
            if (ref) ref->CheckZoomstatus();
        },
        style);
}

// The pause panel, the resume countdown and the loading cover, all hidden.
void squad_add_pages(Scene& s, UIcontrol& ui, Transform* root, const kit::ButtonStyle& style) {
    // Shared by the Resume and Home callbacks, which test it before use for the same reason as the
    // scope button.
    eng::Ref<UIcontrol> ref(&ui);
    GameObject* pause = kit::page(s, root, "Pauseset", Color{0, 0, 0, 0.6f});
    kit::label(s, &pause->transform(), "Title", {0.5f, 0.5f}, {0, 220}, {800, 100}, "Paused", 64);
    auto at = kit::row(2, 360.0f);
    kit::button(
        s, &pause->transform(), "Btn_Resume", {0.5f, 0.5f}, at[0], {300, 110}, "Resume",
        [ref] {
            if (ref) ref->Hidepauseset();
        },
        style);
    kit::button(
        s, &pause->transform(), "Btn_Home", {0.5f, 0.5f}, at[1], {300, 110}, "Home",
        [ref] {
            if (ref) ref->Gotohomenow();
        },
        style);
    // The page is switched off once its children exist, and `ui` keeps a reference so that
    // UIcontrol can reach it while it is inactive. The two pages below follow the same pattern.
    pause->set_active(false);
    ui.Pauseset = pause;

    GameObject* resume = kit::page(s, root, "Resumepageset", Color{0, 0, 0, 0.45f});
    kit::label(s, &resume->transform(), "Title", {0.5f, 0.5f}, {0, 200}, {800, 100}, "Get ready",
               56);
    ui.Resumefillimg = kit::fill_image(
        kit::element(s, &resume->transform(), "Resumefillimg", {0.5f, 0.5f}, {0, 0}, {180, 180}),
        Color{0.95f, 0.75f, 0.2f, 1}, false);
    resume->set_active(false);
    ui.Resumepageset = resume;

    GameObject* loading = kit::page(s, root, "Loadingset", Color{0, 0, 0, 0.85f});
    kit::label(s, &loading->transform(), "Title", {0.5f, 0.5f}, {0, 0}, {800, 100}, "Loading...",
               56);
    loading->set_active(false);
    ui.Loadingset = loading;
}

// Puts the whole squad HUD under one stretched "SquadHud" element, apart from whatever else the
// canvas holds. The helpers store the elements they make in `ui`, so `ui` must exist before this
// is called.
void build_squad_hud(Scene& s, UIcontrol& ui, Transform* canvas) {
    Transform* root = &kit::stretched(s, canvas, "SquadHud")->transform();
    kit::ButtonStyle style;
    style.font_size = 30;
    squad_add_team_columns(s, ui, root);
    squad_add_aim_marks(s, ui, root, style);
    squad_add_pages(s, ui, root, style);
    auto* alert = kit::label(s, root, "Chopperalertmessageobj", {0.5f, 0.7f}, {0, 0}, {900, 80},
                             "Helicopter incoming!", 44);
    ui.Chopperalertmessageobj = &alert->game_object();
}

// ---- level-file spawner kinds ----

// Everything a squad entry sets. "squad_spawn": one spawn point; "squad_group": spawn points at
// "agents" that wake together; "squad_leader": a leader here with spawn points at "followers"
// that keep its formation.
struct SquadEntry {
    enum class Kind { Spawn, Group, Leader };
    Vec3 position{0, 0, 0};
    // Applies to every spawn point of the entry, members included; members have no facing of their
    // own.
    float yaw = 0;
    CreateAIplayer::PlayerTeam team = CreateAIplayer::PlayerTeam::AIplayerTeam;
    // Empty when the entry has no "patrol_node". In a leader entry it goes to the leader alone,
    // and in a group entry build_squad_entry doesn't use it.
    std::optional<Vec3> patrol_node;
    std::vector<Vec3> members;  // "agents" or "followers"
};

// Spawn would get "agents" as well, but read_squad_entry returns before asking for a key in that
// case.
const char* squad_members_key(SquadEntry::Kind k) {
    return k == SquadEntry::Kind::Leader ? "followers" : "agents";
}

// Reads and checks one entry for both the validate and the build step, so the two accept the same
// input. On false the error is in `r` and `d` may be partly filled. `d` must come in freshly
// constructed, because absent fields keep the defaults it already has.
bool read_squad_entry(LevelReader& r, const json& e, const std::string& f, SquadEntry::Kind kind,
                      SquadEntry& d) {
    if (!r.object(e, f.empty() ? "(entry)" : f)) return false;
    std::string team = "ai";
    Vec3 node;
    // Noted separately because the optional read also succeeds when the key is absent. Without
    // this flag, a missing node would look like a patrol node that was given.
    bool has_node = e.contains("patrol_node");
    bool ok = r.opt_vec3(e, f, "position", d.position) && r.opt_number(e, f, "yaw", d.yaw) &&
              r.opt_string(e, f, "team", team) && r.opt_vec3(e, f, "patrol_node", node);
    if (!ok) return false;
    // "ai" assigns nothing: it relies on SquadEntry starting out as AIplayerTeam. Any other word
    // fails, so a misspelt team isn't quietly taken for the AI side.
    if (team == "player")
        d.team = CreateAIplayer::PlayerTeam::PlayerTeam;
    else if (team != "ai")
        return r.fail(LevelReader::at(f, "team"), "must be \"player\" or \"ai\"");
    if (has_node) d.patrol_node = node;
    if (kind == SquadEntry::Kind::Spawn) return true;
    const char* key = squad_members_key(kind);
    // A group without agents wakes nobody; a leader may lead nobody.
    if (kind == SquadEntry::Kind::Group && !r.need(e, f, key)) return false;
    if (!r.opt_points(e, f, key, d.members)) return false;
    // The earlier check only proves that the key is there; "agents": [] passes it and is caught
    // here. A leader with an empty or absent "followers" list is accepted.
    if (kind == SquadEntry::Kind::Group && d.members.empty())
        return r.fail(LevelReader::at(f, key), "must not be empty");
    return true;
}

// Makes a spawn point and, if given, its patrol node. The node is created under `parent` and not
// under the spawn point, so turning or moving the spawn point leaves it in place.
GameObject* squad_spawn_point(Scene& s, Transform* parent, Vec3 at, float yaw,
                              CreateAIplayer::PlayerTeam team, const std::optional<Vec3>& node,
                              bool active) {
    GameObject* o = s.create("SpawnPoint", parent);
    o->transform().set_position(at);
    o->transform().set_local_euler_angles({0, yaw, 0});
    // Switched off before CreateAIplayer is added, so its on_enable, which makes the agent, waits
    // until the group's EnableAI switches the object on.
    if (!active) o->set_active(false);
    auto* sp = o->add_component<CreateAIplayer>();
    sp->_Currentplayerteamtype = team;
    if (node) {
        GameObject* n = s.create("PatrolNode", parent);
        n->transform().set_position(*node);
        sp->Patrolingnode = n;
    }
    return o;
}

// Gives the leader its followers once every spawn point of the group has made its agent.
class SquadGroupFormationBinder : public eng::Component {
public:
    // Works in start() because the spawn points must have filled in their `obj` first. Entry 0 is
    // taken as the leader, which holds because build_squad_entry adds the leader's spawn point
    // first. Without a leader agent nothing is bound.
    void start() override {
        auto* group = get_component<EnableAI>();
        if (!group || group->mlist_AI.empty()) return;
        std::vector<GameObject*> agents;
        for (auto& sp : group->mlist_AI) {
            auto* c = sp ? sp->get_component<CreateAIplayer>() : nullptr;
            // A spawn point that made no agent is kept as null so the positions still match the
            // list. With {leader, null, follower}, index 0 is still the leader and one follower
            // gets bound.
            agents.push_back(c ? c->obj.get() : nullptr);
        }
        if (!agents[0]) return;
        // SquadMemberSetter passes its list on in awake(), so the captain and followers have to be
        // set before that runs. The batch spans the component's creation and the filling of both
        // fields.
        eng::ConstructionBatch batch;
        auto* setter = agents[0]->add_component<SquadMemberSetter>();
        setter->captain = agents[0]->get_component<tactics::SquadLeader>();
        // Starts at 1 to leave out the leader, which has a FormationFollower of its own and would
        // otherwise be told to follow itself.
        for (size_t i = 1; i < agents.size(); ++i)
            if (agents[i])
                if (auto* f = agents[i]->get_component<tactics::FormationFollower>())
                    setter->squadMembers.emplace_back(f);
    }
};

// A spawn point, or an EnableAI group whose spawn points wake when the group does (with its
// wave); a leader's group binds its followers to it.
GameObject* build_squad_entry(Scene& s, const SquadEntry& d, SquadEntry::Kind kind,
                              Transform* parent) {
    // A single spawn point needs no group around it and is created active, unlike the group
    // members below.
    if (kind == SquadEntry::Kind::Spawn)
        return squad_spawn_point(s, parent, d.position, d.yaw, d.team, d.patrol_node, true);
    const bool leader = kind == SquadEntry::Kind::Leader;
    GameObject* g = s.create(leader ? "SquadLeaderGroup" : "SquadGroup", parent);
    g->transform().set_position(d.position);
    eng::ConstructionBatch batch;
    auto* group = g->add_component<EnableAI>();
    // The leader has to go in before the members, since the binder treats the first entry as the
    // leader. A leader with two followers gives a list of three.
    if (leader)
        group->mlist_AI.emplace_back(
            squad_spawn_point(s, &g->transform(), d.position, d.yaw, d.team, d.patrol_node, false));
    // Member positions are set the same way as the group's own, so they are not offsets from the
    // entry's position.
    for (const Vec3& p : d.members)
        group->mlist_AI.emplace_back(
            squad_spawn_point(s, &g->transform(), p, d.yaw, d.team, std::nullopt, false));
    if (leader) g->add_component<SquadGroupFormationBinder>();
    return g;
}

// The two steps of a squad kind. In a level's "squad" list its group also holds the battle's
// shared pieces, so they are up before any agent of the level spawns.
SpawnerKind squad_kind(SquadEntry::Kind kind, bool sets_up_battle) {
    // Both lambdas capture `kind` by value because they are stored in the returned SpawnerKind and
    // called long after this function ends.
    SpawnerKind k;
    k.validate = [kind](LevelReader& r, const json& e, const std::string& f) {
        // Validation only needs the verdict and the error in `r`, so the parsed values are
        // dropped.
        SquadEntry scratch;
        return read_squad_entry(r, e, f, kind, scratch);
    };
    k.build = [kind, sets_up_battle](Scene& s, const json& e, Transform* parent) -> GameObject* {
        // The entry is read in full before anything is made, so a bad field builds nothing.
        LevelReader r("squad entry");
        SquadEntry d;
        // The path is empty here because the entry is read on its own, so the logged field name is
        // relative to the entry. A failed read logs the error and returns null.
        if (!read_squad_entry(r, e, "", kind, d)) {
            eng::Log::error("squad entry: \"" + r.error().field + "\" " + r.error().message);
            return nullptr;
        }
        // The entries of one list share a parent, so the first one adds the setup and later ones
        // find it there; without the test there would be a HUD and a pool per entry. With no
        // parent the setup is skipped and the entry is still built.
        if (sets_up_battle && parent && !parent->game_object().get_component<SquadBattleSetup>())
            parent->game_object().add_component<SquadBattleSetup>();
        return build_squad_entry(s, d, kind, parent);
    };
    return k;
}

}  // namespace

// Creates the battle's shared pieces as soon as the component awakes, which is why squad_kind adds
// it before building the entry.
void SquadBattleSetup::awake() {
    Scene& s = game_object().scene();
    // Keeps the new components in one construction step, so UIcontrol's mode, names and HUD
    // references can be filled in after add_component.
    eng::ConstructionBatch batch;
    GameObject* hud = s.create("SquadControl", &transform());
    auto* ui = hud->add_component<UIcontrol>();
    ui->IsSolomode = SoloMode;
    ui->Allusernames = {"Hawk",  "Viper", "Ghost", "Ranger", "Blaze", "Falcon", "Nomad", "Raven",
                        "Saber", "Cobra", "Wolf",  "Echo",   "Frost", "Jackal", "Titan", "Onyx"};
    ui->Allcharactersindextlist = {1, 2, 3, 4, 5};
    Transform* canvas = nullptr;
    // The play-area HUD's transform is preferred as parent, and any canvas will do otherwise. If
    // neither is found, no squad HUD is built and the HUD references in `ui` stay unset, but the
    // pool and the player's team record are still made.
    if (auto* pam = eng::find_object_of_type<PlayAreaManager>(true)) canvas = &pam->transform();
    if (!canvas)
        if (auto* c = eng::find_object_of_type<eng::Canvas>(true)) canvas = &c->transform();
    if (canvas) build_squad_hud(s, *ui, canvas);
    build_squad_pool(s);
    // The human player fights in the player team (team 2) against the AI team (team 1).
    if (GameObject* player = eng::find_with_tag("Player"))
        if (!player->get_component<tactics::TeamRecord>()) {
            // Reached only when the player has no record yet, so one that was set up elsewhere
            // keeps its teams and heights.
            auto* r = player->add_component<tactics::TeamRecord>();
            r->IsHuman = true;
            r->MyTeam = 2;
            r->AlliedTeams = {2};
            r->EnemyTeams = {1};
            r->ChestHeight = 1.2f;
            r->HeadHeight = 1.6f;
        }
}

// Must run before a spawn point asks for an agent by name. Nothing is built here: each prefab
// stores a function that makes the agent on demand.
void register_squad_templates(eng::Engine& engine) {
    auto& templates = engine.subsystem<eng::Resources>();
    for (int v = 1; v <= 5; ++v) {
        std::string name = v == 5 ? "Character5" : "AIPlayer" + std::to_string(v);
        // `v` is captured by value so that each prefab keeps its own variant; a reference would
        // point at a loop variable that no longer exists when the agent is built.
        templates.put(name, eng::Prefab{name, [v](Scene& s) { return build_squad_agent(s, v); }});
    }
}

// Registers the same three type names in both lists. "squad_group" reads and builds alike in
// either, but only the Squad version sets up the shared battle pieces; an entry among the enemies
// just adds agents.
void register_squad_spawners(LevelSpawners& kinds) {
    using K = SquadEntry::Kind;
    const std::pair<const char*, K> types[] = {
        {"squad_spawn", K::Spawn}, {"squad_group", K::Group}, {"squad_leader", K::Leader}};
    for (auto& [type, kind] : types) {
        kinds.Enemies[type] = squad_kind(kind, false);
        kinds.Squad[type] = squad_kind(kind, true);
    }
}

}  // namespace game
