/*
 * Assembles game objects out of primitive meshes, colliders, particle emitters and gameplay
 * components. The Build functions create an object at once under the given parent, fill its
 * components from a definition struct and return the root; the prefab functions return a recipe
 * that creates its object only when it is built. A vehicle therefore carries recipes for its
 * shell, muzzle flash and wreck, and the shell recipe in turn carries a burst. Meshes, colliders
 * and pivots are laid out to meet one another, so sizes and offsets have to change together.
 */
#include "game/vehicles/VehiclesPrefab.h"

#include "engine/core/mesh.h"
#include "engine/fx/particle_burst.h"
#include "engine/fx/trail.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/scenes/ModelKit.h"
#include "game/scenes/Palette.h"
#include "game/vehicles/PanzerBullet.h"
#include "game/vehicles/PanzerManager.h"
#include "game/vehicles/VehicleAmmoBullet.h"
#include "game/vehicles/VehicleAmmoManager.h"
#include "game/weapons/CrouchPointsManager.h"
#include "game/weapons/MedKitPickup.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Shape;
using eng::Transform;
using eng::Vec3;

// ---- building blocks ----

// A drawn part with a box collider of the same size, tagged for the shots that find it.
GameObject* vp_hull(Scene& s, const std::string& name, Transform* parent, Vec3 at, Vec3 size,
                    Color color, const std::string& tag) {
    GameObject* o = model::point(s, parent, name, at);
    // Blasts test the tag of the object that owns the collider, not that of the vehicle's root, so
    // the part has to carry it itself to take vehicle damage.
    o->tag = tag;
    model::mesh(o, Shape::Box, size, color);
    o->add_component<eng::BoxCollider>()->size = size;
    return o;
}

eng::ParticleBurst* vp_emitter(GameObject* o) {
    auto* p = o->add_component<eng::ParticleBurst>();
    return p;
}

int vp_ignore_raycast() {
    return eng::Layers::kIgnoreRaycast;
}

// ---- effects ----

eng::Prefab shell_prefab(bool panzer, float speed, float range, float radius) {
    // The arguments are captured by value because the recipe runs after this call has returned,
    // whenever a shell is built.
    return eng::Prefab{
        panzer ? "PanzerShell" : "GunTruckShell", [=](Scene& s) {
            GameObject* o = s.create(panzer ? "PanzerShell" : "GunTruckShell");
            o->layer = vp_ignore_raycast();
            // One diameter drives both the mesh and, halved, the collider: 0.32 gives the tank
            // shell a radius of 0.16, and 0.2 gives the truck shell 0.1.
            const float d = panzer ? 0.32f : 0.2f;
            auto* m = model::mesh(o, Shape::Sphere, {d, d, d},
                                  panzer ? eng::rgba(255, 170, 60) : eng::rgba(255, 225, 120));
            m->cast_shadow = false;
            auto* trail = o->add_component<eng::Trail>();
            trail->color = panzer ? eng::rgba(255, 150, 60) : eng::rgba(255, 220, 130);
            trail->width = panzer ? 0.16f : 0.08f;
            trail->time = panzer ? 0.35f : 0.18f;
            auto* c = o->add_component<eng::SphereCollider>();
            c->is_trigger = true;
            c->radius = d * 0.5f;
            if (panzer) {
                auto* b = o->add_component<PanzerBullet>();
                b->BulletSpeed = speed;
                b->BulletRange = range;
                b->Exp_Radius = radius;
                b->Explosion_Part = ShellBurstPrefab(1.2f);
                b->Impact_Part = ShellBurstPrefab(1.2f);
            } else {
                // The radius argument is not used on this branch: Exp_Radius keeps its default of
                // 0 and Explosion_Part stays unset, as this shell affects only what it strikes.
                auto* b = o->add_component<VehicleAmmoBullet>();
                b->BulletSpeed = speed;
                b->BulletRange = range;
                b->Impact_Part = ShellBurstPrefab(0.45f);
            }
            return o;
        }};
}

}  // namespace

// ---- effects ----

eng::Prefab VehicleMuzzleFlashPrefab(float scale) {
    return eng::Prefab{"VehicleMuzzleFlash", [scale](Scene& s) {
                           GameObject* o = s.create("VehicleMuzzleFlash");
                           auto* m = model::mesh(o, Shape::Sphere, Vec3(0.35f * scale),
                                                 eng::rgba(255, 220, 120));
                           m->cast_shadow = false;
                           auto* p = vp_emitter(o);
                           p->count = 14;
                           p->additive = true;
                           p->color = eng::rgba(255, 210, 110);
                           p->end_color = {1, 0.5f, 0.1f, 0};
                           p->speed = 5 * scale;
                           p->spread = 25;
                           p->lifetime = 0.12f;
                           p->size = 0.3f * scale;
                           p->end_size = 0.05f;
                           // The flash removes itself, so its spawner need not clean up; 0.15 s is
                           // just longer than the 0.12 s its particles live, which lets them
                           // finish.
                           eng::destroy(o, 0.15f);
                           return o;
                       }};
}

eng::Prefab ShellBurstPrefab(float scale) {
    return eng::Prefab{
        "ShellBurst", [scale](Scene& s) {
            GameObject* o = s.create("ShellBurst");
            auto* fire = vp_emitter(o);
            // The count is cut to a whole number and starts from 18 at scale 0: a truck shell's
            // 0.45 gives 27.9 and so 27, a tank shell's 1.2 gives 44, and a burst at 2.2 gives 66.
            fire->count = int(18 + 22 * scale);
            fire->additive = true;
            fire->color = eng::rgba(255, 200, 90);
            fire->end_color = {0.9f, 0.25f, 0.05f, 0};
            fire->speed = 4.5f * scale;
            fire->lifetime = 0.45f;
            fire->size = 0.6f * scale;
            fire->end_size = 1.1f * scale;
            fire->drag = 2;
            auto* smoke = vp_emitter(model::point(s, &o->transform(), "Smoke", {0, 0, 0}));
            smoke->count = int(8 + 10 * scale);
            smoke->color = {0.25f, 0.23f, 0.2f, 0.8f};
            smoke->end_color = {0.4f, 0.4f, 0.4f, 0};
            smoke->speed = 1.6f * scale;
            smoke->gravity = -0.08f;
            // Smoke outlives the fire, 1.6 s against 0.45 s. The burst sets no removal time of its
            // own, so whoever spawns it has to leave it at least this long for the smoke to fade.
            smoke->lifetime = 1.6f;
            smoke->size = 0.5f * scale;
            smoke->end_size = 1.8f * scale;
            smoke->drag = 1;
            return o;
        }};
}

eng::Prefab VehicleBlastPrefab(float scale) {
    return eng::Prefab{"VehicleBlast", [scale](Scene& s) {
                           // Building the shell burst's recipe directly gives the opening fire
                           // ball and smoke. Its scale is multiplied by 2.2, so a truck's 1.0
                           // becomes 2.2 and a tank's 1.3 becomes 2.86. The lasting emitters are
                           // then hung under the same root.
                           GameObject* o = ShellBurstPrefab(2.2f * scale).build(s);
                           o->name = "VehicleBlast";
                           // The wreck burns on: flames and a column of smoke.
                           auto* flames = vp_emitter(model::point(s, &o->transform(), "Flames",
                                                                  {0, 0.2f, 0}, {-90, 0, 0}));
                           // No opening burst, only a steady stream, and nothing here ends it.
                           // Rate times lifetime gives the number alive: 40 times 0.7 is about 28
                           // flames at scale 1, and about 36 at a tank's 1.3.
                           flames->count = 0;
                           flames->rate = 40 * scale;
                           flames->additive = true;
                           flames->color = eng::rgba(255, 170, 60);
                           flames->end_color = {0.8f, 0.15f, 0.02f, 0};
                           flames->speed = 1.2f;
                           flames->spread = 30;
                           flames->gravity = -0.25f;
                           flames->lifetime = 0.7f;
                           flames->size = 0.7f * scale;
                           flames->end_size = 0.2f;
                           auto* smoke = vp_emitter(model::point(s, &o->transform(), "WreckSmoke",
                                                                 {0, 1.2f, 0}, {-90, 0, 0}));
                           smoke->count = 0;
                           smoke->rate = 10 * scale;
                           smoke->color = {0.12f, 0.11f, 0.1f, 0.75f};
                           smoke->end_color = {0.35f, 0.35f, 0.35f, 0};
                           smoke->speed = 1.0f;
                           smoke->spread = 20;
                           smoke->gravity = -0.15f;
                           smoke->lifetime = 4.0f;
                           smoke->size = 0.8f * scale;
                           smoke->end_size = 3.0f * scale;
                           return o;
                       }};
}

// ---- gun truck ----

GameObject* BuildGunTruck(Scene& s, const GunTruckDef& d, Transform* parent) {
    const std::string tag = "GunTruck_Ammo";
    GameObject* root = s.create(d.name, parent);
    root->tag = tag;
    root->transform().set_position(d.position);
    root->transform().set_local_euler_angles({0, d.yaw, 0});
    Transform* rt = &root->transform();

    // Body above the wheels, so loose wheels and body do not start inside each other.
    GameObject* chassis =
        vp_hull(s, "Chassis", rt, {0, 1.1f, 0}, {2.2f, 0.4f, 5.0f}, palette::kTruckDark, tag);
    vp_hull(s, "Bed", rt, {0, 1.5f, -1.0f}, {2.2f, 0.45f, 2.9f}, palette::kTruckPaint, tag);
    GameObject* cab =
        vp_hull(s, "Cab", rt, {0, 1.95f, 1.6f}, {2.1f, 1.3f, 1.6f}, palette::kTruckPaint, tag);
    // Offsets on the cab are measured from its centre. The cab is 1.6 deep, so its front face is
    // at 0.8, and glass 0.02 thick centred at 0.81 lies right on it; the side windows at 1.06 do
    // the same on a half width of 1.05. The glass gets a mesh but no collider, so the box that
    // stands for it is the cab's.
    model::mesh(model::point(s, &cab->transform(), "Windscreen", {0, 0.25f, 0.81f}), Shape::Box,
                {1.8f, 0.5f, 0.02f}, palette::kGlass);
    model::mesh(model::point(s, &cab->transform(), "SideWindowL", {-1.06f, 0.25f, 0.1f}),
                Shape::Box, {0.02f, 0.45f, 0.8f}, palette::kGlass);
    model::mesh(model::point(s, &cab->transform(), "SideWindowR", {1.06f, 0.25f, 0.1f}), Shape::Box,
                {0.02f, 0.45f, 0.8f}, palette::kGlass);
    model::mesh(model::point(s, &chassis->transform(), "Bumper", {0, -0.05f, 2.55f}), Shape::Box,
                {2.3f, 0.25f, 0.15f}, palette::kGunMetal);
    for (int side = -1; side <= 1; side += 2)
        model::mesh(model::point(s, &cab->transform(), side < 0 ? "LampL" : "LampR",
                                 {0.75f * float(side), -0.45f, 0.82f}),
                    Shape::Sphere, {0.18f, 0.18f, 0.06f}, eng::rgba(240, 230, 180));

    // The manager sits on the root, which has no collider of its own; a blast that catches a
    // tagged part climbs the parents to reach it. A part passes damage on only while it stays
    // under this root.
    auto* m = root->add_component<VehicleAmmoManager>();
    m->Vehicle_Health = d.health;
    m->Fire_Range = d.fire_range;
    m->TyreRotation_Speed = 120;
    const char* names[4] = {"Tyre_FL", "Tyre_FR", "Tyre_RL", "Tyre_RR"};
    // A wheel of radius 0.45 centred at height 0.45 stands on the ground and tops out at 0.9,
    // exactly where the chassis begins (1.1 - 0.2). Larger wheels need the body raised with them.
    const Vec3 places[4] = {
        {-1.05f, 0.45f, 1.6f}, {1.05f, 0.45f, 1.6f}, {-1.05f, 0.45f, -1.5f}, {1.05f, 0.45f, -1.5f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* tyre = model::point(s, rt, names[i], places[i]);
        tyre->tag = tag;
        model::cylinder_x(s, &tyre->transform(), "Tread", {0, 0, 0}, 0.9f, 0.36f, palette::kTyre);
        // Spokes show the spin.
        model::mesh(
            model::point(s, &tyre->transform(), "Spoke", {places[i].x < 0 ? -0.19f : 0.19f, 0, 0}),
            Shape::Box, {0.03f, 0.62f, 0.12f}, palette::kHub);
        // The tread is 0.36 wide, so its outer face is 0.18 from the centre; 0.19, on the side
        // given by the sign of x, puts the spokes just proud of the outward face. This one swaps
        // height and depth to form a cross with the first.
        model::mesh(
            model::point(s, &tyre->transform(), "Spoke2", {places[i].x < 0 ? -0.19f : 0.19f, 0, 0}),
            Shape::Box, {0.03f, 0.12f, 0.62f}, palette::kHub);
        tyre->add_component<eng::SphereCollider>()->radius = 0.45f;
        m->VehicleTyres.emplace_back(tyre);
    }

    // The gun on a ring mount on the cab roof; its muzzle clears the cab whichever way it turns.
    GameObject* mount = model::point(s, rt, "GunParent", {0, 2.6f, 1.2f});
    mount->tag = tag;
    model::mesh(mount, Shape::Cylinder, {0.5f, 0.1f, 0.5f}, palette::kGunMetal);
    model::mesh(model::point(s, &mount->transform(), "Post", {0, 0.2f, 0}), Shape::Cylinder,
                {0.12f, 0.35f, 0.12f}, palette::kGunMetal);
    mount->add_component<eng::BoxCollider>()->size = {0.5f, 0.2f, 0.5f};
    GameObject* gun = model::point(s, &mount->transform(), "Gun", {0, 0.45f, 0});
    model::mesh(gun, Shape::Box, {0.22f, 0.24f, 0.8f}, palette::kGunMetal);
    model::mesh(model::point(s, &gun->transform(), "Shield", {0, 0.1f, 0.3f}), Shape::Box,
                {0.7f, 0.45f, 0.04f}, palette::kTruckDark);
    model::cylinder_z(s, &gun->transform(), "Barrel", {0, 0.02f, 0.85f}, 0.07f, 1.0f,
                      palette::kGunMetal);
    // The barrel is centred at 0.85 and 1.0 long, so it ends at 1.35 and the muzzle lies 0.1
    // beyond. It is left unturned because the truck's shell flies along the muzzle's forward axis.
    GameObject* muzzle = model::point(s, &gun->transform(), "Bullet_Pos", {0, 0.02f, 1.45f});

    m->Gun = gun;
    m->GunParent = mount;
    m->Bullet_Pos = muzzle;
    m->Bullet = shell_prefab(false, d.shell_speed, d.shell_range, 0);
    m->Muzzle_Effect = VehicleMuzzleFlashPrefab(1.0f);
    m->VehicleBlast_Particle = VehicleBlastPrefab(1.0f);
    return root;
}

// ---- tank ----

GameObject* BuildPanzer(Scene& s, const PanzerDef& d, Transform* parent) {
    const std::string tag = "Panzer";
    GameObject* root = s.create(d.name, parent);
    root->tag = tag;
    root->transform().set_position(d.position);
    root->transform().set_local_euler_angles({0, d.yaw, 0});
    Transform* rt = &root->transform();

    GameObject* hull =
        vp_hull(s, "Hull", rt, {0, 0.95f, 0}, {2.9f, 0.8f, 5.6f}, palette::kTankPaint, tag);
    model::mesh(model::point(s, &hull->transform(), "Glacis", {0, 0.1f, 2.9f}, {-35, 0, 0}),
                Shape::Box, {2.9f, 0.12f, 0.8f}, palette::kTankPaint);
    model::mesh(model::point(s, &hull->transform(), "Engine", {0, 0.42f, -2.1f}), Shape::Box,
                {2.2f, 0.08f, 1.1f}, palette::kTankDark);
    for (int side = -1; side <= 1; side += 2) {
        const float x = 1.62f * float(side);
        GameObject* track = vp_hull(s, side < 0 ? "Track_L" : "Track_R", rt, {x, 0.5f, 0},
                                    {0.7f, 0.95f, 6.0f}, palette::kTrack, tag);
        model::mesh(model::point(s, &track->transform(), "Fender", {0, 0.52f, 0}), Shape::Box,
                    {0.8f, 0.06f, 6.1f}, palette::kTankDark);
        // Six wheels 0.92 apart run from -2.3 to -2.3 + 5 * 0.92 = 2.3, centred on the track. An x
        // of 0.37 against the track's half width of 0.35 lets them show on its outer face.
        for (int w = 0; w < 6; ++w)
            model::cylinder_x(s, &track->transform(), "RoadWheel" + std::to_string(w),
                              {0.37f * float(side), -0.1f, -2.3f + 0.92f * float(w)}, 0.62f, 0.06f,
                              eng::rgba(70, 75, 60));
    }

    // The turret turns about its foot on the hull's roof.
    GameObject* turret = model::point(s, rt, "Turret", {0, 1.35f, -0.2f});
    turret->tag = tag;
    {
        // The turret's origin is its foot at 1.35, the top of the hull (0.95 + 0.4), so the box is
        // lifted by 0.4 to cover the drawn body; without the offset half of it would sink into the
        // hull.
        auto* c = turret->add_component<eng::BoxCollider>();
        c->size = {2.1f, 0.75f, 2.6f};
        c->center = {0, 0.4f, 0};
    }
    model::mesh(model::point(s, &turret->transform(), "TurretBody", {0, 0.4f, 0}), Shape::Box,
                {2.1f, 0.75f, 2.6f}, palette::kTankPaint);
    model::mesh(model::point(s, &turret->transform(), "Hatch", {0.45f, 0.85f, -0.4f}),
                Shape::Cylinder, {0.6f, 0.12f, 0.6f}, palette::kTankDark);
    model::mesh(model::point(s, &turret->transform(), "Mantlet", {0, 0.45f, 1.38f}), Shape::Box,
                {0.7f, 0.45f, 0.2f}, palette::kTankDark);
    GameObject* canon = model::cylinder_z(s, &turret->transform(), "Canon", {0, 0.45f, 2.9f}, 0.2f,
                                          3.0f, palette::kTankDark);
    // The brake is centred at 4.45 and 0.3 long, so it ends at 4.6. The muzzle below, at 4.8,
    // leaves 0.2, enough for a shell of radius 0.16 to start ahead of the metal.
    model::cylinder_z(s, &turret->transform(), "MuzzleBrake", {0, 0.45f, 4.45f}, 0.3f, 0.3f,
                      palette::kGunMetal);
    // Turned half a turn: tank shells fly along the muzzle's backward axis.
    GameObject* muzzle =
        model::point(s, &turret->transform(), "Bullet_Pos", {0, 0.45f, 4.8f}, {0, 180, 0});

    auto* m = root->add_component<PanzerManager>();
    m->Panzer_Health = d.health;
    m->Fire_Range = d.fire_range;
    m->Turret = turret;
    m->Canon = canon;
    m->Bullet_Pos = muzzle;
    m->Bullet = shell_prefab(true, d.shell_speed, d.shell_range, d.blast_radius);
    m->Muzzle_Effect = VehicleMuzzleFlashPrefab(2.0f);
    m->PanzerBlast_Particle = VehicleBlastPrefab(1.3f);
    return root;
}

// ---- cover point ----

GameObject* BuildCoverPoint(Scene& s, const CoverPointDef& d, Transform* parent) {
    GameObject* root = s.create(d.name, parent);
    root->tag = "CrouchPoint";
    root->layer = vp_ignore_raycast();
    root->transform().set_position(d.position);
    root->transform().set_local_euler_angles({0, d.yaw, 0});
    auto* c = root->add_component<eng::BoxCollider>();
    c->is_trigger = true;
    c->size = {1.2f, 1.0f, 1.2f};
    c->center = {0, 0.5f, 0};
    GameObject* marker = model::point(s, &root->transform(), "Marker", {0, 0.05f, 0}, {-90, 0, 0});
    auto* p = marker->add_component<eng::ParticleBurst>();
    p->count = 0;
    p->rate = 14;
    p->additive = true;
    p->color = {0.3f, 1.0f, 0.4f, 0.9f};
    p->end_color = {0.3f, 1.0f, 0.4f, 0};
    p->speed = 0.9f;
    p->spread = 12;
    p->lifetime = 1.1f;
    // Zero size keeps the running emitter from being seen. The marker shows only once a size above
    // 0 is set on it; the component below receives the emitter together with the marker distance.
    p->size = 0;
    p->end_size = 0;
    auto* cp = root->add_component<CrouchPointsManager>();
    cp->DistanceMax = d.marker_distance;
    cp->obj.emplace_back(p);
    return root;
}

// ---- medkit pickup ----

GameObject* BuildMedKitPickup(Scene& s, const MedKitPickupDef& d, Transform* parent) {
    GameObject* root = s.create(d.name, parent);
    root->layer = vp_ignore_raycast();
    root->transform().set_position(d.position);
    auto* c = root->add_component<eng::BoxCollider>();
    c->is_trigger = true;
    // Taken by walking by within a step of the case, not only by treading on it.
    c->size = {2.2f, 1.4f, 2.2f};
    c->center = {0, 0.7f, 0};
    GameObject* box = model::point(s, &root->transform(), "Case", {0, 0.45f, 0});
    model::mesh(box, Shape::Box, {0.55f, 0.38f, 0.38f}, eng::rgba(235, 235, 230));
    const Color red = eng::rgba(200, 25, 25);
    for (int side = -1; side <= 1; side += 2) {
        // The case is 0.38 deep, so its faces are 0.19 from the centre; a bar 0.01 thick centred
        // at 0.195 lies on the face, and the two passes put a cross on front and back.
        const float z = 0.195f * float(side);
        model::mesh(model::point(s, &box->transform(), "CrossH", {0, 0, z}), Shape::Box,
                    {0.3f, 0.09f, 0.01f}, red);
        model::mesh(model::point(s, &box->transform(), "CrossV", {0, 0, z}), Shape::Box,
                    {0.09f, 0.3f, 0.01f}, red);
    }
    model::mesh(model::point(s, &box->transform(), "Handle", {0, 0.23f, 0}), Shape::Box,
                {0.22f, 0.05f, 0.06f}, eng::rgba(60, 60, 60));
    auto* glow = vp_emitter(model::point(s, &root->transform(), "Glow", {0, 0.1f, 0}, {-90, 0, 0}));
    glow->count = 0;
    glow->rate = 6;
    glow->additive = true;
    glow->color = {1, 0.4f, 0.4f, 0.7f};
    glow->end_color = {1, 0.4f, 0.4f, 0};
    glow->speed = 0.5f;
    glow->spread = 20;
    glow->lifetime = 1.5f;
    glow->size = 0.12f;
    glow->end_size = 0.02f;
    // Level entries are refused unless the count is above 0. Nothing is checked here, so a caller
    // that fills the struct itself has to keep to that.
    root->add_component<MedKitPickup>()->Count = d.count;
    return root;
}

}  // namespace game
