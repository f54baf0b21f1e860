/*
 * Builds a mounted gun out of simple shapes and lets level files place one. A level entry is read
 * into a MountedGunDef and checked, then BuildMountedGun hangs the stand, the manning spot, two
 * gun models and the gunner's camera under one root. VulcanManager on that root receives the parts
 * it works with. The firing gun and the camera both start switched off. The camera rig picks up
 * its touch pads later, from the HUD.
 */
#include "game/weapons/MountedGunPrefab.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/fx/particle_burst.h"
#include "engine/fx/rotator.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/content/LevelReader.h"
#include "game/content/LevelSpawners.h"
#include "game/hud/PlayAreaManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/scenes/ModelKit.h"
#include "game/scenes/Palette.h"
#include "game/ui/ColourVision.h"
#include "game/vehicles/VehiclesPrefab.h"
#include "game/weapons/VulcanManager.h"
#include "game/weapons/WeaponManger.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Shape;
using eng::Transform;
using eng::Vec3;
using nlohmann::json;

// ---- the mounted gun's rig reads the HUD's look pads, which the level builds after it ----

class MountedGunRigPads : public eng::Component {
public:
    eng::Ref<FreeCameraLook> rig;
    // Fills only the pads that are still empty, so pads assigned earlier stay. JoyStick_Fire
    // serves both as the second swipe pad and as the fire pad. Without a rig or a HUD nothing is
    // changed.
    void start() override {
        auto* hud = PlayAreaManager::myScript.get();
        if (!rig || !hud) return;
        if (!rig->Swipe_JoyStick) rig->Swipe_JoyStick = hud->TouchPad;
        if (!rig->Swipe_JoyStick2) rig->Swipe_JoyStick2 = hud->JoyStick_Fire;
        if (!rig->Fire_JoyStick) rig->Fire_JoyStick = hud->JoyStick_Fire;
    }
};

// The gun's body and its cluster of six barrels; `barrels` receives the spinning part.
GameObject* rotary_gun_model(Scene& s, const std::string& name, Transform* head,
                             GameObject** barrels) {
    GameObject* gun = model::point(s, head, name, {0, 0, 0});
    model::mesh(model::point(s, &gun->transform(), "Body", {0, 0, -0.05f}), Shape::Box,
                {0.34f, 0.3f, 0.8f}, palette::kGunMetal);
    model::mesh(model::point(s, &gun->transform(), "Ammo", {0.3f, -0.08f, -0.1f}), Shape::Box,
                {0.26f, 0.28f, 0.4f}, eng::rgba(80, 90, 55));
    model::mesh(model::point(s, &gun->transform(), "Grip", {0, -0.05f, -0.55f}), Shape::Box,
                {0.42f, 0.06f, 0.08f}, palette::kGunMetal);
    // The barrels hang from an object of their own, so turning it carries them, the band and the
    // collar round while body, ammo box and grip stay still.
    GameObject* cluster = model::point(s, &gun->transform(), "Vulcan_Barrel", {0, 0.02f, 0.35f});
    for (int i = 0; i < 6; ++i) {
        // Spaces the barrels 60 degrees apart on a circle of radius 0.06: barrel 0 sits at (0.06,
        // 0), barrel 1 at about (0.03, 0.052).
        const float a = float(i) * 60.0f * eng::kDeg2Rad;
        model::cylinder_z(s, &cluster->transform(), "Barrel" + std::to_string(i),
                          {0.06f * std::cos(a), 0.06f * std::sin(a), 0.45f}, 0.045f, 0.9f,
                          eng::rgba(70, 72, 76));
    }
    // A bright band on one barrel so the spin reads from the gunner's seat.
    model::mesh(model::point(s, &cluster->transform(), "Band", {0.06f, 0, 0.7f}), Shape::Box,
                {0.05f, 0.05f, 0.06f}, eng::rgba(210, 180, 60));
    model::cylinder_z(s, &cluster->transform(), "Collar", {0, 0, 0.82f}, 0.2f, 0.06f,
                      palette::kGunMetal);
    if (barrels) *barrels = cluster;
    return gun;
}

// The bound itself is refused, and so is NaN, since the comparison is then false. The failure is
// recorded under the field's path.
bool mg_above(LevelReader& r, const std::string& f, const char* key, float v, float lo) {
    return v > lo || r.fail(LevelReader::at(f, key), "must be above " + eng::str(lo));
}

// Checks that the entry is an object before any field is read from it. An empty path is shown as
// "(entry)" so that the message still names something.
bool mg_start(LevelReader& r, const json& e, const std::string& f, std::string& name,
              eng::Vec3& position) {
    return r.object(e, f.empty() ? "(entry)" : f) && r.opt_string(e, f, "name", name) &&
           r.opt_vec3(e, f, "position", position);
}

// Stops at the first failure, so `d` may then be partly filled and must not be used. The range
// checks come after the reads and also cover the defaults. The bound of -1e-9 lets a cool_down of
// exactly 0 pass, while heat_time and magazine must be above 0.
bool read_mounted_gun_entry(LevelReader& r, const json& e, const std::string& f, MountedGunDef& d) {
    return mg_start(r, e, f, d.name, d.position) && r.opt_number(e, f, "yaw", d.yaw) &&
           r.opt_number(e, f, "heat_time", d.heat_time) &&
           r.opt_number(e, f, "cool_down", d.cool_down) &&
           r.opt_integer(e, f, "magazine", d.magazine) &&
           mg_above(r, f, "heat_time", d.heat_time, 0) &&
           mg_above(r, f, "cool_down", d.cool_down, -1e-9f) &&
           mg_above(r, f, "magazine", float(d.magazine), 0);
}

}  // namespace

GameObject* BuildMountedGun(Scene& s, const MountedGunDef& d, Transform* parent) {
    GameObject* root = s.create(d.name, parent);
    root->transform().set_position(d.position);
    root->transform().set_local_euler_angles({0, d.yaw, 0});
    Transform* rt = &root->transform();

    // Tripod and sandbag ring
    model::mesh(model::point(s, rt, "Post", {0, 0.55f, 0}), Shape::Cylinder, {0.14f, 1.1f, 0.14f},
                palette::kGunMetal);
    for (int i = 0; i < 3; ++i) {
        const float a = float(i) * 120.0f;
        GameObject* leg = model::point(s, rt, "Leg" + std::to_string(i), {0, 0.3f, 0}, {0, a, 0});
        model::mesh(model::point(s, &leg->transform(), "Strut", {0, 0, 0.35f}, {-55, 0, 0}),
                    Shape::Cylinder, {0.07f, 0.85f, 0.07f}, palette::kGunMetal);
    }
    for (int i = 0; i < 5; ++i) {
        // Lays the bags on an arc of radius 1.3 from -60 to 60 degrees: the first lands at about
        // (-1.13, 0.65), the third straight ahead at (0, 1.3). Each bag is turned by its own angle
        // to follow the arc, and the rear stays open for the gunner.
        const float a = (-60.0f + 30.0f * float(i)) * eng::kDeg2Rad;
        GameObject* bag = model::point(s, rt, "Sandbag" + std::to_string(i),
                                       {1.3f * std::sin(a), 0.3f, 1.3f * std::cos(a)},
                                       {0, -60.0f + 30.0f * float(i), 0});
        // A negative index means the project has no "Barrier" layer; the bags then use the default
        // one.
        bag->layer = eng::Layers::name_to_layer("Barrier") >= 0
                         ? eng::Layers::name_to_layer("Barrier")
                         : eng::Layers::kDefault;
        model::mesh(bag, Shape::Box, {0.75f, 0.6f, 0.45f}, eng::rgba(150, 135, 95));
        bag->add_component<eng::BoxCollider>()->size = {0.75f, 0.6f, 0.45f};
    }

    // Where the player stands to man the gun.
    GameObject* point = model::point(s, rt, "VulcanGun_Point", {0, 0, -1.3f});
    point->tag = "VulcanGun_Point";
    point->layer = eng::Layers::kIgnoreRaycast;
    {
        auto* c = point->add_component<eng::BoxCollider>();
        c->is_trigger = true;
        // Wider than the yellow disc, so a soldier who stops beside it mans the gun too.
        c->size = {1.4f, 1.8f, 1.4f};
        // Half the height, so the box reaches from the ground up to 1.8.
        c->center = {0, 0.9f, 0};
        auto* pad = model::point(s, &point->transform(), "Pad", {0, 0.01f, 0});
        auto* mr =
            model::mesh(pad, Shape::Cylinder, {0.9f, 0.02f, 0.9f}, {0.95f, 0.75f, 0.2f, 0.5f});
        mr->cast_shadow = false;
        tint(mr, Swatch::GunPad);
    }

    GameObject* head = model::point(s, rt, "Head", {0, 1.2f, 0});
    GameObject* dummyBarrels = nullptr;
    // Two identical models share the same place on the head: this one starts visible, the firing
    // one hidden. Showing both at once would make them overlap.
    GameObject* dummy = rotary_gun_model(s, "Vulcan_GunDummy", &head->transform(), &dummyBarrels);
    GameObject* barrels = nullptr;
    GameObject* firing = rotary_gun_model(s, "Vulcan_Gun", &head->transform(), &barrels);
    // Hidden before its weapon exists, so the weapon does not register as the gun in hand.
    firing->set_active(false);
    barrels->add_component<eng::Rotator>();
    // Sits on the cluster's own z axis, just past the barrel ends, so a spin about that axis does
    // not move the flash.
    GameObject* muzzle = model::point(s, &barrels->transform(), "Muzzle", {0, 0, 0.95f});
    auto* w = firing->add_component<WeaponManger>();
    w->MagazineSize = d.magazine;
    // With no delay the frame rate sets the pace: at 60 frames a second, one round each, the
    // default 20000 rounds last about 333 seconds.
    w->BulletDelay = 0;
    w->MuzzleSplashPos = muzzle;
    w->MuzzleSplash = VehicleMuzzleFlashPrefab(0.6f);
    // Name and colour are captured by value because the inner function runs after this one has
    // returned; references would dangle. Each burst fades to the same colour at zero alpha and
    // then removes itself, so impacts do not pile up.
    auto impact = [](const std::string& name, Color c) {
        return eng::Prefab{name, [name, c](Scene& sc) {
                               GameObject* o = sc.create(name);
                               auto* p = o->add_component<eng::ParticleBurst>();
                               p->count = 6;
                               p->color = c;
                               p->end_color = {c.r, c.g, c.b, 0};
                               p->speed = 2;
                               p->lifetime = 0.3f;
                               p->size = 0.12f;
                               p->destroy_when_done = true;
                               return o;
                           }};
    };
    w->Imapact_Iron = impact("Impact_Iron", eng::rgba(255, 200, 90));
    w->Imapact_Concrete = impact("Impact_Concrete", eng::rgba(170, 170, 170));
    w->Imapact_SoftBody = impact("Impact_Soft", eng::rgba(120, 100, 70));
    w->Imapact_Wood = impact("Impact_Wood", eng::rgba(140, 90, 40));
    for (int i = 0; i < 6; ++i)
        w->Impacts_Blood.push_back(impact("Blood_" + std::to_string(i), eng::rgba(150, 10, 10)));
    firing->add_component<eng::Animator>();

    // The gunner's camera: above and in front of the standing player, looking along the gun.
    GameObject* rigObj = model::point(s, rt, "VulcanCamRig", {0, 1.2f, 0});
    GameObject* camPivot = model::point(s, &rigObj->transform(), "CamPivot", {0, 0, 0});
    // Puts the camera 1.7 above the root and 0.62 behind the head, which is 0.68 in front of the
    // manning spot at z -1.3.
    GameObject* camOffset = model::point(s, &camPivot->transform(), "CamOffset", {0, 0.5f, -0.62f});
    GameObject* camObj =
        model::point(s, &camOffset->transform(), "Vulcan_Camera", {0, 0, 0}, {8, 0, 0});
    camObj->tag = "MainCamera";
    auto* cam = camObj->add_component<eng::Camera>();
    cam->field_of_view = 55;
    cam->near_clip = 0.05f;
    cam->depth = 1;
    // Starts off, so the view stays with the camera already in use until the gun's own is enabled.
    cam->set_enabled(false);
    auto* rig = rigObj->add_component<FreeCameraLook>();
    rig->PlayerType = FreeCameraLook::PlayerTypes::VulcanGun;
    rig->autoTargetPlayer = false;
    rig->target = head;
    rig->Is_StartCam = true;
    rig->tiltMin = 15;
    rig->tiltMax = 20;
    rig->lookMin = 60;
    rig->lookMax = 60;
    rigObj->add_component<MountedGunRigPads>()->rig = rig;

    // Added last, once the barrels, both guns and the camera exist to be handed over.
    auto* v = root->add_component<VulcanManager>();
    v->Vulcan_Barrel = barrels;
    v->Vulcan_Gun = firing;
    v->Vulcan_GunDummy = dummy;
    v->Vulcan_Camera = camObj;
    v->HeatTime = d.heat_time;
    v->CoolDownTime = d.cool_down;
    (void)dummyBarrels;
    return root;
}

void register_mounted_gun_spawners(LevelSpawners& kinds) {
    SpawnerKind k;
    // Runs the same reader as the build step, so both accept the same entries; the values go into
    // a scratch definition and are dropped.
    k.validate = [](LevelReader& r, const json& e, const std::string& f) {
        MountedGunDef scratch;
        return read_mounted_gun_entry(r, e, f, scratch);
    };
    k.build = [](Scene& s, const json& e, Transform* parent) -> GameObject* {
        const char* what = "mounted gun entry";
        LevelReader r(what);
        MountedGunDef d;
        // Reads the entry afresh, with an empty path, so errors name the bare field. A bad entry
        // is logged and gives null before any object is created.
        if (!read_mounted_gun_entry(r, e, "", d)) {
            eng::Log::error(std::string(what) + ": \"" + r.error().field + "\" " +
                            r.error().message);
            return nullptr;
        }
        // Lives until the return, so the whole of BuildMountedGun runs inside the batch.
        eng::ConstructionBatch batch;
        return BuildMountedGun(s, d, parent);
    };
    kinds.Props["mounted_gun"] = k;
}

}  // namespace game
