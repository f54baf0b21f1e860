/*
 * Drives the player soldier. Each frame update reads the keys or the stick, lets PlayerState
 * decide what that input may do, moves the body in steps shortened at walls, and eases the camera
 * pivot towards its goal. Trigger contacts start vaults, crouching and mounted guns, while paired
 * In and Out calls switch the state, animator flags, HUD and field of view, often with a delayed
 * call to end the action. GotoNextWave takes movement over until Arrive gives it back. awake must
 * run before start, which needs the gun number it stores.
 */
#include "game/player/TPS_Controls.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/app/application.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/touch_controls.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/ViewSettings.h"
#include "game/services/Services.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/FireBottleThrower.h"
#include "game/weapons/GrenadeThrower.h"
#include "game/weapons/MountedGun.h"
#include "game/weapons/SniperManager.h"
#include "game/weapons/WeaponManger.h"

namespace game {

namespace {

// The three states a crouched soldier can be in; GrenadeCall_In uses this to choose how the throw
// ends.
bool is_crouched(PlayerStates s) {
    return s == PlayerStates::Crouch || s == PlayerStates::CrouchFiring ||
           s == PlayerStates::CrouchReloading;
}

// The trigger point is a child of the mounted gun, so the gun component is looked up on its
// parent; a point without a parent gives null.
MountedGun* mounted_gun_of(const eng::Ref<eng::GameObject>& point) {
    if (!point) return nullptr;
    eng::Transform* parent = point->transform().parent();
    return parent ? parent->game_object().get_component<MountedGun>() : nullptr;
}

bool mounted_gun_active() {
    return MountedGun::myScript && MountedGun::myScript->Is_VulcanActive;
}

// The look pad reports pixels; one unit of the controller's sensitivity is 0.05 of a pixel, so
// the usual sensitivity 2 turns the camera 0.15 degrees per pixel dragged.
constexpr float kPadPixelsPerSensitivity = 0.05f;

// Key of the stored step-sideways choice; renaming it would lose what players have saved.
constexpr const char* kStepSidewaysKey = "StepSidewaysAD";

// Sensitivity 2 becomes 0.1 on the pad, and the scope's 0.5 becomes 0.025, a quarter of that. An
// object without a touch pad is left alone.
void set_pad_sensitivity(const eng::Ref<eng::GameObject>& pad, float s) {
    if (!pad) return;
    if (auto* p = pad->get_component<eng::TouchPad>())
        p->sensitivity = s * kPadPixelsPerSensitivity;
}

}  // namespace

void TPS_Controls::awake() {
    myScript = this;
    const int gun = StaticVariables::mi_SelectedGun();
    // Guns 1 to 10 are type 1 and higher numbers are type 2, the sniper guns; start picks the HUD
    // buttons by this type.
    SelectedWeaponType = gun <= 10 ? 1 : 2;
    SelectedGunType = gun;
    eng::Log::dev(eng::str("---- GunType ::::", SelectedWeaponType, " ----- ID", gun));
}

bool TPS_Controls::StoredStepSideways() {
    // Off until the player has chosen otherwise.
    return eng::Prefs::get_int(kStepSidewaysKey, 0) != 0;
}

void TPS_Controls::SetStepSideways(bool on) {
    eng::Prefs::set_int(kStepSidewaysKey, on ? 1 : 0);
    // The running controller keeps its own copy, read from the store only in start, so it has to
    // be updated here as well.
    if (auto* p = myScript.get()) p->StepSideways = on;
}

void TPS_Controls::start() {
    StepSideways = StoredStepSideways();
    // Records the camera's own field of view as the value asked for, then applies the view setting
    // to it. Later tweens start from the recorded, unscaled value.
    if (const eng::Camera* c = Cam()) PlayerCamFOV(c->field_of_view);
    // The run flag gives touch controls on a machine that is not a mobile platform.
    const bool touch = eng::Application::is_mobile_platform() ||
                       eng::Engine::current().config().flag(run_settings::Touch);
    Controls = touch ? ControlsType::Mobile : ControlsType::PC;
    if (CameraPivot) {
        // The camera goals begin where the pivot already stands, so the easing in update has
        // nothing to correct at first.
        CameraEffectValue_Y = CameraPivot->transform().local_position().y;
        CameraEffectValue_Z = CameraPivot->transform().local_position().z;
    }
    // Switch the whole list off before switching one on, so that exactly the selected gun is left
    // active, or none if the number is out of range.
    for (auto& g : Guns) set_active(g, false);
    if (eng::GameObject* g = GunInHand()) g->set_active(true);
    if (auto* hud = PlayAreaManager::myScript.get()) {
        // A sniper gun fires through the scope, so the fire control stays hidden until
        // SniperCall_In shows it.
        if (SelectedWeaponType == 2) {
            set_active(hud->Btn_Sniper, true);
            set_active(hud->Btn_AssaultZoom, false);
            set_active(hud->SniperScope, false);
            set_active(hud->Btn_Reload, false);
            set_active(hud->JoyStick_Fire, false);
        } else {
            set_active(hud->Btn_Sniper, false);
            set_active(hud->SniperScope, false);
            set_active(hud->Btn_AssaultZoom, true);
        }
    }
}

// Turns the gun number, which starts at 1, into an index. Numbers outside the list, such as 0, or
// 21 with 20 guns, give null, which callers must expect.
eng::GameObject* TPS_Controls::GunInHand() const {
    const int i = SelectedGunType - 1;
    if (i < 0 || i >= int(Guns.size())) return nullptr;
    return Guns[size_t(i)].get();
}

eng::Camera* TPS_Controls::Cam() const {
    return PlayerCamera ? PlayerCamera->get_component<eng::Camera>() : nullptr;
}

// Without an animator, writes are dropped and reads give 0 or false, so the movement logic runs
// unchanged.
void TPS_Controls::SetFloat(const std::string& n, float v) {
    if (CharacterAnim) CharacterAnim->set_float(n, v);
}
void TPS_Controls::SetBool(const std::string& n, bool v) {
    if (CharacterAnim) CharacterAnim->set_bool(n, v);
}
float TPS_Controls::GetFloat(const std::string& n) const {
    return CharacterAnim ? CharacterAnim->get_float(n) : 0.0f;
}
bool TPS_Controls::GetBool(const std::string& n) const {
    return CharacterAnim ? CharacterAnim->get_bool(n) : false;
}

void TPS_Controls::update() {
    // Without an enabled agent the whole frame is skipped, camera easing and footsteps included.
    if (!m_Agent || !m_Agent->enabled()) return;
    const float dt = eng::Time::delta();
    if (auto* gm = GameManager::myScript.get()) {
        if (gm->CurrentGameState == GameStates::At_LC ||
            gm->CurrentGameState == GameStates::At_LF) {
            // Cleared so that a contact arriving now sees no push and cannot start a vault.
            MoveDirInput = eng::vec3::zero;
            return;
        }
    }
    if (mb_CanAutoMove) {
        AutoRunStep();
        if (PlayAreaManager::myScript) PlayAreaManager::myScript->Call_PlayArea(false);
    }
    // Checked after this frame's run step. Arrive clears mb_CanAutoMove, so it happens once per
    // run, and the frame then goes on to read input as usual.
    if (mb_CanAutoMove && m_Agent->remaining_distance() <= 0) Arrive();

    // Input is frozen while a vault plays.
    if (Controls == ControlsType::PC) {
        // Two readings are kept: the raw axes tell at once whether a key is down, while the
        // smoothed axes, which glide back to zero after release, drive the movement.
        held_ = {eng::Input::get_axis_raw("Horizontal"), eng::Input::get_axis_raw("Vertical")};
        MoveDirInput = {eng::Input::get_axis("Horizontal"), eng::Input::get_axis("Vertical"), 0};
    } else {
        eng::Vec2 v{0, 0};
        if (Move_JoyStick)
            if (auto* stick = Move_JoyStick->get_component<eng::Joystick>()) v = stick->value();
        held_ = v;
        MoveDirInput = {v.x, v.y, 0};
    }
    // settled_ is set when the soldier steps onto a crouch or gun point and cancels the keys'
    // remaining glide. Fresh input clears it here, before the next line tests it, so the new push
    // already counts in this frame.
    if (settled_ && (held_.x != 0 || held_.y != 0)) settled_ = false;
    if (settled_ || GetBool(IsVault) || GetBool(IsVault_Back)) MoveDirInput = eng::vec3::zero;
    const float x = MoveDirInput.x;
    const float y = MoveDirInput.y;

    // A vault moves the body without ClearStep, or the obstacle would stop it. With MoveSpeed 3.5
    // and MoveDirValue 0.5 that is 0.45 * 3.5 * 0.5, about 0.79 units a second; a negative
    // MoveDirValue carries him backwards.
    if (Is_ValutMoveUp && Character) {
        PlayerState = PlayerStates::Jumping;
        MoveDir = Character->transform().transform_direction(eng::Vec3{0, 0, 0.45f}) * MoveSpeed;
        Character->transform().translate(MoveDirValue * MoveDir * dt, eng::Space::World);
    }

    switch (PlayerState) {
        case PlayerStates::CrouchFiring:
        case PlayerStates::CrouchReloading:
        case PlayerStates::Crouch:
            // Crouched firing and reloading share this case but ignore the stick. In plain Crouch,
            // a push gets the soldier up once CrouchCall_In's one-second hold has passed.
            if (Is_CanMoveFromCrouch) {
                if (PlayerState == PlayerStates::Crouch) {
                    if (y > 0.4f && y < 0.9f) {
                        CrouchCall_Out();
                        // CrouchCall_Out leaves PlayerState alone; it is the walk call that moves
                        // it on to Walking.
                        WalkForward(x, y);
                    }
                    if (y < -0.00001f) {
                        WalkBackward(x, y);
                        CrouchCall_Out();
                    }
                }
            } else if (Is_CanMoveFromValcunGun && mounted_gun_active() &&
                       PlayerState == PlayerStates::Crouch) {
                if (y > 0.4f && y < 0.9f) {
                    VulcanGunCall_Out();
                    WalkForward(x, y);
                }
                if (y < -0.00001f) {
                    VulcanGunCall_Out();
                    CrouchCall_Out();
                }
            }
            break;
        // Input does nothing during a throw; the delayed call set up by GrenadeCall_In ends this
        // state.
        case PlayerStates::GrenadeThorwing:
            break;
        default: {
            // Counts only when neither forward nor back is pressed, since the ordinary walk
            // already includes x.
            const bool sidestep = StepSideways && Controls == ControlsType::PC && x != 0 &&
                                  !(y > 0) && !(y < -0.00001f);
            // Standing on a mounted gun: pushing the stick leaves the gun before moving.
            if (Is_CanMoveFromValcunGun && mounted_gun_active() &&
                (y > 0.4f || y < -0.00001f || sidestep))
                VulcanGunCall_Out();
            if (y <= 0.1f) {
                SetFloat(Value_InputMagnitude, 0);
                SetFloat(Value_Input_H, 0);
            }
            // The size of the push picks the gait: 0.5 walks and 1 runs. These calls set
            // PlayerState, which is why the check for standing still comes after them.
            if (y > 0 && y < 0.9f) WalkForward(x, y);
            if (y < -0.00001f) WalkBackward(x, y);
            if (y > 0.9f) RunForward(x, y);
            // A step to the side walks along the soldier's right at the keys' deflection.
            if (sidestep && !mounted_gun_active()) WalkForward(x, 0);
            // Standing still must not cancel shooting, crouching or reloading, so those states are
            // kept; walking or running falls back to Idle.
            if (x == 0 && y == 0 && !Is_ValutMoveUp && PlayerState != PlayerStates::Firing &&
                PlayerState != PlayerStates::CrouchFiring &&
                PlayerState != PlayerStates::CrouchReloading &&
                PlayerState != PlayerStates::Crouch && PlayerState != PlayerStates::Reloading) {
                PlayerState = PlayerStates::Idle;
                CameraEffectValue_Z = 0.555f;
            }
        }
    }

    if (PlayerCamera)
        if (auto* rig = PlayerCamera->get_component_in_parent<FreeCameraLook>())
            SetFloat(Value_AimInput_V, -rig->tiltAngle);

    if (CameraPivot) {
        eng::Transform& t = CameraPivot->transform();
        const eng::Vec3 cur = t.local_position();
        const eng::Vec3 goal{cur.x, CameraEffectValue_Y, CameraEffectValue_Z};
        // Covers a share of the remaining way each frame, 4% at a step of 0.02 s. The cap at 1
        // keeps a very long frame from overshooting the goal.
        t.set_local_position(cur + (goal - cur) * std::min(1.0f, 2.0f * dt));
    }
    Footsteps(dt);
}

void TPS_Controls::Footsteps(float dt) {
    // A step sound per stride: quicker when running.
    const bool walking = PlayerState == PlayerStates::Walking;
    const bool running = PlayerState == PlayerStates::Running;
    if (!walking && !running) {
        // With the timer at zero, the first step after a stop sounds at once instead of half a
        // second later.
        step_timer_ = 0;
        return;
    }
    step_timer_ -= dt;
    if (step_timer_ > 0) return;
    step_timer_ = running ? 0.32f : 0.5f;
    const eng::Vec3 at = Character ? Character->transform().position() : transform().position();
    services::PlaySoundAt(services::Sound::Footstep, at);
}

// Shortens a step so that the body keeps its radius clear of walls. Rays fan out at two heights,
// the wall the step would press into most is picked, and only the part of the step going too far
// into it is removed, so movement along the wall remains. Height changes in the step are not
// checked.
eng::Vec3 TPS_Controls::ClearStep(eng::Vec3 step) const {
    if (!Character) return step;
    // The body's own parts, soldiers' hit boxes, the ground and what rays ignore do not stop it.
    static const eng::LayerMask kSolid =
        eng::Layers::kDefaultRaycast & ~eng::Layers::mask({"Player", "Guns", "Enemy", "Ground"});
    constexpr float kRadius = 0.35f;            // the body's capsule
    constexpr float kHeights[] = {0.3f, 1.2f};  // knees and chest: low cover is met too
    // A fan round the step: a wall met at a slant is seen before the body's side reaches it.
    constexpr float kFan[] = {0.0f, 0.7f, -0.7f, 1.4f, -1.4f};  // radians
    const eng::Vec3 at = Character->transform().position();
    // Two passes: a step into a corner slides along the first wall, then stops at the second.
    for (int pass = 0; pass < 2; ++pass) {
        const eng::Vec3 flat{step.x, 0, step.z};
        const float len = glm::length(flat);
        // No horizontal movement means nothing to test, and dividing by this length below would
        // fail.
        if (len < 1e-6f) return step;
        const eng::Vec3 dir = flat / len;
        // The rays must be longer than the step plus the radius, because a slanted ray meets a
        // face later: at 0.7 radians off, a wall at distance d is hit after d / cos 0.7, about
        // 1.31 d.
        const float reach = (len + kRadius) * 1.6f;
        eng::Vec3 worst_n{0, 0, 0};
        float worst_excess = 0, worst_into = 0, worst_room = 0;
        for (float turn : kFan) {
            const float c = std::cos(turn), sn = std::sin(turn);
            // The step's direction turned about the vertical axis; a turn of 0 gives the direction
            // itself.
            const eng::Vec3 ray{dir.x * c + dir.z * sn, 0, dir.z * c - dir.x * sn};
            for (float h : kHeights)
                for (const eng::RaycastHit& hit :
                     eng::Physics::raycast_all(at + eng::Vec3{0, h, 0}, ray, reach, kSolid)) {
                    // Every hit along the ray is examined, so skipping the player's own parts does
                    // not hide a wall behind them.
                    const eng::Transform* t = hit.transform();
                    if (t &&
                        (t == &Character->transform() || t->is_child_of(Character->transform())))
                        continue;
                    eng::Vec3 n{hit.normal.x, 0, hit.normal.z};
                    // A floor or ceiling has no horizontal normal to push along, so it does not
                    // block.
                    if (glm::length(n) < 1e-4f) continue;
                    n = glm::normalize(n);
                    const float into = glm::dot(step, n);
                    // Moving along a face or away from it is always allowed; otherwise a soldier
                    // touching a wall could not leave it.
                    if (into >= 0) continue;
                    // The room is the distance to the face, across it, less the radius.
                    const float room = std::max(0.0f, hit.distance * -glm::dot(ray, n) - kRadius);
                    // How far the step would go beyond the free room: 0.1 straight at a wall with
                    // 0.04 of room gives 0.06.
                    const float excess = -into - room;
                    if (excess > worst_excess) {
                        worst_excess = excess;
                        worst_n = n;
                        worst_into = into;
                        worst_room = room;
                    }
                }
        }
        if (worst_excess <= 0) return step;
        // Takes back the excess along the normal. In the same example into + room is -0.1 + 0.04 =
        // -0.06, so the step is pushed 0.06 out of the wall and 0.04 of it remains.
        step -= worst_n * (worst_into + worst_room);
    }
    return step;
}

// The step is already in world space, and ClearStep has to see it before the body moves.
void TPS_Controls::MoveBy(eng::Vec3 step) {
    if (Character) Character->transform().translate(ClearStep(step), eng::Space::World);
}

void TPS_Controls::WalkForward(float x, float y) {
    if (!Character) return;
    PlayerState = PlayerStates::Walking;
    // The stick is turned into the soldier's own axes and its deflection sets the speed: y at 0.5
    // with MoveSpeed 3.5 gives 1.75 units a second.
    MoveDir = Character->transform().transform_direction(eng::Vec3{x, 0, y}) * MoveSpeed;
    MoveBy(MoveDir * eng::Time::delta());
    SetFloat(Value_InputMagnitude, 0.6f);
    CameraEffectValue_Z = 0.555f;
    SetFloat(Value_AimInput_H, 0);
    SetFloat(Value_Input_H, x);
    SetFloat(Value_Input_V, y);
}

void TPS_Controls::WalkBackward(float x, float y) {
    if (!Character) return;
    PlayerState = PlayerStates::Walking;
    // The direction is negated here and again by the -0.5 below, so the soldier does go backwards,
    // at half speed: y = -1 with MoveSpeed 3.5 gives 1.75 units a second.
    MoveDir = Character->transform().transform_direction(eng::Vec3{-x, 0, -y}) * MoveSpeed;
    MoveBy(MoveDir * -0.5f * eng::Time::delta());
    SetFloat(Value_InputMagnitude, 0.6f);
    // Draws the camera back from its usual 0.555 while the soldier backs away.
    CameraEffectValue_Z = 0;
    SetFloat(Value_AimInput_H, 0);
    SetFloat(Value_Input_H, x);
    SetFloat(Value_Input_V, y);
}

// Uses the same MoveSpeed as walking; running is faster only because y is larger here. The
// animator tells the two apart by the magnitude, 0.8 against 0.6.
void TPS_Controls::RunForward(float x, float y) {
    if (!Character) return;
    PlayerState = PlayerStates::Running;
    MoveDir = Character->transform().transform_direction(eng::Vec3{x, 0, y}) * MoveSpeed;
    MoveBy(MoveDir * eng::Time::delta());
    SetFloat(Value_InputMagnitude, 0.8f);
    CameraEffectValue_Z = 0.555f;
    SetFloat(Value_AimInput_H, 0);
    SetFloat(Value_Input_H, x);
    SetFloat(Value_Input_V, y);
}

// ---- contacts ----

void TPS_Controls::on_trigger_enter(eng::Collider& other) {
    ContactEnter(other.game_object());
}
void TPS_Controls::on_trigger_stay(eng::Collider& other) {
    ContactStay(other.game_object());
}
void TPS_Controls::on_trigger_exit(eng::Collider& other) {
    ContactExit(other.game_object());
}

// Starts a vault only if the soldier is being pushed firmly, beyond 0.25 either way, at the moment
// of contact. The sign of y picks the front or back animation and the direction of travel, and the
// animator flag keeps the same vault from starting twice.
void TPS_Controls::ContactEnter(eng::GameObject& other) {
    if (!other.compare_tag("Vault_Front")) return;
    const float y = MoveDirInput.y;
    bool started = false;
    if (y > 0.25f && !GetBool(IsVault)) {
        eng::Log::dev("This is Jump Front Obstlce");
        SetBool(IsVault, true);
        if (CharCollider && SpineBone)
            CharCollider->transform().set_parent(&SpineBone->transform());
        Is_ValutMoveUp = true;
        MoveDirValue = 0.5f;
        started = true;
    }
    if (y < -0.25f && !GetBool(IsVault_Back)) {
        eng::Log::dev("This is Jump Back Obstlce");
        SetBool(IsVault_Back, true);
        Is_ValutMoveUp = true;
        if (CharCollider && SpineBone)
            CharCollider->transform().set_parent(&SpineBone->transform());
        MoveDirValue = -0.5f;
        started = true;
    }
    if (started) {
        invoke("ValutMoveUp", 0, [this] { Is_ValutMoveUp = true; });
        // Ends the vault after a fixed 1.1 s. Until then update ignores movement input, because
        // the vault flags are still set.
        invoke("EndVault", 1.1f, [this] { EndVault(); });
    }
}

// Gives the collider back to the character at a zero offset, the place build_soldier gave it, and
// clears both flags, which lets input through again.
void TPS_Controls::EndVault() {
    Is_ValutMoveUp = false;
    if (CharCollider && Character) {
        CharCollider->transform().set_parent(&Character->transform(), false);
        CharCollider->transform().set_local_position(eng::vec3::zero);
        CharCollider->transform().set_local_rotation(eng::kIdentity);
    }
    SetBool(IsVault, false);
    SetBool(IsVault_Back, false);
}

void TPS_Controls::ContactStay(eng::GameObject& other) {
    // A vault that crosses a point must not be caught by it.
    if (PlayerState == PlayerStates::Jumping) return;
    // Stopped means the player has let go; the keys' glide would carry him off a small point.
    const bool noInput = held_.x == 0 && held_.y == 0;
    // The soldier steps onto the point but stays on the ground: a trigger's centre sits above it.
    auto step_onto = [this](const eng::GameObject& point) {
        if (!Character) return;
        eng::Vec3 at = point.transform().position();
        at.y = Character->transform().position().y;
        Character->transform().set_position(at);
    };
    if (other.compare_tag("CrouchPoint") && Is_AbleToCrouch && noInput) {
        // Cleared at once because this contact is reported repeatedly; ContactExit sets it again,
        // so one visit crouches once.
        Is_AbleToCrouch = false;
        step_onto(other);
        settled_ = true;
        CrouchCall_In();
    } else if (other.compare_tag("VulcanGun_Point") && Is_AbleToVulcanGun && noInput) {
        Is_AbleToVulcanGun = false;
        step_onto(other);
        settled_ = true;
        // Must be set before the call, which finds the gun through this point.
        TempVulcanGun = &other;
        VulcanGunCall_In();
    }
}

void TPS_Controls::ContactExit(eng::GameObject& other) {
    // Acts only if this visit led to a crouch, then allows the next one.
    if (other.compare_tag("CrouchPoint") && !Is_AbleToCrouch) {
        Is_AbleToCrouch = true;
        CrouchCall_Out();
    }
}

// ---- crouch, mounted gun ----

void TPS_Controls::CrouchCall_In() {
    PlayerState = PlayerStates::Crouch;
    // Holds the soldier down for one second, so that a push right after arriving does not stand
    // him up again.
    Is_CanMoveFromCrouch = false;
    invoke("CrouchRelease", 1.0f, [this] { Is_CanMoveFromCrouch = true; });
    CameraEffectValue_Y = 1.65f;
    CameraEffectValue_Z = 0;
    SetBool(Is_Crouch, true);
    // The crouched aim angle. Firing sets it to 0, and PlayerFireCall_Out brings it back to 45.
    SetFloat(Value_AimInput_H, 45);
    TweenFOV(30, 0.5f, true);
}

// Undoes the camera height, animator flag, aim angle and field of view of the crouch. The caller
// decides the next PlayerState, and the walk calls set the camera's forward offset.
void TPS_Controls::CrouchCall_Out() {
    Is_CanMoveFromCrouch = false;
    CameraEffectValue_Y = 1.91f;
    SetBool(Is_Crouch, false);
    SetFloat(Value_AimInput_H, 0);
    TweenFOV(45, 0.5f, true);
}

void TPS_Controls::SetMeshesVisible(bool visible) {
    for (auto& m : PlayerMesh) {
        if (!m) continue;
        // Switches off the renderers rather than the objects, so the body's other components stay
        // active.
        for (auto* r : m->get_components_in_children<eng::MeshRenderer>(true))
            r->set_enabled(visible);
    }
}

// Hands the view over to the mounted gun: the player's camera, gun in hand and body disappear
// while it is manned. Leaving is barred for one second, as with the crouch. VulcanGunCall_Out must
// undo each of these steps.
void TPS_Controls::VulcanGunCall_In() {
    Is_CanMoveFromValcunGun = false;
    invoke("VulcanRelease", 1.0f, [this] { Is_CanMoveFromValcunGun = true; });
    if (auto* c = Cam()) c->set_enabled(false);
    if (auto* gun = mounted_gun_of(TempVulcanGun)) gun->ActivateVulcan();
    if (eng::GameObject* g = GunInHand()) g->set_active(false);
    SetMeshesVisible(false);
}

void TPS_Controls::VulcanGunCall_Out() {
    if (auto* c = Cam()) c->set_enabled(true);
    if (auto* gun = mounted_gun_of(TempVulcanGun)) gun->DeactivateVulcan();
    if (eng::GameObject* g = GunInHand()) g->set_active(true);
    SetMeshesVisible(true);
}

// ---- automatic run ----

void TPS_Controls::GotoNextWave() {
    // A second call during a run is ignored, so the run is not started again halfway.
    if (mb_CanAutoMove) return;
    if (Character && _tCurrentPos) {
        eng::Vec3 d = _tCurrentPos->transform().position() - Character->transform().position();
        // The height difference is dropped so the soldier turns level. If he already stands on the
        // target there is no direction to face, and he keeps his rotation.
        d.y = 0;
        if (glm::length(d) > 1e-4f) Character->transform().set_rotation(eng::look_rotation(d));
    }
    mb_CanAutoMove = true;
    if (auto* hud = PlayAreaManager::myScript.get()) set_active(hud->mg_BtnGetup, false);
    if (CharacterAnim) CharacterAnim->set_trigger("RunTrigger");
    if (m_Agent && _tCurrentPos) {
        const eng::Vec3 goal = _tCurrentPos->transform().position();
        // A target off the navigation mesh would leave the run (and the hidden controls)
        // waiting forever: put the soldier there and let the next frame arrive.
        if (!m_Agent->set_destination(goal)) {
            eng::Log::warning("---- Run target not reachable, placing the player there");
            m_Agent->reset_path();
            if (Character) Character->transform().set_position(goal);
        }
    }
}

// One frame of the run: leaves the scope if there is a sniper manager, then draws the camera
// holder towards the point behind the soldier. FreeCameraLook stands aside meanwhile, so the two
// do not fight over the rig.
void TPS_Controls::AutoRunStep() {
    if (auto* sniper = SniperManager::myScript.get()) {
        sniper->SniperDeactivate();
        SniperCall_Out();
        if (PlayAreaManager::myScript) PlayAreaManager::myScript->Is_AtSniperMode = false;
    }
    PlayerState = PlayerStates::Running;
    const float dt = eng::Time::delta();
    if (CameraHolder && _tRunPos) {
        eng::Transform& h = CameraHolder->transform();
        // The position moves at no more than 5 units a second, while the rotation turns almost at
        // once: 50 * dt reaches 1, the full turn, at a step of 0.02 s and covers half the way at
        // 0.01 s.
        h.set_position(
            eng::move_towards(h.position(), _tRunPos->transform().position(), 5.0f * dt));
        const eng::Vec3 a = h.euler_angles();
        const eng::Vec3 b = _tRunPos->transform().euler_angles();
        h.set_euler_angles(glm::mix(a, b, std::min(1.0f, 50.0f * dt)));
    }
    SetFloat(Value_Input_V, 1);
}

// Ends the run: brings back the HUD and the get-up button, puts the camera holder at the shooting
// point in one jump, and faces the soldier the way the target point faces.
void TPS_Controls::Arrive() {
    eng::Log::dev("---- Reached Point");
    auto* hud = PlayAreaManager::myScript.get();
    if (hud) hud->Call_PlayArea(true);
    mb_CanAutoMove = false;
    if (hud) set_active(hud->mg_BtnGetup, true);
    if (CharacterAnim) CharacterAnim->set_trigger("Idle");
    if (CameraHolder && _tShootPos)
        CameraHolder->transform().set_position(_tShootPos->transform().position());
    SetFloat(Value_Input_V, 0);
    FreeCameraLook* rig =
        PlayerCamera ? PlayerCamera->get_component_in_parent<FreeCameraLook>() : nullptr;
    // A value left on the second pad from before the run would turn the view on the next frame.
    if (rig && rig->Swipe_JoyStick2)
        if (auto* pad = rig->Swipe_JoyStick2->get_component<eng::TouchPad>())
            pad->set_value({0, 0});
    if (Character && _tCurrentPos) {
        Character->transform().set_rotation(_tCurrentPos->transform().rotation());
        // The rig sets the player's yaw every frame; start it from the new facing so the turn
        // given on arrival is kept.
        if (rig) rig->lookAngle = _tCurrentPos->transform().euler_angles().y;
    }
}

// ---- actions ----

void TPS_Controls::PlayerFireCall_In() {
    SetBool(Is_Shoot, true);
    if (WeaponManger::myScript) SetFloat(Value_WeaponNumber, WeaponManger::myScript->WeaponType);
    // Stops the running field-of-view and aim-angle tweens on this object. It must come before
    // TweenFOV below, which would otherwise be stopped too.
    eng::tween::stop(game_object());
    if (PlayerState == PlayerStates::Crouch || PlayerState == PlayerStates::CrouchFiring) {
        PlayerState = PlayerStates::CrouchFiring;
    } else {
        PlayerState = PlayerStates::Firing;
        const bool zoomed = PlayAreaManager::myScript && PlayAreaManager::myScript->_zoomStatus;
        // Firing narrows the view by 5 degrees, from 45 to 40 or, zoomed, from 25 to 20;
        // PlayerFireCall_Out undoes it.
        TweenFOV(zoomed ? 20.0f : 40.0f, 0.5f, true);
    }
    SetFloat(Value_AimInput_H, 0);
}

void TPS_Controls::PlayerFireCall_Out() {
    SetBool(Is_Shoot, false);
    if (PlayerState == PlayerStates::Firing) {
        const bool zoomed = PlayAreaManager::myScript && PlayAreaManager::myScript->_zoomStatus;
        eng::Log::dev(zoomed ? "---- Fire Out in Zoom" : "---- Fire Out in ZoomOut");
        TweenFOV(zoomed ? 25.0f : 45.0f, 0.5f, true);
        PlayerState = PlayerStates::Idle;
    } else if (PlayerState == PlayerStates::CrouchFiring) {
        PlayerState = PlayerStates::Crouch;
        // Firing while crouched left the angle at 0. After a wait of 0.25 s it springs back to the
        // crouched 45; if firing resumes first, PlayerFireCall_In stops the tween.
        if (GetFloat(Value_AimInput_H) == 0) {
            SetFloat(Value_AimInput_H, 0.01f);
            eng::tween::Options o;
            o.time = 0.5f;
            o.delay = 0.25f;
            o.ease = eng::tween::Ease::Spring;
            eng::tween::value_to(
                game_object(), 0.01f, 45.0f, [this](float v) { AimAngleSet(v); }, o);
        }
        TweenFOV(30, 0.5f, true);
    }
}

// Value is 1 for a standing reload and 2 for a crouched one. It is remembered so that
// ReloadCall_Out, one second later, knows which state to return to.
void TPS_Controls::ReloadCall_In(int Value) {
    eng::Log::dev("Reload Here ");
    if (Character) services::PlayEffect("reload", Character->transform().position(), 0.8f);
    RaloadFrom = Value;
    SetBool(Is_Reload, true);
    // Firing pauses during the reload; ReloadCall_Out resumes it if the button is still held.
    if (PlayAreaManager::myScript) PlayAreaManager::myScript->Is_OnFireButton = false;
    SetBool(Is_Shoot, false);
    TweenFOV(45, 0.5f, true);
    if (Value == 2) {
        PlayerState = PlayerStates::CrouchReloading;
        eng::Log::dev("Am Here For-------CROUCH RELOADING");
    } else if (Value == 1) {
        PlayerState = PlayerStates::Reloading;
        eng::Log::dev("Am Here For-------RELOADING");
    }
    invoke("ReloadCall_Out", 1.0f, [this] { ReloadCall_Out(); });
}

// A standing reload ends in Walking, which update turns into Idle when there is no input. The
// magazine is filled only now, at the end of the reload.
void TPS_Controls::ReloadCall_Out() {
    if (RaloadFrom == 1)
        PlayerState = PlayerStates::Walking;
    else if (RaloadFrom == 2)
        PlayerState = PlayerStates::Crouch;
    SetBool(Is_Reload, false);
    if (eng::GameObject* g = GunInHand())
        if (auto* gun = g->get_component<WeaponManger>()) gun->MagazineFill();
    if (auto* hud = PlayAreaManager::myScript.get())
        if (hud->Is_FireBtnPressd) hud->Is_OnFireButton = true;
}

void TPS_Controls::GrenadeCall_In(int Value) {
    // Must be asked before PlayerState is overwritten below, since it decides whether the soldier
    // ends the throw crouched or standing. Value 1 throws a grenade and 2 a fire bottle.
    if (is_crouched(PlayerState)) {
        SetFloat(Value_AimInput_H, 0);
        invoke("GrenadeEnd", 1.0f, [this] { GrenadeEndCrouched(); });
    } else {
        invoke("GrenadeEnd", 1.25f, [this] { GrenadeEndStanding(); });
    }
    SetBool(Is_Grenade, true);
    PlayerState = PlayerStates::GrenadeThorwing;
    if (Value == 2) {
        if (FireBottleThrower::myScript) FireBottleThrower::myScript->FireBottleActivate();
    } else if (Value == 1) {
        if (GrenadeThrower::myScript) GrenadeThrower::myScript->GrenadeActivate();
    }
}

void TPS_Controls::GrenadeEndStanding() {
    SetBool(Is_Grenade, false);
    SetFloat(Value_AimInput_H, 0);
    // Only a passing state: the next update replaces it according to the input.
    PlayerState = PlayerStates::Running;
}

void TPS_Controls::GrenadeEndCrouched() {
    SetBool(Is_Grenade, false);
    // The crouched aim angle again, cleared when the throw began.
    SetFloat(Value_AimInput_H, 45);
    PlayerState = PlayerStates::Crouch;
}

// Narrows the view to 5 degrees at once, without a tween, and slows the look pad to match, since
// the same drag would sweep far across so narrow a view. Moving and throwing controls are hidden
// while scoped.
void TPS_Controls::SniperCall_In() {
    PlayerCamFOV(5);
    set_pad_sensitivity(SwipeJoyStick, 0.5f);
    if (auto* hud = PlayAreaManager::myScript.get()) {
        set_active(hud->SniperScope, true);
        set_active(hud->JoyStick_Fire, true);
        set_active(hud->JoyStick_Movement, false);
        set_active(hud->Btn_Grenade, false);
        set_active(hud->Btn_FireBottle, false);
    }
}

void TPS_Controls::SniperCall_Out() {
    PlayerCamFOV(60);
    set_pad_sensitivity(SwipeJoyStick, 2.0f);
    if (auto* hud = PlayAreaManager::myScript.get()) {
        set_active(hud->SniperScope, false);
        set_active(hud->JoyStick_Fire, false);
        // Scoping in hid the movement stick; left hidden, a phone player could never walk again.
        set_active(hud->JoyStick_Movement, true);
        set_active(hud->Btn_Grenade, true);
        set_active(hud->Btn_FireBottle, true);
    }
}

void TPS_Controls::ZoomInCam() {
    // 25 is also the value PlayerFireCall_Out returns to when zoomed; keep the two equal.
    TweenFOV(25, 0.25f, false);
}
void TPS_Controls::ZoomOutCam() {
    TweenFOV(45, 0.25f, false);
}

void TPS_Controls::HitCall_IN(int HitValue) {
    if (HitValue == 2)
        SetBool(Is_Hit2, true);
    else if (HitValue == 1)
        SetBool(Is_Hit1, true);
    // Clears both flags whichever one was set, so the ending need not know the kind of hit.
    invoke("HitEnd", 0.5f, [this] {
        SetBool(Is_Hit1, false);
        SetBool(Is_Hit2, false);
    });
}

void TPS_Controls::DeadCall_In() {
    PlayerState = PlayerStates::Dead;
    SetBool(Is_Dead, true);
}

void TPS_Controls::AimAngleSet(float Value) {
    SetFloat(Value_AimInput_H, Value);
}

void TPS_Controls::PlayerCamFOV(float Value) {
    // Keeps the value before scaling, which TweenFOV needs as its starting point.
    FovAsked = Value;
    if (auto* c = Cam()) c->field_of_view = ViewSettings::Scaled(Value);
}

void TPS_Controls::TweenFOV(float to, float time, bool spring, float delay) {
    const eng::Camera* c = Cam();
    // From the view as the game last asked for it: the camera holds it scaled by the setting.
    const float from = !c ? to : FovAsked > 0 ? FovAsked : c->field_of_view;
    eng::tween::Options o;
    o.time = time;
    o.delay = delay;
    o.ease = spring ? eng::tween::Ease::Spring : eng::tween::Ease::Linear;
    eng::tween::value_to(
        game_object(), from, to, [this](float v) { PlayerCamFOV(v); }, o);
}

}  // namespace game
