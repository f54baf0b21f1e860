/*
 * Builds the drone, helicopter and bomber out of simple shapes, together with their bullets,
 * bombs, smoke and explosions, and lets level documents spawn them. Each kind has a reader that
 * fills an entry struct from JSON over default values; validation runs that reader and drops the
 * result, while spawning runs it again, builds the unit and then writes the entry's values over
 * those the builder set. The builders also work alone with their own defaults. Prefabs are
 * functions that make a fresh object in the scene they are given.
 */
#include "game/aircraft/AircraftPrefab.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/fx/particle_burst.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/aircraft/AirVisuals.h"
#include "game/aircraft/AircraftTest.h"
#include "game/aircraft/DisableAirCraftBomb.h"
#include "game/aircraft/DroneManager.h"
#include "game/aircraft/HelicopterManager.h"
#include "game/content/LevelSpawners.h"
#include "game/hud/Minimap.h"
#include "game/scenes/ModelKit.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Shape;
using eng::Transform;
using eng::Vec3;
using json = nlohmann::json;

// Emitters point their forward (+z) up.
eng::ParticleBurst* air_emitter(Scene& s, Transform* parent, const std::string& name, int count,
                                Color from, Color to, float speed, float life, float size,
                                float end_size) {
    GameObject* o = s.create(name, parent);
    o->transform().set_local_rotation(eng::euler(-90, 0, 0));
    return eng::add_particle_burst(o, count, from, to, speed, life, size, end_size);
}

// Grey smoke rising for as long as its object lives, with a flicker of fire at its foot.
void air_smoke_column(Scene& s, Transform* parent, float scale, bool fire) {
    // The column carries no timer of its own. The damage smoke switches its holder on and off, and
    // the crash smoke lasts until its object is destroyed elsewhere.
    auto* smoke =
        air_emitter(s, parent, "Smoke", 4, Color{0.22f, 0.21f, 0.2f, 0.8f},
                    Color{0.4f, 0.4f, 0.4f, 0}, 1.5f * scale, 2.2f, 0.6f * scale, 2.4f * scale);
    smoke->rate = 22;
    smoke->spread = 25;
    // The sign is the opposite of the explosion's debris, which has gravity 1: smoke is pushed
    // gently up while debris falls.
    smoke->gravity = -0.12f;
    smoke->drag = 0.6f;
    if (!fire) return;
    auto* flame =
        air_emitter(s, parent, "Fire", 4, Color{1, 0.65f, 0.15f, 1}, Color{1, 0.2f, 0.05f, 0},
                    1.2f * scale, 0.45f, 0.45f * scale, 0.15f * scale);
    flame->rate = 30;
    flame->spread = 35;
    flame->additive = true;
}

void air_marker(GameObject* o, Swatch kind, float size) {
    auto* m = o->add_component<MinimapMarker>();
    m->kind = kind;
    m->size = size;
}

GameObject* air_damage_smoke(Scene& s, GameObject* unit, std::function<float()> health, Vec3 at,
                             float scale) {
    GameObject* holder = model::point(s, &unit->transform(), "DamageSmoke", at);
    air_smoke_column(s, &holder->transform(), scale, false);
    // The smoke starts hidden. The component that shows it sits on the unit and not on this
    // holder, because a component on the switched-off holder could not be relied on to switch it
    // back on.
    holder->set_active(false);
    auto* d = unit->add_component<AirDamageSmoke>();
    d->Smoke = holder;
    // Health is a function because each unit keeps its health in a differently named field. The
    // threshold stays at AirDamageSmoke's default, so smoke shows below 60.
    d->Health = std::move(health);
    return holder;
}

// The default sway: a side-to-side weave and a gentle rise and dip over the approach.
std::vector<eng::Curve> default_sway() {
    // Element 0 is the sideways weave and element 1 the rise and dip. read_hover_entry replaces
    // them by these indexes, so the list must keep two curves in this order. Both return to 0 at
    // their last key, 0.3, and the second never goes below 0.
    return {eng::Curve({{0, 0},
                        {0.04f, 0.6f},
                        {0.08f, 0},
                        {0.12f, -0.6f},
                        {0.16f, 0},
                        {0.2f, 0.3f},
                        {0.3f, 0}}),
            eng::Curve({{0, 0}, {0.05f, 0.4f}, {0.1f, 0}, {0.15f, 0.4f}, {0.2f, 0}, {0.3f, 0}})};
}

int air_layer_default() {
    // The three builders take their layer from here, so a change moves all the air units together.
    return 0;
}

}  // namespace

eng::Prefab AirMuzzleFlashPrefab() {
    return eng::Prefab{"AirMuzzleFlash", [](Scene& s) {
                           GameObject* o = s.create("AirMuzzleFlash");
                           auto* m = o->add_component<eng::MeshRenderer>();
                           m->shape = Shape::Sphere;
                           m->size = {0.25f, 0.25f, 0.25f};
                           m->color = eng::rgba(255, 210, 90);
                           m->cast_shadow = false;
                           // The flash removes itself, so whoever spawns it has nothing to clean
                           // up.
                           eng::destroy(o, 0.08f);
                           return o;
                       }};
}

eng::Prefab AirBulletPrefab() {
    return eng::Prefab{"AirBullet", [](Scene& s) {
                           GameObject* o = s.create("AirBullet");
                           auto* m = o->add_component<eng::MeshRenderer>();
                           m->shape = Shape::Box;
                           // The long side lies along z, the forward axis that AirBullet flies
                           // along, so the box looks like a streak.
                           m->size = {0.06f, 0.06f, 0.9f};
                           m->color = eng::rgba(255, 230, 120);
                           m->cast_shadow = false;
                           // No timed destroy is needed here, since AirBullet ends its own object.
                           // With its default speed of 70 and life of 0.3 seconds a bullet covers
                           // about 21 units.
                           o->add_component<AirBullet>();
                           return o;
                       }};
}

eng::Prefab AirCrashSmokePrefab() {
    return eng::Prefab{"AirCrashSmoke", [](Scene& s) {
                           GameObject* o = s.create("AirCrashSmoke");
                           // Unlike the flash and the explosion, this object is not given a
                           // lifetime here, so its smoke and fire last as long as the spawner
                           // keeps it.
                           air_smoke_column(s, &o->transform(), 1.4f, true);
                           return o;
                       }};
}

eng::Prefab AirExplosionPrefab() {
    return eng::Prefab{
        "AirExplosion", [](Scene& s) {
            GameObject* o = s.create("AirExplosion");
            Transform* t = &o->transform();
            auto* flash = air_emitter(s, t, "Flash", 50, Color{1, 0.9f, 0.5f, 1},
                                      Color{1, 0.35f, 0.05f, 0}, 9, 0.5f, 0.9f, 2.2f);
            flash->additive = true;
            flash->drag = 2.5f;
            auto* fire = air_emitter(s, t, "FireBall", 30, Color{1, 0.55f, 0.1f, 1},
                                     Color{0.6f, 0.1f, 0, 0}, 4, 1.0f, 1.4f, 3.0f);
            fire->additive = true;
            fire->spread = 70;
            fire->drag = 1.5f;
            fire->gravity = -0.1f;
            auto* smoke = air_emitter(s, t, "Smoke", 36, Color{0.22f, 0.21f, 0.2f, 0.85f},
                                      Color{0.35f, 0.34f, 0.32f, 0}, 3, 3.5f, 1.4f, 4.5f);
            smoke->spread = 60;
            smoke->drag = 1.2f;
            smoke->gravity = -0.05f;
            auto* debris = air_emitter(s, t, "Debris", 24, Color{0.15f, 0.13f, 0.1f, 1},
                                       Color{0.15f, 0.13f, 0.1f, 1}, 9, 1.2f, 0.15f, 0.12f);
            debris->spread = 50;
            debris->gravity = 1;
            // Four seconds outlasts the longest particle life, the smoke's 3.5. If a life above is
            // raised past this, the object goes first and cuts the effect short.
            eng::destroy(o, 4.0f);
            return o;
        }};
}

eng::Prefab AircraftBombPrefab(float radius, float force, float lift) {
    // The three values are captured by copy, so the prefab can be kept and run long after this
    // call has returned. Each bomb made from it gets the same values.
    return eng::Prefab{"AircraftBomb", [radius, force, lift](Scene& s) {
                           GameObject* o = s.create("AircraftBomb");
                           Transform* t = &o->transform();
                           model::part(s, t, "Casing", Shape::Capsule, {0.36f, 1.1f, 0.36f},
                                       {0, 0, 0}, eng::rgba(55, 60, 45));
                           model::part(s, t, "FinA", Shape::Box, {0.6f, 0.3f, 0.04f}, {0, 0.55f, 0},
                                       eng::rgba(45, 50, 38));
                           model::part(s, t, "FinB", Shape::Box, {0.04f, 0.3f, 0.6f}, {0, 0.55f, 0},
                                       eng::rgba(45, 50, 38));
                           model::part(s, t, "Band", Shape::Cylinder, {0.38f, 0.08f, 0.38f},
                                       {0, -0.2f, 0}, eng::rgba(200, 170, 40));
                           o->add_component<eng::SphereCollider>()->radius = 0.3f;
                           o->add_component<eng::Rigidbody>()->mass = 10;
                           auto* bomb = o->add_component<DisableAirCraftBomb>();
                           // The explosion is handed over as a prefab and not built here, so the
                           // scene holds no effect until the bomb uses it.
                           bomb->ExplosionPrefab = AirExplosionPrefab();
                           bomb->BombExp_Radius = radius;
                           bomb->BombExp_Effect = force;
                           bomb->Bomb_ExpLift = lift;
                           return o;
                       }};
}

GameObject* BuildDrone(Scene& s, Transform* parent) {
    eng::ConstructionBatch batch;
    GameObject* root = s.create("Drone", parent);
    root->tag = "Drone";
    root->layer = air_layer_default();
    Transform* t = &root->transform();
    const Color hull = eng::rgba(70, 74, 80), dark = eng::rgba(35, 37, 40);
    // Child order matters: 1 is the body, 2 the tail, 10 the wings (thrown off in the crash).
    model::part(s, t, "Core", Shape::Sphere, {0.45f, 0.3f, 0.45f}, {0, 0.12f, 0}, dark);
    model::part(s, t, "Body", Shape::Box, {0.5f, 0.32f, 1.3f}, {0, 0, 0.05f}, hull);
    model::part(s, t, "Tail", Shape::Box, {0.07f, 0.45f, 0.45f}, {0, 0.2f, -0.65f}, hull);
    model::part(s, t, "ArmLeft", Shape::Box, {1.5f, 0.06f, 0.08f}, {0, 0.12f, 0.35f}, dark,
                {0, 0, 0});
    model::part(s, t, "ArmRight", Shape::Box, {1.5f, 0.06f, 0.08f}, {0, 0.12f, -0.35f}, dark);
    const Vec3 rotor_at[4] = {
        {-0.75f, 0.2f, 0.35f}, {0.75f, 0.2f, 0.35f}, {-0.75f, 0.2f, -0.35f}, {0.75f, 0.2f, -0.35f}};
    // The rotors take child places 5 to 8, which puts Eye at 9 and Wings at 10. Each blade hangs
    // under its rotor and so does not shift the count. Adding or removing a rotor would move Wings
    // off the index the crash relies on.
    for (int i = 0; i < 4; ++i) {
        GameObject* rotor =
            model::part(s, t, "Rotor" + std::to_string(i), Shape::Cylinder, {0.6f, 0.02f, 0.6f},
                        rotor_at[i], Color{0.1f, 0.1f, 0.1f, 0.6f});
        // Rotors 0 and 2 are on the left and turn one way; 1 and 3 are on the right and turn the
        // other. 2160 degrees a second is six full turns.
        rotor->add_component<RotorSpin>()->DegreesPerSecond = i % 2 ? 2160 : -2160;
        model::part(s, &rotor->transform(), "Blade", Shape::Box, {0.62f, 0.02f, 0.06f},
                    {0, 0.01f, 0}, dark);
    }
    model::part(s, t, "Eye", Shape::Sphere, {0.16f, 0.16f, 0.16f}, {0, -0.18f, 0.55f},
                eng::rgba(220, 40, 30));
    model::part(s, t, "Wings", Shape::Box, {2.1f, 0.05f, 0.4f}, {0, -0.02f, -0.15f},
                eng::rgba(85, 90, 96));
    // The muzzle points come after Wings, so they leave the child places that matter untouched.
    // New parts belong at the end for the same reason.
    GameObject* m1 = model::point(s, t, "Bullet_Pos1", {-0.18f, -0.16f, 0.75f});
    GameObject* m2 = model::point(s, t, "Bullet_Pos2", {0.18f, -0.16f, 0.75f});

    auto* box = root->add_component<eng::BoxCollider>();
    // One box stands for the whole drone. It is 1.8 wide against the wings' 2.1, so each wing tip
    // reaches 0.15 beyond it.
    box->size = {1.8f, 0.5f, 1.4f};
    auto* drone = root->add_component<DroneManager>();
    drone->mAnimationCurves = default_sway();
    drone->Bullet = AirBulletPrefab();
    drone->Muzzle_Effect = AirMuzzleFlashPrefab();
    drone->CrashParticle = AirCrashSmokePrefab();
    drone->Bullet_Pos1 = m1;
    drone->Bullet_Pos2 = m2;
    // These four numbers repeat the defaults in HoverEntry. A drone spawned from a level gets the
    // entry's values instead, so a new default has to be changed in both places.
    drone->OffsetDistance = 14;
    drone->ShootHoverspeed = 10;
    drone->SideHoverMovementOffset = 8;
    drone->ForwardHoverMovementOffset = 2;
    eng::Ref<DroneManager> ref = drone;
    // The function holds a Ref and not a bare pointer, so it can test whether the manager is still
    // there. With no manager it answers 100, which is above the smoke threshold and keeps the
    // smoke off.
    air_damage_smoke(
        s, root, [ref] { return ref ? ref->DroneHealth : 100.0f; }, {0, 0.2f, -0.3f}, 0.5f);
    air_marker(root, Swatch::MapAircraft, 12);
    return root;
}

GameObject* BuildHelicopter(Scene& s, Transform* parent) {
    eng::ConstructionBatch batch;
    GameObject* root = s.create("Helicopter", parent);
    root->tag = "Helicopter";
    root->layer = air_layer_default();
    Transform* t = &root->transform();
    const Color olive = eng::rgba(78, 88, 58), dark = eng::rgba(40, 44, 34);
    model::part(s, t, "Cabin", Shape::Sphere, {2.3f, 2.1f, 4.2f}, {0, 0, 0.6f}, olive);
    model::part(s, t, "Glass", Shape::Sphere, {1.7f, 1.2f, 1.6f}, {0, 0.25f, 2.1f},
                Color{0.45f, 0.6f, 0.7f, 1});
    model::part(s, t, "TailBoom", Shape::Box, {0.45f, 0.5f, 5.0f}, {0, 0.35f, -3.6f}, olive);
    model::part(s, t, "TailFin", Shape::Box, {0.12f, 1.5f, 0.9f}, {0, 1.0f, -6.0f}, olive);
    model::part(s, t, "Stabiliser", Shape::Box, {1.8f, 0.08f, 0.6f}, {0, 0.4f, -5.6f}, olive);
    // Each pass builds one side, with `side` mirroring x: the pods end up at -1.35 and 1.35. Only
    // x is multiplied, so height and depth match on both sides.
    for (float side : {-1.0f, 1.0f}) {
        model::part(s, t, side < 0 ? "SkidLeft" : "SkidRight", Shape::Box, {0.12f, 0.12f, 3.6f},
                    {0.95f * side, -1.45f, 0.5f}, dark);
        model::part(s, t, side < 0 ? "StrutLeftA" : "StrutRightA", Shape::Box, {0.08f, 0.6f, 0.08f},
                    {0.85f * side, -1.15f, 1.5f}, dark);
        model::part(s, t, side < 0 ? "StrutLeftB" : "StrutRightB", Shape::Box, {0.08f, 0.6f, 0.08f},
                    {0.85f * side, -1.15f, -0.5f}, dark);
        model::part(s, t, side < 0 ? "PodLeft" : "PodRight", Shape::Capsule, {0.3f, 1.3f, 0.3f},
                    {1.35f * side, -0.35f, 0.9f}, dark, {90, 0, 0});
    }
    model::part(s, t, "Mast", Shape::Cylinder, {0.25f, 0.5f, 0.25f}, {0, 1.25f, 0.4f}, dark);
    // The rotor is an empty point that spins, and the blades and hub follow as its children. At
    // 900 degrees a second it makes two and a half turns.
    GameObject* rotor = model::point(s, t, "Rotor", {0, 1.5f, 0.4f});
    rotor->add_component<RotorSpin>()->DegreesPerSecond = 900;
    model::part(s, &rotor->transform(), "BladeA", Shape::Box, {9.5f, 0.05f, 0.32f}, {0, 0, 0},
                dark);
    model::part(s, &rotor->transform(), "BladeB", Shape::Box, {0.32f, 0.05f, 9.5f}, {0, 0, 0},
                dark);
    model::part(s, &rotor->transform(), "Hub", Shape::Cylinder, {0.5f, 0.2f, 0.5f}, {0, 0, 0},
                dark);
    GameObject* tail_rotor = model::point(s, t, "TailRotor", {0.2f, 1.1f, -6.1f});
    auto* spin = tail_rotor->add_component<RotorSpin>();
    // The tail rotor's blade is thin along x and stands upright, so it has to turn about x. The
    // default y axis would swing it round like the main rotor.
    spin->Axis = {1, 0, 0};
    spin->DegreesPerSecond = 1800;
    model::part(s, &tail_rotor->transform(), "Blade", Shape::Box, {0.05f, 1.6f, 0.18f}, {0, 0, 0},
                dark);
    // The muzzles share the pods' x and height and lie 0.8 ahead of their centres, so shots seem
    // to come from the pods. Move both together.
    GameObject* m1 = model::point(s, t, "Bullet_Pos1", {-1.35f, -0.35f, 1.7f});
    GameObject* m2 = model::point(s, t, "Bullet_Pos2", {1.35f, -0.35f, 1.7f});

    auto* box = root->add_component<eng::BoxCollider>();
    box->size = {2.4f, 2.2f, 4.6f};
    // The box is shifted forward to sit on the cabin and runs from -1.7 to 2.9 along z. The tail
    // boom reaches back to -6.1, so most of it lies outside the box.
    box->center = {0, 0, 0.6f};
    auto* heli = root->add_component<HelicopterManager>();
    heli->mAnimationCurves = default_sway();
    heli->Bullet = AirBulletPrefab();
    heli->Muzzle_Effect = AirMuzzleFlashPrefab();
    heli->CrashParticle = AirCrashSmokePrefab();
    heli->Bullet_Pos1 = m1;
    heli->Bullet_Pos2 = m2;
    // The aim offset and the hover numbers below match the helicopter values that read_hover_entry
    // works with, and a level entry overwrites them after the build.
    heli->Player_Offset = 0.3f;
    heli->OffsetDistance = 25;
    heli->ShootHoverspeed = 6;
    heli->SideHoverMovementOffset = 14;
    heli->ForwardHoverMovementOffset = 3;
    eng::Ref<HelicopterManager> ref = heli;
    air_damage_smoke(
        s, root, [ref] { return ref ? ref->HelicopterHealth : 100.0f; }, {0, 1.1f, -0.6f}, 1.0f);
    air_marker(root, Swatch::MapAircraft, 16);
    return root;
}

GameObject* BuildBomber(Scene& s, const Vec3& base, const Vec3& exit, Transform* parent) {
    eng::ConstructionBatch batch;
    GameObject* group = s.create("Bomber", parent);
    group->transform().set_position(base);
    Transform* g = &group->transform();
    // Base and Exit are siblings of the plane, not its children, so the two ends of the run stay
    // put while the plane flies between them.
    GameObject* base_point = s.create("Base", g);
    base_point->transform().set_position(base);
    GameObject* exit_point = s.create("Exit", g);
    exit_point->transform().set_position(exit);

    // The name matters: spawn_bomber looks this child up as "Plane" to set its values.
    GameObject* plane = s.create("Plane", g);
    plane->tag = "AirCraft";
    plane->layer = air_layer_default();
    plane->transform().set_position(base);
    // The visible shapes hang under a separate Model object, so that AirHeading can turn and bank
    // them without touching the plane's own rotation.
    GameObject* model = s.create("Model", &plane->transform());
    Transform* m = &model->transform();
    const Color body = eng::rgba(96, 104, 92), dark = eng::rgba(52, 56, 50);
    model::part(s, m, "Fuselage", Shape::Capsule, {1.3f, 9.0f, 1.3f}, {0, 0, 0}, body, {90, 0, 0});
    model::part(s, m, "Cockpit", Shape::Sphere, {0.9f, 0.7f, 1.6f}, {0, 0.45f, 3.0f},
                Color{0.35f, 0.5f, 0.6f, 1});
    model::part(s, m, "Wings", Shape::Box, {12.0f, 0.18f, 1.9f}, {0, -0.1f, 0.4f}, body);
    model::part(s, m, "Tailplane", Shape::Box, {4.0f, 0.12f, 1.0f}, {0, 0.2f, -3.9f}, body);
    model::part(s, m, "Fin", Shape::Box, {0.14f, 1.6f, 1.2f}, {0, 0.9f, -3.9f}, body);
    for (float side : {-1.0f, 1.0f}) {
        model::part(s, m, side < 0 ? "EngineLeft" : "EngineRight", Shape::Cylinder,
                    {0.6f, 1.8f, 0.6f}, {2.6f * side, -0.35f, 0.9f}, dark, {90, 0, 0});
        GameObject* prop =
            model::point(s, m, side < 0 ? "PropLeft" : "PropRight", {2.6f * side, -0.35f, 1.85f});
        auto* spin = prop->add_component<RotorSpin>();
        // The propellers face forward, so they turn about z; each blade is a flat bar across that
        // axis.
        spin->Axis = {0, 0, 1};
        spin->DegreesPerSecond = 1800;
        model::part(s, &prop->transform(), "Blade", Shape::Box, {1.8f, 0.12f, 0.04f}, {0, 0, 0},
                    dark);
    }
    model::part(s, m, "Roundel", Shape::Cylinder, {0.8f, 0.02f, 0.8f}, {4.5f, 0.0f, 0.4f},
                eng::rgba(170, 40, 35));
    model::part(s, m, "RoundelB", Shape::Cylinder, {0.8f, 0.02f, 0.8f}, {-4.5f, 0.0f, 0.4f},
                eng::rgba(170, 40, 35));

    auto* box = plane->add_component<eng::BoxCollider>();
    // The box belongs to the plane and does not turn with the model, and its footprint is square,
    // so it favours neither direction. The 12 wide wings reach 1.5 past it on each side.
    box->size = {9, 1.6f, 9};
    auto* bomber = plane->add_component<AircraftTest>();
    bomber->SpawnPoints = base_point;
    bomber->TargetPoint = exit_point;
    // This bomb uses the default radius, force and lift. spawn_bomber replaces the whole prefab
    // with one made from the level's numbers.
    bomber->Bomb = AircraftBombPrefab();
    bomber->CrashParticle = AirCrashSmokePrefab();
    bomber->ExplosionPrefab = AirExplosionPrefab();
    // AirHeading turns the object it sits on, so it must be on the model and be told which plane
    // to follow.
    model->add_component<AirHeading>()->Plane = bomber;
    eng::Ref<AircraftTest> ref = bomber;
    air_damage_smoke(
        s, plane, [ref] { return ref ? ref->Plane_Health : 100.0f; }, {2.6f, 0, 0.2f}, 1.0f);
    // The marker goes on the plane because the group stays at the base point. The group is still
    // what is returned, so a caller has to go through it to reach the plane.
    air_marker(plane, Swatch::MapBomber, 16);
    return group;
}

namespace {

// Holds one drone or helicopter entry while it is read. The numbers here are the drone's, and
// read_hover_entry changes those that differ for a helicopter. `sway` starts empty and must be
// given its two curves before the curve fields are read.
struct HoverEntry {
    std::string name;
    Vec3 position{0, 12, 40};
    float yaw = 180;
    float health = 100, start_delay = 1, speed = 0.005f, offset_distance = 14;
    float hover_speed = 10, hover_width = 8, hover_depth = 2, aim_offset = 0.3f;
    std::vector<eng::Curve> sway;
};

// Holds one bomber entry while it is read. The default for `exit` is never what a level gets, as
// that field is required; the others keep their defaults when absent.
struct BomberEntry {
    std::string name = "Bomber";
    Vec3 position{0, 30, -120};
    Vec3 exit{0, 30, 120};
    float yaw = 0;
    float health = 100, speed = 0.5f, bomb_delay = 1.5f, start_delay = 1;
    float bomb_radius = 8, bomb_force = 600, bomb_lift = 2;
};

// A number under `key` within lo..hi; `above` makes lo itself refused.
bool air_opt_bounded(LevelReader& r, const json& e, const std::string& f, const char* key,
                     float& out, double lo, double hi, bool above = false) {
    auto it = e.find(key);
    // A missing key is no error: `out` keeps the default it came in with.
    if (it == e.end()) return true;
    const std::string field = LevelReader::at(f, key);
    if (!r.number(*it, field, out, lo, hi)) return false;
    // The check is made on the stored float, so a positive number too small for a float, which
    // becomes 0, is refused as well. The message prints `lo` as a whole number, which fits the
    // callers that set `above`, as they pass 0.
    if (above && !(double(out) > lo))
        return r.fail(field, "must be above " + std::to_string(int(lo)));
    return true;
}

// A curve: a list of at least two [time, value] pairs with rising times.
bool air_opt_curve(LevelReader& r, const json& e, const std::string& f, const char* key,
                   eng::Curve& out) {
    auto it = e.find(key);
    if (it == e.end()) return true;
    const std::string field = LevelReader::at(f, key);
    if (!it->is_array() || it->size() < 2)
        return r.fail(field, "must be a list of at least two [time, value] keys");
    std::vector<eng::Curve::Key> keys;
    for (size_t i = 0; i < it->size(); ++i) {
        float kv[2];
        if (!r.floats((*it)[i], LevelReader::at(field, i), kv, 2, 2)) return false;
        // Equal times are refused too: with [0, 0], [0.1, 1], [0.1, 0] the error names the item at
        // index 2.
        if (!keys.empty() && !(kv[0] > keys.back().time))
            return r.fail(LevelReader::at(field, i), "time must be later than the key before");
        keys.push_back({kv[0], kv[1]});
    }
    // The curve is replaced only once every key has passed, so a failed read leaves the default in
    // `out`.
    out = eng::Curve(std::move(keys));
    return true;
}

bool read_hover_entry(LevelReader& r, const json& e, const std::string& f, bool helicopter,
                      HoverEntry& d) {
    if (!r.object(e, f.empty() ? "(entry)" : f)) return false;
    d.name = helicopter ? "Helicopter" : "Drone";
    // The helicopter's own defaults have to be in place before the fields are read, since an
    // absent field keeps whatever is there.
    if (helicopter) {
        d.speed = 0.004f;
        d.offset_distance = 25;
        d.hover_speed = 6;
        d.hover_width = 14;
        d.hover_depth = 3;
    }
    // This must come before the reads below, which write to sway[0] and sway[1]. An entry that
    // gives only "sway_x" keeps the default rise and dip.
    d.sway = default_sway();
    constexpr double kMax = LevelReader::kNumberLimit;
    // The chain stops at the first field that fails, so the reader's error is about that one. A
    // speed of 0 is refused and 1 is still accepted, while a start delay of 0 is fine.
    // "aim_offset" is read for helicopters only; in a drone entry it is passed over.
    return r.opt_string(e, f, "name", d.name) && r.opt_vec3(e, f, "position", d.position) &&
           r.opt_number(e, f, "yaw", d.yaw) &&
           air_opt_bounded(r, e, f, "health", d.health, 0, kMax, true) &&
           air_opt_bounded(r, e, f, "start_delay", d.start_delay, 0, 3600) &&
           air_opt_bounded(r, e, f, "speed", d.speed, 0, 1, true) &&
           air_opt_bounded(r, e, f, "offset_distance", d.offset_distance, 0, kMax) &&
           r.opt_number(e, f, "hover_speed", d.hover_speed) &&
           air_opt_bounded(r, e, f, "hover_width", d.hover_width, 0, 1000) &&
           air_opt_bounded(r, e, f, "hover_depth", d.hover_depth, 0, 1000) &&
           (!helicopter || air_opt_bounded(r, e, f, "aim_offset", d.aim_offset, 0, 100)) &&
           air_opt_curve(r, e, f, "sway_x", d.sway[0]) &&
           air_opt_curve(r, e, f, "sway_y", d.sway[1]);
}

bool read_bomber_entry(LevelReader& r, const json& e, const std::string& f, BomberEntry& d) {
    if (!r.object(e, f.empty() ? "(entry)" : f)) return false;
    constexpr double kMax = LevelReader::kNumberLimit;
    const json* exit = r.need(e, f, "exit");
    // `exit` is tested first because it is null when the field is absent, and the next call
    // dereferences it.
    return exit && r.vec3(*exit, LevelReader::at(f, "exit"), d.exit) &&
           r.opt_string(e, f, "name", d.name) && r.opt_vec3(e, f, "position", d.position) &&
           r.opt_number(e, f, "yaw", d.yaw) &&
           air_opt_bounded(r, e, f, "health", d.health, 0, kMax, true) &&
           air_opt_bounded(r, e, f, "speed", d.speed, 0, 1000, true) &&
           air_opt_bounded(r, e, f, "bomb_delay", d.bomb_delay, 0.05, 3600) &&
           air_opt_bounded(r, e, f, "start_delay", d.start_delay, 0, 3600) &&
           air_opt_bounded(r, e, f, "bomb_radius", d.bomb_radius, 0, 1000, true) &&
           air_opt_bounded(r, e, f, "bomb_force", d.bomb_force, 0, kMax) &&
           r.opt_number(e, f, "bomb_lift", d.bomb_lift);
}

template <bool Helicopter>
bool validate_hover_entry(LevelReader& r, const json& e, const std::string& f) {
    // The values are thrown away; only the verdict and the reader's error count. Using the
    // spawner's own reader keeps the two from disagreeing on what is valid. The kind is a template
    // argument because the validator's parameters have no room for it.
    HoverEntry scratch;
    return read_hover_entry(r, e, f, Helicopter, scratch);
}

bool validate_bomber_entry(LevelReader& r, const json& e, const std::string& f) {
    BomberEntry scratch;
    return read_bomber_entry(r, e, f, scratch);
}

template <class Unit>
void air_apply_hover(Unit& u, const HoverEntry& d) {
    // Both managers name these five fields alike, so one template serves them. Health, start delay
    // and speed have names of their own in each class and are set by the spawners.
    u.mAnimationCurves = d.sway;
    u.OffsetDistance = d.offset_distance;
    u.ShootHoverspeed = d.hover_speed;
    u.SideHoverMovementOffset = d.hover_width;
    u.ForwardHoverMovementOffset = d.hover_depth;
}

GameObject* spawn_drone(Scene& s, const json& e, Transform* parent) {
    LevelReader r("drone entry");
    HoverEntry d;
    // The entry is read in full before anything is built, so a bad one leaves no half-made drone
    // in the scene. The caller gets null and the log names the field.
    if (!read_hover_entry(r, e, "", false, d)) {
        eng::Log::error("drone entry: \"" + r.error().field + "\" " + r.error().message);
        return nullptr;
    }
    // Opened before BuildDrone, which has a batch of its own, so that this one also covers the
    // values written after the build.
    eng::ConstructionBatch batch;
    GameObject* o = BuildDrone(s, parent);
    o->name = d.name;
    o->transform().set_position(d.position);
    o->transform().set_rotation(eng::euler(0, d.yaw, 0));
    // BuildDrone always adds this component, so the result is used without a null test.
    auto* u = o->get_component<DroneManager>();
    air_apply_hover(*u, d);
    u->DroneHealth = d.health;
    u->DroneStartDelay = d.start_delay;
    u->Dronespeed = d.speed;
    return o;
}

GameObject* spawn_helicopter(Scene& s, const json& e, Transform* parent) {
    LevelReader r("helicopter entry");
    HoverEntry d;
    if (!read_hover_entry(r, e, "", true, d)) {
        eng::Log::error("helicopter entry: \"" + r.error().field + "\" " + r.error().message);
        return nullptr;
    }
    eng::ConstructionBatch batch;
    GameObject* o = BuildHelicopter(s, parent);
    // Only the name changes; the tag stays "Helicopter" whatever the level calls the unit.
    o->name = d.name;
    o->transform().set_position(d.position);
    o->transform().set_rotation(eng::euler(0, d.yaw, 0));
    auto* u = o->get_component<HelicopterManager>();
    air_apply_hover(*u, d);
    u->HelicopterHealth = d.health;
    u->HelicopterStartDelay = d.start_delay;
    u->Helicopterspeed = d.speed;
    // Set here and not in air_apply_hover, since the drone has no such value in its entry.
    u->Player_Offset = d.aim_offset;
    return o;
}

GameObject* spawn_bomber(Scene& s, const json& e, Transform* parent) {
    LevelReader r("bomber entry");
    BomberEntry d;
    if (!read_bomber_entry(r, e, "", d)) {
        eng::Log::error("bomber entry: \"" + r.error().field + "\" " + r.error().message);
        return nullptr;
    }
    eng::ConstructionBatch batch;
    // Position and exit go into the builder because it places the Base and Exit points from them;
    // moving the group afterwards would be a different thing.
    GameObject* o = BuildBomber(s, d.position, d.exit, parent);
    o->name = d.name;
    GameObject* plane = o->find_child("Plane");
    auto* b = plane->get_component<AircraftTest>();
    // Only the plane is turned. Turning the group would swing the exit point round the base.
    plane->transform().set_rotation(eng::euler(0, d.yaw, 0));
    b->Plane_Health = d.health;
    b->Aircraft_Speed = d.speed;
    b->Bomb_Delay = d.bomb_delay;
    b->Start_Delay = d.start_delay;
    // Radius, force and lift are fixed inside the prefab when it is made, so new values need a new
    // prefab.
    b->Bomb = AircraftBombPrefab(d.bomb_radius, d.bomb_force, d.bomb_lift);
    return o;
}

}  // namespace

void register_aircraft_spawners(LevelSpawners& kinds) {
    // Each kind pairs a validator with a spawner that uses the same reader, and the two must stay
    // matched. Drones and helicopters are listed as enemies, the bomber as a target, so a level
    // entry has to name the kind in the right group.
    kinds.Enemies["drone"] = SpawnerKind{validate_hover_entry<false>, spawn_drone};
    kinds.Enemies["helicopter"] = SpawnerKind{validate_hover_entry<true>, spawn_helicopter};
    kinds.Targets["bomber"] = SpawnerKind{validate_bomber_entry, spawn_bomber};
}

}  // namespace game
