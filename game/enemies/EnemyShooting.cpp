/*
 * Runs a soldier's combat as a state machine whose state is kept in EnemyStatus, where other
 * soldiers' alert routines can change it as well. Each update compares the current state with the
 * previous one, runs the entry action on a change, then hands the state to the animator and looks
 * for the player or turns towards them. Entry actions start the timed calls and routines for
 * shooting, running to cover, alerting and throwing. Those move the soldier on by writing a new
 * state, which a later update notices, so a state's effects are started in one place.
 */
#include "game/enemies/EnemyShooting.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyStatus.h"
#include "game/enemies/Enemy_GranedeManager.h"
#include "game/hud/CombatFeedback.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/player/TPS_Controls.h"
#include "game/services/Services.h"
#include "game/weapons/WeaponManger.h"

namespace game {

namespace {

// These strings are the keys by which timed calls are started and cancelled, so both sides must
// use the same constant.
constexpr const char* kShootCall = "ShootPlayer";
constexpr const char* kCoverCall = "CheckCrouchpoints";
constexpr const char* kFirstCoverCall = "CheckCrouchpoints_for_G_Run";
constexpr const char* kFlashOff = "Disable_ShootEffect";
constexpr float kCoverPeriod = 0.01f;
constexpr float kShotRange = 100.0f;
// Added to HurtValue when the player is nearer than DamageHighRange.
constexpr float kCloseRangeBonus = 25.0f;
constexpr float kThrowRetryBeyond = 10.0f;
constexpr float kThrowTime = 2.0f;
constexpr float kTracerTime = 0.1f;
// Every refill uses this number, while the level's "bullets" value sets only the first load: a
// soldier given 25 fires 25 shots, then 10 per reload.
constexpr int kFullMagazine = 10;

// ShootPlayer tests this on each call, so a cadence still running in some other state fires
// nothing.
bool IsFiringState(EnemyState s) {
    return s == EnemyState::StandandFire || s == EnemyState::CrouchFire ||
           s == EnemyState::StandFireforFR || s == EnemyState::G_StndFire;
}

// Covers the firing states plus Crouch and G_Throw, in which the soldier keeps turning to the
// player without shooting.
bool FacesPlayer(EnemyState s) {
    return s == EnemyState::StandandFire || s == EnemyState::Crouch ||
           s == EnemyState::CrouchFire || s == EnemyState::StandFireforFR ||
           s == EnemyState::G_StndFire || s == EnemyState::G_Throw;
}

// The struck collider's object, or the body it belongs to, carries the tag.
bool StruckPlayer(const eng::RaycastHit& hit) {
    if (hit.game_object && hit.game_object->tag == "Player") return true;
    return hit.rigidbody && hit.rigidbody->game_object().tag == "Player";
}

// The nearest hit along the ray that is not one of the soldier's own colliders: its eye and its
// shot's origin sit inside or beside its own hit boxes, which must not stand in its way.
bool FirstHitPastOwnBody(const eng::Transform& self, const eng::Vec3& from, const eng::Vec3& dir,
                         float length, eng::LayerMask mask, eng::RaycastHit& out) {
    // Returns at the first hit that is not the soldier's own, so "nearest" depends on raycast_all
    // handing over its hits in order of distance.
    for (const eng::RaycastHit& h : eng::Physics::raycast_all(from, dir, length, mask)) {
        if (h.game_object && h.game_object->transform().is_child_of(self)) continue;
        out = h;
        return true;
    }
    return false;
}

// Without a player manager this reads as 0, the same as a dead player, so soldiers neither shoot
// nor throw.
float PlayerHealth() {
    auto pm = PlayerManager::myScript.ref();
    return pm ? pm->PlayerHealth : 0.0f;
}

}  // namespace

void EnemyShooting::awake() {
    myScript = this;
    player = eng::find_with_tag("Player");
    EnemyAnimator = get_component_in_children<eng::Animator>(true);
    EnemyStatus_Script = get_component<EnemyStatus>();
    EnemyPatrol_Script = get_component<EnemyPatrol>();
    EnemyG_Script = get_component<Enemy_GranedeManager>();
    // The sight ray in Investigate uses this mask; shots are cast against the default raycast
    // layers instead.
    Layer_mask = int(eng::Layers::mask({"Guns", "Enemy", "Barrier"}));
    // With both states equal, the first update sees no change, so the entry action of the starting
    // state does not run.
    if (EnemyStatus_Script)
        EnemyStatus_Script->PreviousEnemyState = EnemyStatus_Script->CurrentEnemyState;
    if (Min_ThrowDist == 0) Min_ThrowDist = 10.0f;
    if (Max_ThrowDist == 0) Max_ThrowDist = 30.0f;
}

// A soldier without a status counts as IdleWalk, which is not a firing state.
EnemyState EnemyShooting::State() const {
    return EnemyStatus_Script ? EnemyStatus_Script->CurrentEnemyState : EnemyState::IdleWalk;
}

// Only stores the state. Its entry action runs when update next finds it different from the
// previous one.
void EnemyShooting::SetState(EnemyState s) {
    if (EnemyStatus_Script) EnemyStatus_Script->CurrentEnemyState = s;
}

void EnemyShooting::update() {
    auto status = EnemyStatus_Script;
    if (!status) return;
    // A level may place its soldiers before the player.
    if (!player) player = eng::find_with_tag("Player");

    // Repeats the throw check while the soldier stands in G_StndFire. ChngetoG_Thow raises
    // onceflag when its delay is over and this lowers it again, so one check has to finish before
    // this starts the next. With the player 35 away and a limit of 30, the check ends without a
    // throw and another one begins. The distance used here is the one measured last frame.
    if (status->CurrentEnemyState == EnemyState::G_StndFire && Dist_bw_Player > kThrowRetryBeyond &&
        onceflag) {
        StartThrowCheck();
        onceflag = false;
    }

    if (player)
        Dist_bw_Player = eng::distance(player->transform().position(), transform().position());

    if (status->CurrentEnemyState != status->PreviousEnemyState) {
        EnemyState entered = status->CurrentEnemyState;
        status->TempState = status->PreviousEnemyState;
        OnStateEntered(entered);
        // An entry action that changes the state again is noticed next frame.
        status->PreviousEnemyState = entered;
    }

    // Read again after the entry action, which may have changed the state, so the animator gets
    // the latest one.
    EnemyState s = status->CurrentEnemyState;
    // Repeated on every frame of a death state, not just on entry, so calls started later are
    // stopped as well. Stopping the routines is essential: a pending DelayForG_StndFire would
    // otherwise set a dead soldier back to G_StndFire.
    if (IsDeathState(s)) {
        if (EnemyPatrol_Script) {
            EnemyPatrol_Script->cancel_invoke();
            EnemyPatrol_Script->HoldPosition();
        }
        cancel_invoke();
        status->cancel_invoke();
        CancelShootInvoke();
        stop_all_routines();
    }

    // The animator is driven by the enum's numeric value, so reordering EnemyState would change
    // which animation each state plays.
    if (EnemyAnimator) EnemyAnimator->set_integer("AnimCount", int(s));

    if (s == EnemyState::G_StndFire || s == EnemyState::StandandFire) CancelPatrolRepetition();
    if (s == EnemyState::IdleWalk) Investigate();
    if (FacesPlayer(s)) FacePlayer();
}

// Runs once per noticed change of state. States that fall to the default case need no action here.
void EnemyShooting::OnStateEntered(EnemyState s) {
    if (IsDeathState(s)) {
        auto waves = Level_Info::myScript.ref();
        if (!waves) return;
        // The dead soldier leaves the wave before the wave is checked and before the loop below
        // looks for survivors.
        waves->RemoveEnemy(&game_object());
        waves->checkEnemies();
        // One soldier still idle or walking its route is enough to raise the alarm. The loop stops
        // right after that call, so the alarm is raised once per death and the list is not walked
        // any further.
        for (auto& e : waves->Enemies_in_Wave) {
            if (!e) continue;
            auto* other = e->get_component<EnemyStatus>();
            if (other && (other->CurrentEnemyState == EnemyState::Idle ||
                          other->CurrentEnemyState == EnemyState::IdleWalk)) {
                waves->MakingAlertEnemy();
                break;
            }
        }
        return;
    }
    switch (s) {
        case EnemyState::Alert:
            if (EnemyPatrol_Script) EnemyPatrol_Script->StopAgent();
            start_routine("AlertWaitTime", AlertWaitTime());
            break;
        case EnemyState::StandandFire:
        case EnemyState::CrouchFire:
        // Shares the cadence although CrouchHit is not a firing state: shots that come due during
        // it are dropped by ShootPlayer.
        case EnemyState::CrouchHit:
            HoldPosition();
            StartShootCadence();
            CancelPatrolRepetition();
            break;
        case EnemyState::G_Run:
            invoke_repeating(kFirstCoverCall, kCoverPeriod, kCoverPeriod,
                             [this] { CheckCrouchpoints_for_G_Run(); });
            break;
        case EnemyState::G_StndFire:
            StartShootCadence();
            StartThrowCheck();
            HoldPosition();
            break;
        // Unlike the other firing states, this one leaves the agent alone, so the soldier is not
        // pinned to the spot on entry.
        case EnemyState::StandFireforFR:
            StartShootCadence();
            break;
        case EnemyState::FiretoRun:
            CancelShootInvoke();
            break;
        case EnemyState::Run:
            CancelShootInvoke();
            // A repetition left from an earlier Run is dropped first, so there is only one cover
            // check at a time.
            cancel_invoke(kCoverCall);
            invoke_repeating(kCoverCall, kCoverPeriod, kCoverPeriod,
                             [this] { CheckCrouchpoints(); });
            break;
        // Firing pauses for the throw; the return to G_StndFire starts a fresh cadence.
        case EnemyState::G_Throw:
            HoldPosition();
            CancelShootInvoke();
            start_routine("DelayForG_StndFire", DelayForG_StndFire());
            break;
        default:
            break;
    }
}

// The interval is drawn once per cadence, not per shot. With a delay of 0.6 and a drawn interval
// of 1.2, shots come at 0.6, 1.8 and 3.0 seconds; a new interval is drawn when a firing state is
// entered again. Cancelling first keeps two cadences from overlapping.
void EnemyShooting::StartShootCadence() {
    CancelShootInvoke();
    float interval = eng::Random::range(Time_Btwn_Shots_Minval, Time_Btwn_Shots_Maxval);
    invoke_repeating(kShootCall, ShootInitialDelay, interval, [this] { ShootPlayer(); });
}

void EnemyShooting::CancelShootInvoke() {
    cancel_invoke(kShootCall);
}

void EnemyShooting::StartThrowCheck() {
    start_routine("ChngetoG_Thow", ChngetoG_Thow());
}

void EnemyShooting::HoldPosition() {
    if (EnemyPatrol_Script) EnemyPatrol_Script->HoldPosition();
}

void EnemyShooting::CancelPatrolRepetition() {
    if (EnemyPatrol_Script) EnemyPatrol_Script->Cancel_Goto_Invoke();
}

// The target is brought to the soldier's own height so the body turns without tilting. If the
// player is then at practically the same spot there is no direction to face, and the rotation
// stays as it is.
void EnemyShooting::FacePlayer() {
    if (!player) return;
    eng::Vec3 me = transform().position();
    eng::Vec3 target = player->transform().position();
    target.y = me.y;
    if (glm::length(target - me) < 1e-4f) return;
    transform().look_at(target);
}

// Looks for the player with the cheap tests first and the ray last: in front, within sight
// distance, within the detection angle, then unobstructed. A sighting alerts through the wave
// instead of changing this soldier's state directly.
void EnemyShooting::Investigate() {
    if (!player) return;
    eng::Vec3 me = transform().position();
    eng::Vec3 them = player->transform().position();
    eng::Vec3 to = them - me;
    if (glm::length(to) < 1e-6f) return;
    TargetDir = glm::normalize(to);
    eng::Vec3 fwd = transform().forward();
    // Rules out anything beside or behind the soldier, so a detection angle above 90 widens
    // nothing.
    if (!(glm::dot(TargetDir, fwd) > 0)) return;
    Enemy_Player_Dist = eng::distance(me, them);
    if (!(Enemy_Player_Dist <= Sight_Distance)) return;
    Enemy_FOV_Angle = eng::angle_between(TargetDir, fwd);
    // The angle is measured from straight ahead to either side, so 60 gives a cone 120 degrees
    // wide.
    if (!(Enemy_FOV_Angle < Enemy_DetectAngle)) return;
    eng::Vec3 lift{0, Height_Damp, 0};
    eng::RaycastHit hit;
    // The direction was taken between the two origins, so the lifted ray runs parallel to that
    // line: with a lift of 1.5 it ends 1.5 above the player's origin.
    if (!FirstHitPastOwnBody(transform(), me + lift, TargetDir, Enemy_Player_Dist,
                             eng::LayerMask(Layer_mask), hit))
        return;
    if (StruckPlayer(hit))
        if (auto waves = Level_Info::myScript.ref()) waves->MakingAlertEnemy();
}

void EnemyShooting::ShootPlayer() {
    if (!(PlayerHealth() > 0)) return;
    EnemyState s = State();
    if (!IsFiringState(s) || !player) return;

    eng::Vec3 me = transform().position();
    eng::Vec3 aim = player->transform().position() + eng::Vec3{0, 1, 0};
    eng::Vec3 to = aim - me;
    if (glm::length(to) < 1e-6f) return;
    eng::Vec3 d = glm::normalize(to);
    // Only the start is shifted, along the world's X axis, and the direction stays the same, so
    // the shot runs parallel to the aimed line. For a player straight along Z, an offset of 0.4
    // puts it up to 0.4 to the side.
    eng::Vec3 origin = me + eng::Vec3{eng::Random::range(-Player_Offset, Player_Offset), 0, 0};

    eng::RaycastHit hit;
    bool struck =
        FirstHitPastOwnBody(transform(), origin, d, kShotRange, eng::Layers::kDefaultRaycast, hit);
    eng::Vec3 struck_point = hit.point;
    if (struck && StruckPlayer(hit)) {
        auto pc = TPS_Controls::myScript.ref();
        // A crouching player takes no damage, but the shot still makes its sound and flash and
        // uses up a bullet.
        bool crouching = pc && pc->PlayerState == PlayerStates::Crouch;
        auto pm = PlayerManager::myScript.ref();
        if (!crouching && pm) {
            const float before = pm->PlayerHealth;
            // At the defaults a hit from 5 away costs 4 + 25 = 29, and one from exactly 6 costs 4,
            // since the limit itself is not close range.
            if (before > 0)
                pm->PlayerDamage(Dist_bw_Player < DamageHighRange
                                     ? float(HurtValue) + kCloseRangeBonus
                                     : float(HurtValue));
            // The health is compared across the call so that only a real loss is reported, and by
            // the amount actually lost.
            if (pm->PlayerHealth < before)
                CombatFeedback::ReportDamage(transform().position(), before - pm->PlayerHealth);
            // The revive offer itself is opened by the player's health reaching 0.
        }
    }

    if (EnemyAnimator) EnemyAnimator->set_trigger("Fire");  // the body's recoil
    services::PlayBulletSound(me, 0.5f);

    if (Bullet_Pos && Fire_Particle) {
        eng::Transform& muzzle = Bullet_Pos->transform();
        eng::GameObject* flash =
            eng::instantiate(Fire_Particle, muzzle.position(), muzzle.rotation(), &muzzle);
        flash->transform().set_local_position(eng::vec3::zero);
        _obj = flash;
        invoke(kFlashOff, 1.0f, [this] { Disable_ShootEffect(); });
    }

    // A tracer needs an end point, so a shot that hits nothing draws none. It starts at the muzzle
    // although the ray began near the soldier's origin.
    if (struck && Bullet_Pos) {
        auto gun = WeaponManger::myScript.ref();
        if (gun && gun->BulletLine) {
            eng::Transform& muzzle = Bullet_Pos->transform();
            eng::GameObject* tracer =
                eng::instantiate(gun->BulletLine, muzzle.position(), muzzle.rotation(), &muzzle);
            tracer->transform().set_local_position(eng::vec3::zero);
            eng::tween::Options opt;
            opt.time = kTracerTime;
            opt.ease = eng::tween::Ease::Linear;
            eng::tween::move_to(*tracer, struck_point, opt);
        }
    }

    if (!EnemyStatus_Script) return;
    EnemyStatus_Script->No_of_Bullets -= 1;
    // In G_StndFire the magazine is refilled at once and firing goes on; other states go through
    // the reload routine. Starting from 10 bullets, the tenth shot triggers this.
    if (EnemyStatus_Script->No_of_Bullets <= 0) {
        if (s == EnemyState::G_StndFire)
            EnemyStatus_Script->No_of_Bullets = kFullMagazine;
        else
            start_routine("EnemyReloadGun", EnemyReloadGun());
    }
}

void EnemyShooting::Disable_ShootEffect() {
    if (_obj) _obj->set_active(false);
}

// Called over and over while the soldier runs, until it arrives. Without cover points it returns
// early and the state does not change.
void EnemyShooting::RunToCover(bool first_point) {
    if (!EnemyPatrol_Script) return;
    auto& points = EnemyPatrol_Script->CrouchPoints;
    if (points.empty()) return;
    // The upper bound has to be exclusive for the index to be valid: three points give 0 to 2.
    int i = first_point ? 0 : eng::Random::range(0, int(points.size()));
    if (points[size_t(i)])
        EnemyPatrol_Script->SetDestination(points[size_t(i)]->transform().position());
    // Arrival means exactly 0 left, which goes with the stopping distance of 0 set in the prefab.
    // Without an agent the distance reads as large, so the soldier never counts as arrived.
    if (EnemyPatrol_Script->RemainingDistance() != 0.0f) return;
    SetState(first_point ? EnemyState::G_StndFire : EnemyState::CrouchFire);
    EnemyPatrol_Script->StopAgent();
    EnemyPatrol_Script->Cancel_Goto_Invoke();
    // Ends the repetition that made this call; otherwise it would keep setting the state after
    // arrival.
    cancel_invoke(first_point ? kFirstCoverCall : kCoverCall);
}

void EnemyShooting::CheckCrouchpoints() {
    RunToCover(false);
}

void EnemyShooting::CheckCrouchpoints_for_G_Run() {
    RunToCover(true);
}

eng::Routine EnemyShooting::AlertWaitTime() {
    co_await eng::wait_seconds(AlertTime);
    if (auto waves = Level_Info::myScript.ref()) {
        // Works on a copy, so a change to the wave's list cannot disturb the loop. All listed
        // soldiers move on to their own next state, not just the one whose wait ended.
        std::vector<eng::Ref<eng::GameObject>> listed = waves->Enemies_in_Wave;
        for (auto& e : listed)
            if (e)
                if (auto* other = e->get_component<EnemyStatus>())
                    other->CurrentEnemyState = other->NextEnemyState;
    }
    if (EnemyPatrol_Script) EnemyPatrol_Script->ResumeAgent();
}

eng::Routine EnemyShooting::ChngetoG_Thow() {
    co_await eng::wait_seconds(Throw_Delay);
    // Raised whether or not a throw follows, which lets update schedule the next check. The limits
    // below are strict: with 10 and 30, a player at exactly 10 is not thrown at.
    onceflag = true;
    if (PlayerHealth() > 0 && Min_ThrowDist < Dist_bw_Player && Dist_bw_Player < Max_ThrowDist) {
        SetState(EnemyState::G_Throw);
        auto thrower = EnemyG_Script;
        if (thrower && thrower->Is_GrenadeReady && thrower->Is_PetrolBombReady)
            thrower->Enemy_GrenadeActivate();
    }
}

eng::Routine EnemyShooting::DelayForG_StndFire() {
    co_await eng::wait_seconds(kThrowTime);
    SetState(EnemyState::G_StndFire);
    Is_Throw = true;
}

// Switches to the reload state that matches the firing state, waits, then leaves it.
// StandReloadforFR goes on to FiretoRun, while the other two return to firing, and that entry
// starts the cadence cancelled here.
eng::Routine EnemyShooting::EnemyReloadGun() {
    auto patrol = EnemyPatrol_Script;
    if (patrol) patrol->StopAgent();
    switch (State()) {
        case EnemyState::StandandFire:
            SetState(EnemyState::StandReload);
            break;
        case EnemyState::StandFireforFR:
            SetState(EnemyState::StandReloadforFR);
            break;
        case EnemyState::CrouchFire:
            SetState(EnemyState::CrouchReload);
            break;
        default:
            break;
    }
    CancelShootInvoke();
    if (EnemyStatus_Script) EnemyStatus_Script->No_of_Bullets = kFullMagazine;

    co_await eng::wait_seconds(ReloadTime);

    // The state is read afresh because it may have changed during the wait; a soldier no longer
    // reloading keeps its new state.
    switch (State()) {
        case EnemyState::StandReloadforFR:
            SetState(EnemyState::FiretoRun);
            break;
        case EnemyState::CrouchReload:
            SetState(EnemyState::CrouchFire);
            break;
        case EnemyState::StandReload:
            SetState(EnemyState::StandandFire);
            break;
        default:
            break;
    }
    if (patrol) patrol->ResumeAgent();
}

// Scales the animation by where the agent's speed lies between Minvel and Maxvel: with bounds 1
// and 3, a speed of 2 plays at 0.5. At or below Minvel the result is not positive, and normal
// speed is used so the animation does not freeze or run backwards.
void EnemyShooting::NormalizeSpeed() {
    if (!EnemyPatrol_Script || !EnemyPatrol_Script->Agent()) return;
    float span = Maxvel - Minvel;
    // Equal bounds would divide by zero: play at normal speed then.
    Normval = span != 0.0f ? (EnemyPatrol_Script->AgentSpeed() - Minvel) / span : 0.0f;
    if (EnemyAnimator) EnemyAnimator->speed = Normval > 0 ? Normval : 1.0f;
}

}  // namespace game
