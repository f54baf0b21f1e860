/*
 * Declares the component that drives a soldier's fight, with its tuning values, its links to
 * sibling components and its timed routines. EnemyStatus holds the state fields and reaches in
 * here from outside: a fatal hit stops all routines and cancels the shoot invoke, while a flinch
 * that ends during a reload or throw stops just the one routine behind that step.
 */
#pragma once
#include <string>

#include "engine/core/object.h"
#include "game/enemies/EnemyState.h"

namespace eng {
class Animator;
}

namespace game {

// Forward declarations are enough because the class holds these types only through eng::Ref;
// EnemyStatus.h declares this class the same way, so neither header includes the other.
class EnemyStatus;
class EnemyPatrol;
class Enemy_GranedeManager;

// The combat state machine of an enemy soldier: notices each change of its state once per
// frame, runs the new state's entry actions, looks for the player, shoots, reloads, runs into
// cover and throws.
class EnemyShooting : public eng::Component {
public:
    static inline eng::Registered<EnemyShooting> myScript;

    eng::Prefab Fire_Particle;
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::GameObject> LookAt_Obj;
    eng::Ref<eng::GameObject> Bullet_Pos;
    eng::Ref<EnemyStatus> EnemyStatus_Script;
    eng::Ref<EnemyPatrol> EnemyPatrol_Script;
    eng::Ref<Enemy_GranedeManager> EnemyG_Script;
    float Sight_Distance = 30.0f;
    float Height_Damp = 1.5f;
    float ReloadTime = 2.0f;
    float CrouchTime = 0;
    float AlertTime = 1.0f;
    float ShootInitialDelay = 0.5f;
    float Time_Btwn_Shots_Minval = 0.8f, Time_Btwn_Shots_Maxval = 1.5f;
    float Throw_Delay = 3.0f;
    float Enemy_FOV_Angle = 0;
    float Enemy_DetectAngle = 60.0f;
    float Enemy_Player_Dist = 0;
    float Normval = 0, Minvel = 0, Maxvel = 1.0f;
    int Layer_mask = 0;
    int BeforeHurtstate = 0;
    int Counter = 2;
    eng::Vec3 TargetDir{0, 0, 0};
    eng::Ref<eng::Animator> EnemyAnimator;
    bool Is_Throw = true;
    int HurtValue = 5;
    eng::Ref<eng::GameObject> _obj;
    float Player_Offset = 0.3f;
    float Min_ThrowDist = 0, Max_ThrowDist = 0;
    float Dist_bw_Player = 0;
    bool onceflag = true;
    float DamageHighRange = 5.0f;

    void awake() override;
    void update() override;

    void Investigate();
    void ShootPlayer();
    void CheckCrouchpoints();
    void CheckCrouchpoints_for_G_Run();
    eng::Routine AlertWaitTime();
    eng::Routine ChngetoG_Thow();
    // EnemyStatus stops this routine by its name as a string when a flinch interrupted G_Throw, so
    // a rename must be made there too.
    eng::Routine DelayForG_StndFire();
    // Also stopped by name from EnemyStatus, for StandReload, CrouchReload and StandReloadforFR
    // alike.
    eng::Routine EnemyReloadGun();
    void Disable_ShootEffect();
    void CancelShootInvoke();
    void NormalizeSpeed();

private:
    EnemyState State() const;
    void SetState(EnemyState s);
    void OnStateEntered(EnemyState s);
    void StartShootCadence();
    void StartThrowCheck();
    void HoldPosition();
    void CancelPatrolRepetition();
    void FacePlayer();
    void RunToCover(bool first_point);
};

}  // namespace game
