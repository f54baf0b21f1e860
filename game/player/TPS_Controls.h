#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/player/ControlsType.h"
#include "game/player/PlayerStates.h"

namespace eng {
// Names alone are enough here because the header uses these types only through Ref and pointers; a
// source file that calls into them needs their full headers.
class Animator;
class Camera;
class NavAgent;
}  // namespace eng

namespace game {

// The player controller: stick or keys into walking, running and backing off; vaults, cover,
// mounted guns, the automatic run between waves, and the actions the HUD asks for.
class TPS_Controls : public eng::Component {
public:
    static inline eng::Registered<TPS_Controls> myScript;

    ControlsType Controls = ControlsType::PC;
    PlayerStates PlayerState = PlayerStates::Idle;
    eng::Ref<eng::NavAgent> m_Agent;
    eng::Ref<eng::GameObject> Character;
    eng::Ref<eng::GameObject> CharCollider;
    eng::Ref<eng::GameObject> SpineBone;
    eng::Ref<eng::GameObject> CameraPivot;
    eng::Ref<eng::GameObject> PlayerCamera;
    eng::Ref<eng::GameObject> CameraHolder;
    eng::Ref<eng::Animator> CharacterAnim;
    eng::Ref<eng::GameObject> Move_JoyStick;
    eng::Ref<eng::GameObject> Fire_JoyStick;
    eng::Ref<eng::GameObject> SwipeJoyStick;
    eng::Vec3 MoveDir{0, 0, 0};
    eng::Vec3 MoveDirInput{0, 0, 0};
    float MoveSpeed = 3.5f;
    std::string Value_InputMagnitude = "InputMagnitude";
    std::string Value_Input_H = "Input_H";
    std::string Value_Input_V = "Input_V";
    std::string Value_AimInput_H = "AimInput_H";
    std::string Value_AimInput_V = "AimInput_V";
    std::string Value_WeaponNumber = "WeaponNumber";
    std::string IsVault = "IsVault";
    std::string IsVault_Back = "IsVault_Back";
    std::string Is_Crouch = "Is_Crouch";
    std::string Is_Grenade = "Is_Grenade";
    std::string Is_Shoot = "Is_Shoot";
    std::string Is_Reload = "Is_Reload";
    std::string Is_Hit1 = "Is_Hit1";
    std::string Is_Hit2 = "Is_Hit2";
    std::string Is_Dead = "Is_Dead";
    float CameraEffectValue_Y = 0;
    float CameraEffectValue_Z = 0;
    std::vector<eng::Ref<eng::GameObject>> PlayerMesh;
    int SelectedWeaponType = 1;
    int SelectedGunType = 1;
    std::vector<eng::Ref<eng::GameObject>> Guns;
    bool mb_CanAutoMove = false;
    bool Is_AbleToCrouch = true;
    bool Is_AbleToVulcanGun = true;
    bool Is_ValutMoveUp = false;
    float MoveDirValue = 0;
    bool Is_CanMoveFromCrouch = false;
    int RaloadFrom = 1;
    bool Is_CanMoveFromValcunGun = false;
    eng::Ref<eng::GameObject> TempVulcanGun;
    eng::Ref<eng::GameObject> _tCurrentPos;
    eng::Ref<eng::GameObject> _tRunPos;
    eng::Ref<eng::GameObject> _tShootPos;
    // A desktop choice, off by default: sideways keys alone (PC controls) step the soldier at
    // walking speed (otherwise sideways input alone does not move him). Read from the store at
    // start.
    bool StepSideways = false;
    // The field of view last asked for, before the player's field-of-view setting scales it.
    float FovAsked = 0;
    static bool StoredStepSideways();
    static void SetStepSideways(bool on);  // stores it and applies it to the running level

    // With override, the compiler rejects a signature that no longer matches the base class,
    // instead of leaving a method the engine would never call.
    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider& other) override;
    void on_trigger_stay(eng::Collider& other) override;
    void on_trigger_exit(eng::Collider& other) override;

    // Contact hooks, also reached from the body collider's relay.
    void ContactEnter(eng::GameObject& other);
    void ContactStay(eng::GameObject& other);
    void ContactExit(eng::GameObject& other);

    void GotoNextWave();
    void CrouchCall_In();
    void CrouchCall_Out();
    void VulcanGunCall_In();
    void VulcanGunCall_Out();
    void PlayerFireCall_In();
    void PlayerFireCall_Out();
    void ReloadCall_In(int Value);
    void ReloadCall_Out();
    void GrenadeCall_In(int Value);
    void SniperCall_In();
    void SniperCall_Out();
    void ZoomInCam();
    void ZoomOutCam();
    void HitCall_IN(int HitValue);
    void DeadCall_In();
    void AimAngleSet(float Value);
    void PlayerCamFOV(float Value);

    // The gun in hand (entry SelectedGunType - 1 of Guns), or null.
    eng::GameObject* GunInHand() const;

private:
    void Footsteps(float dt);
    float step_timer_ = 0;
    // What the player holds this frame (keys or stick), without the keys' smoothing: letting go
    // is stopping, even while the smoothed value still glides the soldier on.
    eng::Vec2 held_{0, 0};
    // Set when a cover point or a gun has taken the soldier: the glide is dropped so he stays
    // where he was put, until the player moves again.
    bool settled_ = false;

    void WalkForward(float x, float y);
    // `step` with whatever would take the body into a wall, a vehicle or a crate taken out: it
    // slides along what it meets instead.
    eng::Vec3 ClearStep(eng::Vec3 step) const;
    void MoveBy(eng::Vec3 step);
    void WalkBackward(float x, float y);
    void RunForward(float x, float y);
    void AutoRunStep();

    void Arrive();
    void EndVault();
    void GrenadeEndStanding();
    void GrenadeEndCrouched();
    // Leaving out delay asks for no wait, whereas spring has no default and must be chosen at each
    // call.
    void TweenFOV(float to, float time, bool spring, float delay = 0);
    void SetFloat(const std::string& name, float v);
    void SetBool(const std::string& name, bool v);
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    eng::Camera* Cam() const;
    void SetMeshesVisible(bool visible);
};

}  // namespace game
