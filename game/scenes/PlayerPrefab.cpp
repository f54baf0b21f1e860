/*
 * Assembles the playable soldier and everything that steers it. The body comes first, with twenty
 * guns in its hand, then the camera rig under the player, then the HUD, and last the components
 * that are wired to all three. The gun number chosen in the shared static state decides which gun
 * starts active and whether the sniper relay is added. The returned rig passes the player, camera
 * and HUD controls on to the caller.
 */
#include "game/scenes/PlayerPrefab.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/mesh.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "game/level/PlayerManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/ExplosivesPrefab.h"
#include "game/scenes/HudPrefab.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/DestroyAfter.h"
#include "game/weapons/SniperManager.h"
#include "game/weapons/WeaponManger.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Transform;
using eng::Vec2;
using eng::Vec3;

// ---- effect templates: small primitives that remove themselves ----

eng::Prefab effect(const std::string& name, eng::Shape shape, Vec3 size, Color color, float life) {
    // The lambda captures by value, because the template runs long after this call's arguments are
    // gone. Each run makes a new object and schedules its removal after `life`, so whoever spawns
    // an effect need not clean it up.
    return eng::Prefab{name, [=](Scene& s) {
                           GameObject* o = s.create(name);
                           auto* m = o->add_component<eng::MeshRenderer>();
                           m->shape = shape;
                           m->size = size;
                           m->color = color;
                           m->cast_shadow = false;
                           eng::destroy(o, life);
                           return o;
                       }};
}

// The values that differ from gun to gun, worked out from the gun's number and copied into its
// weapon component.
struct GunStats {
    int magazine;
    float delay;
    float type;
    bool sniper;
};

// Numbers 1 to 10 are automatic-style guns and 11 upward are snipers, each range improving with
// the number. Gun 1 gets 26 rounds and a delay of 0.135, gun 10 gets 44 and 0.09. Among snipers
// the integer division adds a round every third gun: 11 to 13 hold 5, 14 holds 6 and 20 holds 8,
// while the delay falls from 1.4 to 0.95.
GunStats gun_stats(int number) {
    if (number <= 10) return {24 + 2 * number, 0.14f - 0.005f * float(number), 1, false};
    return {5 + (number - 11) / 3, 1.4f - 0.05f * float(number - 11), 2, true};
}

// Makes one gun under the hand: a box for its shape, a muzzle point and a weapon component filled
// from its stats and effect templates. The gun is left active; the caller switches off those not
// in hand.
GameObject* make_gun(Scene& s, Transform& hand, int number) {
    GameObject* gun = s.create("Gun_" + std::to_string(number), &hand);
    // A negative lookup means the layer is not defined, and layer 0 is used instead.
    gun->layer = eng::Layers::name_to_layer("Guns") >= 0 ? eng::Layers::name_to_layer("Guns") : 0;
    auto* mesh = gun->add_component<eng::MeshRenderer>();
    const GunStats stats = gun_stats(number);
    mesh->shape = eng::Shape::Box;
    mesh->size = stats.sniper ? Vec3{0.06f, 0.08f, 1.1f} : Vec3{0.07f, 0.12f, 0.75f};
    mesh->color = stats.sniper ? eng::rgba(60, 70, 50) : eng::rgba(40, 40, 45);
    GameObject* muzzle = s.create("Muzzle", &gun->transform());
    // Just past the front of the box: half of 1.1 is 0.55, so a sniper's muzzle sits at 0.58; half
    // of 0.75 is 0.375, so the others use 0.4.
    muzzle->transform().set_local_position({0, 0.02f, stats.sniper ? 0.58f : 0.4f});

    auto* w = gun->add_component<WeaponManger>();
    w->MagazineSize = stats.magazine;
    w->BulletDelay = stats.delay;
    w->WeaponType = stats.type;
    w->Is_Sniper = stats.sniper;
    w->MuzzleSplashPos = muzzle;
    // These are templates, not objects: nothing appears in the scene until one is run.
    w->MuzzleSplash = effect("MuzzleFlash", eng::Shape::Sphere, {0.12f, 0.12f, 0.12f},
                             eng::rgba(255, 210, 90), 0.05f);
    w->BulletLine = effect("BulletLine", eng::Shape::Box, {0.02f, 0.02f, 0.5f},
                           eng::rgba(255, 240, 160), 0.15f);
    w->Imapact_SoftBody = effect("Impact_Soft", eng::Shape::Sphere, {0.1f, 0.1f, 0.1f},
                                 eng::rgba(120, 100, 70), 1.0f);
    w->Imapact_Iron = effect("Impact_Iron", eng::Shape::Sphere, {0.1f, 0.1f, 0.1f},
                             eng::rgba(255, 190, 80), 0.6f);
    w->Imapact_Wood =
        effect("Impact_Wood", eng::Shape::Sphere, {0.1f, 0.1f, 0.1f}, eng::rgba(140, 90, 40), 1.0f);
    w->Imapact_Concrete = effect("Impact_Concrete", eng::Shape::Sphere, {0.1f, 0.1f, 0.1f},
                                 eng::rgba(170, 170, 170), 1.0f);
    // The six blood templates differ only in name.
    for (int i = 0; i < 6; ++i)
        w->Impacts_Blood.push_back(effect("Blood_" + std::to_string(i), eng::Shape::Sphere,
                                          {0.15f, 0.15f, 0.15f}, eng::rgba(150, 10, 10), 0.8f));
    return gun;
}

// The soldier's body, guns, animator, agent and kinematic body at `position` facing `yaw`.
struct SoldierParts {
    GameObject* player;
    GameObject* body;
    GameObject* spine;
    GameObject* torso;
    GameObject* head;
    GameObject* shoot_pos;
    GameObject* run_pos;
    // In number order from 1, so gun n is at index n - 1.
    std::vector<eng::Ref<GameObject>> guns;
};

// `selected` must be from 1 to 20; with another number no gun would be left active.
SoldierParts build_soldier(Scene& s, const Vec3& position, float yaw, int selected) {
    SoldierParts p;
    GameObject* player = s.create("Player");
    p.player = player;
    player->tag = "Player";
    player->layer =
        eng::Layers::name_to_layer("Player") >= 0 ? eng::Layers::name_to_layer("Player") : 0;
    player->transform().set_position(position);
    player->transform().set_rotation(eng::euler(0, yaw, 0));

    // The collider is a child so that it can carry a different layer from the player root.
    p.body = s.create("PlayerCollider", &player->transform());
    // Enemy soldiers' sight lines test only "Guns", "Enemy" and "Barrier": the player's body
    // must be on one of them to be seen.
    p.body->layer = std::max(0, eng::Layers::name_to_layer("Guns"));
    // Blasts, door triggers and mines know the player by its collider's tag.
    p.body->tag = "Player";
    auto* capsule = p.body->add_component<eng::CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    // Half the height, so the capsule stands on the player's origin, from 0 to 1.8.
    capsule->center = {0, 0.9f, 0};
    p.spine = s.create("Spine", &player->transform());
    p.spine->transform().set_local_position({0, 1.1f, 0});

    p.torso = s.create("Torso", &player->transform());
    auto* torsoMesh = p.torso->add_component<eng::MeshRenderer>();
    torsoMesh->shape = eng::Shape::Capsule;
    torsoMesh->size = {0.6f, 1.75f, 0.6f};
    torsoMesh->color = eng::rgba(80, 95, 60);
    // Also half its height, which puts the torso's foot at 0 and its top at 1.75. The head below,
    // centred at 1.85 with radius 0.14, reaches down to 1.71 and so overlaps it slightly.
    p.torso->transform().set_local_position({0, 0.875f, 0});
    p.head = s.create("Head", &player->transform());
    auto* headMesh = p.head->add_component<eng::MeshRenderer>();
    headMesh->shape = eng::Shape::Sphere;
    headMesh->size = {0.28f, 0.28f, 0.28f};
    headMesh->color = eng::rgba(200, 160, 130);
    p.head->transform().set_local_position({0, 1.85f, 0});

    GameObject* hand = s.create("Hand", &player->transform());
    hand->transform().set_local_position({0.25f, 1.35f, 0.3f});
    for (int n = 1; n <= 20; ++n) {
        // Only the gun in hand starts active, so it is the gun registered last.
        GameObject* g = make_gun(s, hand->transform(), n);
        if (n != selected) g->set_active(false);
        p.guns.emplace_back(g);
    }
    // The throwers share the hand with the guns, but are not part of the gun list.
    AddPlayerThrowers(s, *player, hand->transform());
    // Where the camera rig sits while shooting and travels during the automatic run.
    p.shoot_pos = s.create("ShootPos", &player->transform());
    p.run_pos = s.create("RunPos", &player->transform());
    p.run_pos->transform().set_local_position({0, 0.25f, -1.2f});
    return p;
}

// The rig's nodes that the controller and camera components need; the offset node between pivot
// and camera is not kept.
struct CameraParts {
    GameObject* holder;
    GameObject* pivot;
    GameObject* camera;
};

// The camera rig under the player: holder, pivot, offset and the player camera.
CameraParts build_camera_rig(Scene& s, GameObject* player) {
    CameraParts c;
    c.holder = s.create("CameraHolder", &player->transform());
    c.pivot = s.create("CameraPivot", &c.holder->transform());
    // The pivot is at head height, and the offset hangs from it, 3.4 behind and 0.8 to the side.
    // Turning the pivot therefore swings the camera around the soldier instead of on the spot.
    c.pivot->transform().set_local_position({0, 1.91f, 0.555f});
    GameObject* offset = s.create("CameraOffset", &c.pivot->transform());
    offset->transform().set_local_position({0.8f, 0.1f, -3.4f});
    c.camera = kit::main_camera(s, "PlayerCamera", &offset->transform());
    c.camera->get_component<eng::Camera>()->field_of_view = 45;
    return c;
}

}  // namespace

// Builds the player at `position`, turned by `yaw` degrees. The order matters: the body and camera
// rig hang from the player, and the HUD must exist before the components that take its pads.
PlayerRig build_player(Scene& s, const Vec3& position, float yaw) {
    const int selected = StaticVariables::mi_SelectedGun();
    // The same boundary as in the gun stats: 10 is the last ordinary gun. Change both together.
    const bool sniper = selected > 10;

    SoldierParts soldier = build_soldier(s, position, yaw, selected);
    GameObject* player = soldier.player;
    auto* anim = player->add_component<eng::Animator>();
    auto* agent = player->add_component<eng::NavAgent>();
    // The agent's radius and height match the body's capsule, so paths are planned for the size
    // that collides.
    agent->speed = 6.0f;
    agent->radius = 0.35f;
    agent->height = 1.8f;
    auto* body_rb = player->add_component<eng::Rigidbody>();
    // Kinematic, so forces and gravity do not move the body; its position comes from code.
    body_rb->is_kinematic = true;
    body_rb->use_gravity = false;

    CameraParts cam = build_camera_rig(s, player);
    HudRig hud = build_hud(s);

    // The camera rig component, after the pads it reads
    auto* look = cam.holder->add_component<FreeCameraLook>();
    look->target = player;
    look->Swipe_JoyStick = hud.look_pad;
    look->Fire_JoyStick = hud.fire_control;
    // The fire control doubles as a second look pad, so the same object is handed over twice.
    look->Swipe_JoyStick2 = hud.fire_control;

    // The controller and the player's health
    auto* pc = player->add_component<TPS_Controls>();
    pc->Character = player;
    pc->CharCollider = soldier.body;
    pc->SpineBone = soldier.spine;
    pc->CameraPivot = cam.pivot;
    pc->PlayerCamera = cam.camera;
    pc->CameraHolder = cam.holder;
    pc->m_Agent = agent;
    pc->CharacterAnim = anim;
    pc->Move_JoyStick = hud.move_stick;
    pc->Fire_JoyStick = hud.fire_control;
    pc->SwipeJoyStick = hud.look_pad;
    // Only the body's renderers are listed here; the guns go in their own list.
    pc->PlayerMesh = {soldier.torso, soldier.head};
    pc->Guns = soldier.guns;
    pc->_tRunPos = soldier.run_pos;
    pc->_tShootPos = soldier.shoot_pos;
    pc->MoveSpeed = 3.5f;

    auto* pm = player->add_component<PlayerManager>();
    pm->CameraHolderP = cam.holder;

    if (sniper) {
        GameObject* relay = s.create("SniperManager", &player->transform());
        // Indexes the list by number minus one: gun 11 is at index 10. The relay exists only when
        // a sniper is selected.
        relay->add_component<SniperManager>()->SniperGun = soldier.guns[size_t(selected - 1)];
    }

    PlayerRig rig;
    rig.player = player;
    rig.camera_holder = cam.holder;
    rig.camera = cam.camera;
    rig.hud_canvas = hud.canvas;
    rig.timer_label = hud.timer_label;
    rig.grenade_label = hud.grenade_label;
    rig.fire_bottle_label = hud.fire_bottle_label;
    rig.move_stick = hud.move_stick;
    rig.look_pad = hud.look_pad;
    // The same object as `fire_control`, matching how the camera component was wired.
    rig.look_pad2 = hud.fire_control;
    rig.fire_control = hud.fire_control;
    return rig;
}

}  // namespace game
