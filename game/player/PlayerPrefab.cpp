/*
 * Assembles the player in code: soldier, guns, camera rig, HUD and the components that drive them.
 * build_player first makes the object tree, then the HUD, and last the components that need
 * references to both. The selected gun number decides which gun starts active and whether a sniper
 * manager is added. The result is a PlayerRig of references for the caller to wire up. A separate
 * builder makes the settings button for stepping sideways, which keeps no state of its own.
 */
#include "game/player/PlayerPrefab.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/mesh.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/content/GunCatalogue.h"
#include "game/hud/HudPrefab.h"
#include "game/level/PlayerManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/CanvasKit.h"
#include "game/soldiers/SoldierBody.h"
#include "game/soldiers/SoldierPose.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/DestroyAfter.h"
#include "game/weapons/EffectPrefabs.h"
#include "game/weapons/ExplosivesPrefab.h"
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

// The type is 2 for a sniper gun and 1 for the others; it goes into WeaponManger::WeaponType, and
// TPS_Controls passes it on to the animator when firing starts.
struct GunStats {
    int magazine;
    float delay;
    float type;
    bool sniper;
};

// The gun catalogue's figures, so the gun bought on the upgrade page is the gun in hand.
GunStats gun_stats(int number) {
    const GunEntry& g = gun_entry(number);
    const bool sniper = IsSniperGun(number);
    return {g.magazine, g.shot_delay, sniper ? 2.0f : 1.0f, sniper};
}

// Builds one gun as a plain box sized and coloured from the catalogue, with a muzzle point and the
// effects its WeaponManger uses.
GameObject* make_gun(Scene& s, Transform& hand, int number) {
    GameObject* gun = s.create("Gun_" + std::to_string(number), &hand);
    // A negative layer number means the name is not defined; the gun then falls back to layer 0.
    gun->layer = eng::Layers::name_to_layer("Guns") >= 0 ? eng::Layers::name_to_layer("Guns") : 0;
    auto* mesh = gun->add_component<eng::MeshRenderer>();
    const GunStats stats = gun_stats(number);
    mesh->shape = eng::Shape::Box;
    const GunEntry& look = gun_entry(number);
    mesh->size = stats.sniper ? Vec3{0.06f, 0.08f, look.model_length}
                              : Vec3{0.07f, 0.12f, look.model_length};
    mesh->color = look.model_color;
    GameObject* muzzle = s.create("Muzzle", &gun->transform());
    // The box is centred on the gun's origin, so half its length reaches the front face and 0.03
    // more clears it: a 0.8 long model has its muzzle at 0.43.
    muzzle->transform().set_local_position({0, 0.02f, look.model_length * 0.5f + 0.03f});

    auto* w = gun->add_component<WeaponManger>();
    w->MagazineSize = stats.magazine;
    w->BulletDelay = stats.delay;
    w->WeaponType = stats.type;
    w->Is_Sniper = stats.sniper;
    w->MuzzleSplashPos = muzzle;
    w->MuzzleSplash = MuzzleFlashPrefab("MuzzleFlash", 0.1f);
    w->BulletLine = TracerPrefab("BulletLine", 0.15f);
    w->Imapact_SoftBody = ImpactPrefab("Impact_Soft", ImpactKind::Earth, 1.0f);
    w->Imapact_Iron = ImpactPrefab("Impact_Iron", ImpactKind::Sparks, 0.6f);
    w->Imapact_Wood = ImpactPrefab("Impact_Wood", ImpactKind::Splinters, 1.0f);
    w->Imapact_Concrete = ImpactPrefab("Impact_Concrete", ImpactKind::Dust, 1.0f);
    for (int i = 0; i < 6; ++i)
        w->Impacts_Blood.push_back(BloodPuffPrefab("Blood_" + std::to_string(i), 0.8f));
    return gun;
}

// The soldier's body, guns, animator, agent and kinematic body at `position` facing `yaw`.
struct SoldierParts {
    GameObject* player;
    GameObject* body;
    GameObject* spine;
    SoldierBody* figure;  // the posed body
    GameObject* hand;     // the guns' holder, moved into the body's hands in each picture
    GameObject* shoot_pos;
    GameObject* run_pos;
    std::vector<eng::Ref<GameObject>> guns;
};

SoldierParts build_soldier(Scene& s, const Vec3& position, float yaw, int selected) {
    SoldierParts p;
    GameObject* player = s.create("Player");
    p.player = player;
    player->tag = "Player";
    player->layer =
        eng::Layers::name_to_layer("Player") >= 0 ? eng::Layers::name_to_layer("Player") : 0;
    player->transform().set_position(position);
    player->transform().set_rotation(eng::euler(0, yaw, 0));

    // The collider has an object of its own, apart from the player's root, because TPS_Controls
    // hangs it under the spine during a vault and then returns it to a zero offset.
    p.body = s.create("PlayerCollider", &player->transform());
    // Enemy soldiers' sight lines test only "Guns", "Enemy" and "Barrier": the player's body
    // must be on one of them to be seen.
    p.body->layer = std::max(0, eng::Layers::name_to_layer("Guns"));
    // Blasts, door triggers and mines know the player by its collider's tag.
    p.body->tag = "Player";
    auto* capsule = p.body->add_component<eng::CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    // Half the height, so the capsule stands on the player's origin and spans 0 to 1.8.
    capsule->center = {0, 0.9f, 0};
    p.spine = s.create("Spine", &player->transform());
    p.spine->transform().set_local_position({0, 1.1f, 0});

    p.figure = BuildSoldierBody(s, player->transform(), "Body", SoldierLook::Player(), false);
    GameObject* hand = s.create("Hand", &player->transform());
    hand->transform().set_local_position({0.14f, 1.33f, 0.3f});
    p.hand = hand;
    // The order matters: gun n must end up at index n - 1, which is how TPS_Controls::GunInHand
    // and the sniper manager's setup find it.
    for (int n = 1; n <= 20; ++n) {
        // Only the gun in hand starts active, so it is the gun registered last.
        GameObject* g = make_gun(s, hand->transform(), n);
        if (n != selected) g->set_active(false);
        p.guns.emplace_back(g);
    }
    AddPlayerThrowers(s, *player, hand->transform());
    // Where the camera rig sits while shooting and travels during the automatic run.
    p.shoot_pos = s.create("ShootPos", &player->transform());
    // AutoRunStep pulls the camera holder to this point, slightly raised and 1.2 behind the
    // soldier; Arrive puts it back at ShootPos.
    p.run_pos = s.create("RunPos", &player->transform());
    p.run_pos->transform().set_local_position({0, 0.25f, -1.2f});
    return p;
}

// FreeCameraLook yaws the holder, while the controller slides the pivot up, down, forward and
// back. The extra offset object between pivot and camera makes the pivot the camera's grandparent,
// as Pivot expects.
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
    // These are the standing height and forward offset that TPS_Controls returns to (1.91 and
    // 0.555). Change them here and there together, or the camera drifts to the old place after a
    // crouch or a step.
    c.pivot->transform().set_local_position({0, 1.91f, 0.555f});
    GameObject* offset = s.create("CameraOffset", &c.pivot->transform());
    // Over the right shoulder: with the pivot level, the camera rests 1.91 + 0.1 = 2.01 above the
    // holder and 0.555 - 3.4 = -2.845 along its forward axis, that is, behind it.
    offset->transform().set_local_position({0.8f, 0.1f, -3.4f});
    c.camera = kit::main_camera(s, "PlayerCamera", &offset->transform());
    // The same field of view the controller returns to after firing or zooming; its start takes
    // this value as the first one asked for.
    c.camera->get_component<eng::Camera>()->field_of_view = 45;
    return c;
}

}  // namespace

PlayerRig build_player(Scene& s, const Vec3& position, float yaw) {
    const int selected = StaticVariables::mi_SelectedGun();
    // The same split as in TPS_Controls::awake: numbers up to 10 are ordinary guns, those above
    // are sniper guns.
    const bool sniper = selected > 10;

    SoldierParts soldier = build_soldier(s, position, yaw, selected);
    GameObject* player = soldier.player;
    auto* anim = player->add_component<eng::Animator>();
    auto* posing = player->add_component<SoldierAnimator>();
    posing->player = true;
    posing->follow_gun = soldier.hand;
    auto* agent = player->add_component<eng::NavAgent>();
    agent->speed = 6.0f;
    agent->radius = 0.35f;
    agent->height = 1.8f;
    auto* body_rb = player->add_component<eng::Rigidbody>();
    // The controller moves the player through its transform, so physics must not move it too.
    // FollowTarget also skips kinematic targets; the camera rig keeps up simply by being the
    // player's child.
    body_rb->is_kinematic = true;
    body_rb->use_gravity = false;

    CameraParts cam = build_camera_rig(s, player);
    HudRig hud = build_hud(s);

    // The camera rig component, after the pads it reads
    auto* look = cam.holder->add_component<FreeCameraLook>();
    look->target = player;
    look->Swipe_JoyStick = hud.look_pad;
    look->Fire_JoyStick = hud.fire_control;
    // The fire control doubles as the second look pad, so one finger can shoot and aim.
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
    // Only the body figure is listed: SetMeshesVisible hides its renderers at a mounted gun, while
    // the gun in hand, which hangs elsewhere, is switched off separately.
    pc->PlayerMesh = {&soldier.figure->game_object()};
    pc->Guns = soldier.guns;
    pc->_tRunPos = soldier.run_pos;
    pc->_tShootPos = soldier.shoot_pos;
    pc->MoveSpeed = 3.5f;

    auto* pm = player->add_component<PlayerManager>();
    pm->CameraHolderP = cam.holder;

    // Made only for a sniper gun. The automatic run leaves the scope only when it finds a
    // SniperManager.
    if (sniper) {
        GameObject* relay = s.create("SniperManager", &player->transform());
        // Gun numbers start at 1, so gun 11 is at index 10. The number must not exceed the 20 guns
        // built above.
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
    rig.look_pad2 = hud.fire_control;
    rig.fire_control = hud.fire_control;
    return rig;
}

eng::GameObject* build_step_sideways_toggle(Scene& s, Transform* parent, Vec2 caption_pos,
                                            Vec2 button_pos, Vec2 button_size, int font_size) {
    // Caption size follows the font: size 24 gives a row 40 high and 336 wide.
    const float h = float(font_size) + 16;
    kit::label(s, parent, "StepSidewaysCaption", {0.5f, 0.5f}, caption_pos,
               {float(font_size) * 14, h}, "Step sideways with A/D", font_size);
    // Reads the stored choice on each call, so the caption cannot drift from what is saved.
    auto shown = [] { return TPS_Controls::StoredStepSideways() ? "ON" : "OFF"; };
    kit::ButtonStyle style;
    style.font_size = font_size;
    style.highlight = true;
    style.color = {0.28f, 0.3f, 0.35f, 0.95f};  // readable on the dark pause backdrop too
    GameObject* button = kit::button(s, parent, "Btn_StepSideways", {0.5f, 0.5f}, button_pos,
                                     button_size, shown(), {}, style);
    // The listener is added after the button exists because it needs the label inside it. The
    // label is held by reference and tested before each write.
    eng::Ref<eng::Text> text = button->get_component_in_children<eng::Text>();
    button->get_component<eng::Button>()->on_click.add_listener([text, shown] {
        // Besides storing the choice, this hands it to the running controller, so a change made on
        // the pause page applies without a restart.
        TPS_Controls::SetStepSideways(!TPS_Controls::StoredStepSideways());
        if (text) text->text = shown();
    });
    return button;
}

}  // namespace game
