/*
 * Builds the enemy soldier as a tree of objects and places configured soldiers from level-file
 * entries. build_enemy_soldier makes a root with navigation, status, patrol and shooting, a Model
 * child holding the bodies, gun and throwing hand, and hit boxes beside that child, all with
 * default tuning. spawn_enemy_soldier parses the JSON entry into a SoldierEntry first, then builds
 * the same template and writes the parsed values over the defaults. Checking and spawning share
 * one parser, so an entry is judged by the same rules both times. register_enemy_spawners ties the
 * two functions to the "soldier" kind.
 */
#include "game/enemies/EnemyPrefab.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/content/LevelSpawners.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyShooting.h"
#include "game/enemies/EnemyStatus.h"
#include "game/enemies/Enemy_GranedeManager.h"
#include "game/scenes/ModelKit.h"
#include "game/soldiers/SoldierBody.h"
#include "game/soldiers/SoldierPose.h"
#include "game/weapons/EffectPrefabs.h"
#include "game/weapons/ExplosivesPrefab.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Transform;
using eng::Vec3;
using json = nlohmann::json;

// A name without a layer yet is registered on the spot, so a soldier can be built whether or not
// something else added the layer before. The test is >= 0 because index 0 is a valid layer.
int layer_of(const char* name) {
    int l = eng::Layers::name_to_layer(name);
    return l >= 0 ? l : eng::Layers::add(name);
}

// Body-part colliders carry the tags the player's shot resolution tests.
void hit_box(Scene& s, Transform& root, const char* tag, Vec3 size, Vec3 at, int layer) {
    GameObject* o = s.create(tag, &root);
    o->tag = tag;
    o->layer = layer;
    o->transform().set_local_position(at);
    o->add_component<eng::BoxCollider>()->size = size;
}

}  // namespace

GameObject* build_enemy_soldier(Scene& s, Transform* parent) {
    const int enemy_layer = layer_of("Enemy");
    const int guns_layer = layer_of("Guns");

    GameObject* root = s.create("EnemySoldier", parent);
    root->tag = "Enemy";
    root->layer = enemy_layer;

    // Soldiers walk on the mesh; their own colliders must not shape it.
    root->add_component<eng::NavIgnore>();
    auto* agent = root->add_component<eng::NavAgent>();
    agent->radius = 0.35f;
    agent->height = 1.8f;
    agent->stopping_distance = 0;
    // These three must sit on the same object: EnemyShooting::awake finds its status and patrol
    // with get_component on its own object.
    auto* status = root->add_component<EnemyStatus>();
    auto* patrol = root->add_component<EnemyPatrol>();
    auto* shooting = root->add_component<EnemyShooting>();

    Transform& rt = root->transform();
    GameObject* model = s.create("Model", &rt);
    // EnemyShooting finds this animator by searching its children, and from then on overwrites
    // AnimCount each update with the number of the current state.
    model->add_component<eng::Animator>()->set_integer("AnimCount", 0);
    model->add_component<SoldierAnimator>();

    // Three bodies the soldier's status switches between (normal, aimed at, dead), posed alike
    // by one animator; uniforms vary from soldier to soldier.
    const int variant = parent ? parent->child_count() : 0;
    const SoldierLook look = SoldierLook::Enemy(variant);
    auto* animator = model->get_component<SoldierAnimator>();
    auto on_demand = [&](const char* name, const SoldierLook& l) {
        GameObject* o = s.create(name, &model->transform());
        o->add_component<SoldierBodyOnDemand>()->look = l;
        return o;
    };
    GameObject* alive = on_demand("Mesh_Normal", look);
    GameObject* marked = on_demand("Mesh_Marked", SoldierLook::Marked(look));
    GameObject* dead = on_demand("Mesh_Dead", look);
    // Only the normal body starts active; the other two wait for the status to switch to them.
    marked->set_active(false);
    dead->set_active(false);
    // The order is part of the contract with EnemyStatus: index 0 is the normal body, 1 the marked
    // one, 2 the dead one.
    status->EnemyMeshs = {alive, marked, dead};

    // Legs start above the feet so a shot from the soldier's own origin passes under them.
    hit_box(s, rt, "Enemy_Head", {0.28f, 0.28f, 0.28f}, {0, 1.66f, 0}, enemy_layer);
    // Sizes are full extents, so the boxes stack with little or no overlap: the spine covers
    // heights 1.075 to 1.525, the hip 0.86 to 1.08. The head above them ends at 1.66 + 0.14 = 1.8,
    // the agent's height.
    hit_box(s, rt, "Enemy_Spine", {0.44f, 0.45f, 0.28f}, {0, 1.3f, 0}, enemy_layer);
    hit_box(s, rt, "Enemy_Hip", {0.4f, 0.22f, 0.26f}, {0, 0.97f, 0}, enemy_layer);
    hit_box(s, rt, "Enemy_RightUpLeg", {0.17f, 0.36f, 0.17f}, {0.11f, 0.68f, 0}, enemy_layer);
    hit_box(s, rt, "Enemy_RightLeg", {0.15f, 0.36f, 0.15f}, {0.11f, 0.3f, 0}, enemy_layer);
    // One box does for the whole left leg: 0.49 ± 0.37 spans 0.12 to 0.86, the same heights the
    // two right-leg boxes cover together.
    hit_box(s, rt, "Enemy_LeftLeg", {0.16f, 0.74f, 0.16f}, {-0.11f, 0.49f, 0}, enemy_layer);
    hit_box(s, rt, "Enemy_RightArm", {0.13f, 0.3f, 0.13f}, {0.3f, 1.35f, 0}, enemy_layer);
    hit_box(s, rt, "Enemy_RightForeArm", {0.12f, 0.28f, 0.12f}, {0.3f, 1.06f, 0.05f}, enemy_layer);
    hit_box(s, rt, "Enemy_LeftArm", {0.13f, 0.3f, 0.13f}, {-0.3f, 1.35f, 0}, enemy_layer);
    hit_box(s, rt, "Enemy_LeftForeArm", {0.12f, 0.28f, 0.12f}, {-0.3f, 1.06f, 0.05f}, enemy_layer);

    GameObject* gun =
        model::part(s, model->transform(), "EnemyGun", eng::Shape::Box, {0.07f, 0.12f, 0.7f},
                    {0.22f, 1.15f, 0.35f}, eng::rgba(40, 40, 45));
    gun->layer = guns_layer;
    animator->follow_gun = gun;
    gun->get_component<eng::MeshRenderer>()->surface = eng::Surface::Metal;
    // EnemyShooting parents its muzzle flashes and tracers to this point, so they follow the gun
    // as it moves.
    GameObject* muzzle = s.create("Bullet_Pos", &gun->transform());
    muzzle->transform().set_local_position({0, 0.02f, 0.38f});
    status->EnemyGun = gun;
    // Every soldier can throw; only those given grenades or petrol bombs do.
    GameObject* hand = s.create("ThrowHand", &model->transform());
    hand->transform().set_local_position({0.3f, 1.45f, 0.15f});
    AddEnemyThrower(s, *root, &hand->transform());

    // These defaults are repeated in SoldierEntry, and spawn_enemy_soldier writes the entry's
    // values over them. A number changed only here therefore reaches soldiers made from the plain
    // prefab but not those placed by a level, so the two sets have to be kept in step.
    status->MaxHealth = 100;
    status->No_of_Bullets = 10;
    // Hidden by the soldier after 1 s; gone a little later.
    shooting->Fire_Particle = MuzzleFlashPrefab("EnemyMuzzleFlash", 1.5f);
    shooting->Bullet_Pos = muzzle;
    shooting->Sight_Distance = 35;
    shooting->Height_Damp = 1.5f;
    shooting->ReloadTime = 2.5f;
    shooting->AlertTime = 1.0f;
    shooting->ShootInitialDelay = 0.6f;
    shooting->Time_Btwn_Shots_Minval = 0.9f;
    shooting->Time_Btwn_Shots_Maxval = 1.6f;
    shooting->Throw_Delay = 3;
    shooting->Enemy_DetectAngle = 60;
    shooting->HurtValue = 4;
    shooting->Player_Offset = 0.4f;
    shooting->DamageHighRange = 6;
    patrol->EnemyWaitTime = 2;
    patrol->MinWalkSpeed = 1.2f;
    patrol->MaxWalkSpeed = 1.6f;
    patrol->MinRunSpeed = 3.8f;
    // No entry key sets this one, so soldiers placed by a level keep 4.5 as well; "run_speed"
    // replaces only the minimum.
    patrol->MaxRunSpeed = 4.5f;
    return root;
}

// No parent is passed on, so soldiers made through this prefab get look variant 0.
eng::Prefab EnemySoldierPrefab() {
    return eng::Prefab{"EnemySoldier", [](Scene& s) { return build_enemy_soldier(s); }};
}

namespace {

// A missing key counts as success and leaves `out` at the default it came in with. A value that is
// not a string, or not a known state name, records the failure under its full field path.
bool opt_enemy_state(LevelReader& r, const json& e, const std::string& base, const char* key,
                     EnemyState& out) {
    auto it = e.find(key);
    if (it == e.end()) return true;
    const std::string field = LevelReader::at(base, key);
    if (!it->is_string()) return r.fail(field, "must be a state name");
    if (!ParseEnemyState(it->get<std::string>().c_str(), out))
        return r.fail(field, "must be a state name (got \"" + it->get<std::string>() + "\")");
    return true;
}

// Everything a soldier entry sets, on a copy of the template's defaults.
struct SoldierEntry {
    std::string name = "EnemySoldier";
    Vec3 position{0, 0, 0};
    float yaw = 0;
    // Either list may stay empty: the soldier then simply gets no route or no cover objects.
    std::vector<Vec3> route, cover;
    int dest_point = 0;
    EnemyState state = EnemyState::IdleWalk;
    EnemyState next_state = EnemyState::StandandFire;
    float max_health = 100, sight = 35, detect = 60, height = 1.5f, alert = 1, reload = 2.5f;
    float first_shot = 0.6f, shot_min = 0.9f, shot_max = 1.6f, throw_delay = 3, offset = 0.4f;
    // A throw distance of 0 means "not set": EnemyShooting::awake replaces a zero minimum with 10
    // and a zero maximum with 30, each on its own. A range of 0 to 20 thus becomes 10 to 20.
    float high_range = 6, throw_min = 0, throw_max = 0, wait = 2, walk_min = 1.2f, walk_max = 1.6f;
    float run = 3.8f;
    int bullets = 10, hurt = 4;
    bool grenade = false, petrol = false;
    float grenade_range = 30, grenade_radius = 6;
};

// Reads the fields over the defaults already in `d`. The chain of && stops at the first bad field,
// so that is the one reported, and `d` is then only partly filled and must not be used to build a
// soldier.
bool read_soldier_entry(LevelReader& r, const json& e, const std::string& f, SoldierEntry& d) {
    if (!r.object(e, f.empty() ? "(entry)" : f)) return false;
    // The name is read first so that the error logged for a later field can say which soldier it
    // belongs to.
    bool ok =
        r.opt_string(e, f, "name", d.name) && r.opt_vec3(e, f, "position", d.position) &&
        r.opt_number(e, f, "yaw", d.yaw) && r.opt_points(e, f, "route", d.route) &&
        r.opt_points(e, f, "cover", d.cover) && r.opt_integer(e, f, "dest_point", d.dest_point) &&
        opt_enemy_state(r, e, f, "state", d.state) &&
        opt_enemy_state(r, e, f, "next_state", d.next_state) &&
        r.opt_number(e, f, "health", d.max_health) && r.opt_integer(e, f, "bullets", d.bullets) &&
        r.opt_number(e, f, "sight_distance", d.sight) &&
        r.opt_number(e, f, "detect_angle", d.detect) &&
        r.opt_number(e, f, "eye_height", d.height) && r.opt_number(e, f, "alert_time", d.alert) &&
        r.opt_number(e, f, "reload_time", d.reload) &&
        r.opt_number(e, f, "first_shot_delay", d.first_shot) &&
        r.opt_range(e, f, "shot_interval", d.shot_min, d.shot_max) &&
        r.opt_integer(e, f, "hurt_value", d.hurt) &&
        r.opt_number(e, f, "damage_high_range", d.high_range) &&
        r.opt_number(e, f, "aim_offset", d.offset) &&
        r.opt_number(e, f, "throw_delay", d.throw_delay) &&
        r.opt_range(e, f, "throw_range", d.throw_min, d.throw_max) &&
        r.opt_flag(e, f, "with_grenade", d.grenade) &&
        r.opt_flag(e, f, "with_petrol_bomb", d.petrol) &&
        r.opt_number(e, f, "grenade_range", d.grenade_range) &&
        r.opt_number(e, f, "grenade_radius", d.grenade_radius) &&
        r.opt_number(e, f, "wait_time", d.wait) &&
        r.opt_range(e, f, "walk_speed", d.walk_min, d.walk_max) &&
        r.opt_number(e, f, "run_speed", d.run);
    // Checked only when there is a route: with three points, 0 to 2 pass while -1 and 3 fail. The
    // range can only be tested here, after both fields have been read.
    if (ok && !d.route.empty() && (d.dest_point < 0 || d.dest_point >= int(d.route.size())))
        ok = r.fail(LevelReader::at(f, "dest_point"), "must be an index into \"route\"");
    // Written as "not above 0" so that a NaN is refused along with zero and negative values.
    if (ok && !(d.grenade_range > 0))
        ok = r.fail(LevelReader::at(f, "grenade_range"), "must be above 0");
    if (ok && !(d.grenade_radius > 0))
        ok = r.fail(LevelReader::at(f, "grenade_radius"), "must be above 0");
    return ok;
}

// Runs the same parser as the spawner and throws the values away; only the verdict and the error
// left in the reader matter. `field` puts the entry's place in the level file in front of the
// reported path.
bool validate_soldier_entry(LevelReader& r, const json& e, const std::string& field) {
    SoldierEntry scratch;
    return read_soldier_entry(r, e, field, scratch);
}

}  // namespace

GameObject* spawn_enemy_soldier(Scene& s, const json& e, Transform* parent) {
    // The entry is read in full before anything is made, so a bad field builds nothing.
    LevelReader r("enemy entry");
    SoldierEntry d;
    if (!read_soldier_entry(r, e, "", d)) {
        eng::Log::error("enemy entry \"" + d.name + "\": \"" + r.error().field + "\" " +
                        r.error().message);
        return nullptr;
    }

    // The batch lives until the function returns, so it spans the build and all the assignments
    // below. EnemyShooting::awake copies the current state into the previous one and fills in zero
    // throw distances, so the entry's values have to be in place before it runs; otherwise the
    // starting state would look like a state change.
    eng::ConstructionBatch batch;
    GameObject* root = build_enemy_soldier(s, parent);
    root->name = d.name;
    root->transform().set_position(d.position);
    root->transform().set_rotation(eng::euler(0, d.yaw, 0));

    auto* status = root->get_component<EnemyStatus>();
    auto* patrol = root->get_component<EnemyPatrol>();
    auto* shooting = root->get_component<EnemyShooting>();
    status->CurrentEnemyState = d.state;
    status->NextEnemyState = d.next_state;
    status->MaxHealth = d.max_health;
    // Current health is set along with the maximum, so the soldier starts at full health whatever
    // the entry asks for.
    status->currentHealth = d.max_health;
    status->No_of_Bullets = d.bullets;
    status->With_Grenade = d.grenade;
    status->With_PetrolBomb = d.petrol;
    // Both prefabs are made for this soldier with its own radius; the one "grenade_radius" serves
    // grenades and petrol bombs alike.
    if (auto* thrower = root->get_component<Enemy_GranedeManager>()) {
        thrower->RangeValue = d.grenade_range;
        thrower->GrenadeObj = EnemyGrenadePrefab(d.grenade_radius);
        thrower->PetrolBombObj = EnemyPetrolBombPrefab(d.grenade_radius);
    }
    shooting->Sight_Distance = d.sight;
    shooting->Enemy_DetectAngle = d.detect;
    shooting->Height_Damp = d.height;
    shooting->AlertTime = d.alert;
    shooting->ReloadTime = d.reload;
    shooting->ShootInitialDelay = d.first_shot;
    shooting->Time_Btwn_Shots_Minval = d.shot_min;
    shooting->Time_Btwn_Shots_Maxval = d.shot_max;
    shooting->HurtValue = d.hurt;
    shooting->DamageHighRange = d.high_range;
    shooting->Player_Offset = d.offset;
    shooting->Throw_Delay = d.throw_delay;
    shooting->Min_ThrowDist = d.throw_min;
    shooting->Max_ThrowDist = d.throw_max;
    patrol->EnemyWaitTime = d.wait;
    patrol->MinWalkSpeed = d.walk_min;
    patrol->MaxWalkSpeed = d.walk_max;
    patrol->MinRunSpeed = d.run;
    // An index into PatrolBetweenPoints, which is filled below in the order of the entry's route,
    // so the index checked by the parser still names the same point.
    patrol->DestPoint = d.dest_point;

    // Route and cover points stay where they are while the soldier moves, so they are its
    // siblings rather than its children.
    for (size_t i = 0; i < d.route.size(); ++i) {
        GameObject* p = s.create(d.name + "_Route_" + std::to_string(i), parent);
        p->transform().set_position(d.route[i]);
        patrol->PatrolBetweenPoints.push_back(p);
    }
    // The order matters here too: a soldier in G_Run heads for the first cover point, while one in
    // Run may pick any of them.
    for (size_t i = 0; i < d.cover.size(); ++i) {
        GameObject* p = s.create(d.name + "_Cover_" + std::to_string(i), parent);
        p->transform().set_position(d.cover[i]);
        patrol->CrouchPoints.push_back(p);
    }
    return root;
}

void register_enemy_spawners(LevelSpawners& kinds) {
    // The check and the spawner are registered as a pair; a field added to the parser is picked up
    // by both, but it takes effect only once spawn_enemy_soldier also copies it to a component.
    kinds.Enemies["soldier"] = SpawnerKind{validate_soldier_entry, spawn_enemy_soldier};
}

}  // namespace game
