#include "game/enemies/EnemyStatus.h"

#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyShooting.h"
#include "game/level/GameManager.h"
#include "game/level/Level_Info.h"
#include "game/services/Services.h"

namespace game {

namespace {

constexpr float kRecoveryDelay = 0.8f;
constexpr float kFadeDelay = 3.0f;
constexpr float kFadeTime = 0.5f;
constexpr int kDeadBody = 2;

}  // namespace

void EnemyStatus::awake() {
    myScript = this;
}

void EnemyStatus::AlertFromWave() {
    CurrentEnemyState = EnemyState::Alert;
}

void EnemyStatus::start() {
    currentHealth = MaxHealth;
    Player = eng::find_with_tag("Player");
    EnemyPatrol_Script = get_component<EnemyPatrol>();
    EnemyShoot_Script = get_component<EnemyShooting>();
}

void EnemyStatus::ApplyDamage(float amount, int ValueFrom) {
    if (currentHealth > 0) services::PlaySoundAt(services::Sound::Hit, transform().position());
    if (currentHealth > 0) {
        currentHealth -= amount;
        EnemyHurt();
        if (currentHealth > 0) return;
    } else {
        currentHealth = 0;
    }

    // A fatal hit replaces whatever the hurt rule chose; the pending recovery must not revive
    // the state or alert the wave from a corpse.
    cancel_invoke("CheckPrvStateFromHurt");
    hurt_pending_ = false;
    bool crouched = IsCrouchedState(CurrentEnemyState);
    if (ValueFrom == 1) {
        CurrentEnemyState = crouched ? EnemyState::CrouchHeadshot : EnemyState::HeadshotDeath;
        EnemyDeadEffect();
        if (!Is_OneTime) {
            Is_OneTime = true;
            if (auto gm = GameManager::myScript.ref()) gm->HeadShotCount += 1;
        }
    } else {
        CurrentEnemyState = crouched ? EnemyState::CrouchDeath : EnemyState::NormalDeath;
        EnemyDeadEffect();
    }

    if (EnemyPatrol_Script) {
        EnemyPatrol_Script->HoldPosition();
        EnemyPatrol_Script->Cancel_Goto_Invoke();
    }
    if (EnemyShoot_Script) {
        EnemyShoot_Script->stop_all_routines();
        EnemyShoot_Script->CancelShootInvoke();
    }
}

void EnemyStatus::EnemyHurt() {
    EnemyState s = CurrentEnemyState;
    // The recovery goes back to the state the soldier held before this flinch began. A reload or
    // a throw is only a step of that state, and the routine that would end it may finish before
    // the recovery runs; a flinch already under way keeps the state it interrupted.
    if (!hurt_pending_) {
        if (s == EnemyState::Hurt || s == EnemyState::CrouchHit) {
            if (!hurt_before_) before_hurt_ = SettledEnemyState(TempState);
        } else {
            before_hurt_ = SettledEnemyState(s);
        }
        hurt_before_ = true;
        hit_step_ = IsEnemyStepState(s) ? s : EnemyState::Hurt;
    }
    switch (s) {
        case EnemyState::StandReload:
        case EnemyState::CrouchReload:
        case EnemyState::Hurt:
        case EnemyState::StandReloadforFR:
        case EnemyState::G_Throw:
        case EnemyState::CrouchHit:
            break;
        case EnemyState::CrouchFire:
            CurrentEnemyState = EnemyState::CrouchHit;
            break;
        default:
            CurrentEnemyState = EnemyState::Hurt;
            StopAgent();
            break;
    }
    if (hurt_pending_) return;  // the flinch under way recovers at its own time
    hurt_pending_ = true;
    invoke("CheckPrvStateFromHurt", kRecoveryDelay, [this] { CheckPrvStateFromHurt(); });
}

void EnemyStatus::CheckPrvStateFromHurt() {
    if (!hurt_pending_) return;
    hurt_pending_ = false;
    EnemyState back = before_hurt_;
    switch (back) {
        case EnemyState::IdleWalk:
        case EnemyState::Idle:
            if (auto waves = Level_Info::myScript.ref()) waves->MakingAlertEnemy();
            ResumeAgent();
            break;
        case EnemyState::Hurt:
        case EnemyState::CrouchHit:
            break;
        default: {
            // Another rule that moved the soldier on meanwhile (a finished reload, an alert)
            // keeps its say.
            EnemyState now = CurrentEnemyState;
            bool still_hurt =
                now == EnemyState::Hurt || now == EnemyState::CrouchHit || now == hit_step_;
            if (currentHealth > 0 && still_hurt) {
                // The reload or throw the hit cut short must not end a later one early.
                if (EnemyShoot_Script && now == hit_step_ && hit_step_ != EnemyState::Hurt)
                    EnemyShoot_Script->stop_routine(
                        hit_step_ == EnemyState::G_Throw ? "DelayForG_StndFire" : "EnemyReloadGun");
                CurrentEnemyState = back;
                if (back != EnemyState::StandFireforFR && back != EnemyState::G_Throw)
                    ResumeAgent();
            }
            break;
        }
    }
}

void EnemyStatus::ChangeMeshTo(int Value) {
    for (size_t i = 0; i < EnemyMeshs.size(); ++i)
        if (EnemyMeshs[i]) EnemyMeshs[i]->set_active(int(i) == Value);
}

std::vector<eng::MeshRenderer*> EnemyStatus::DeadBodyMaterials() const {
    if (EnemyMeshs.size() <= size_t(kDeadBody) || !EnemyMeshs[kDeadBody]) return {};
    return EnemyMeshs[kDeadBody]->get_components_in_children<eng::MeshRenderer>(true);
}

void EnemyStatus::EnemyDeadEffect() {
    ChangeMeshTo(kDeadBody);
    // Each collider of a corpse caught in one blast runs this again in the same frame; a fade
    // made then would be the same as the one already made, so it is made once.
    const bool faded_this_frame = fade_frame_ == eng::Time::frame_count();
    fade_frame_ = eng::Time::frame_count();
    const size_t materials = faded_this_frame ? 0 : DeadBodyMaterials().size();
    for (size_t i = 0; i < materials; ++i) {
        eng::tween::Options opt;
        opt.time = kFadeTime;
        opt.delay = kFadeDelay;
        opt.ease = eng::tween::Ease::Spring;
        opt.on_complete = [this] { DestroyEnemy(); };
        eng::tween::value_to(
            game_object(), 1.0f, 0.0f, [this](float v) { AlphaShaderValue(v); }, opt);
        if (auto waves = Level_Info::myScript.ref()) waves->RemoveEnemy(&game_object());
    }
    SetTotalKills();
}

void EnemyStatus::SetTotalKills() {
    if (Is_OnlyOnce) return;
    Is_OnlyOnce = true;
    services::PlayEffect("die", transform().position(), 0.8f);
    if (auto gm = GameManager::myScript.ref()) gm->TotalKills += 1;
}

void EnemyStatus::AlphaShaderValue(float Value) {
    // Only the opacity changes: the body keeps its colours as it fades.
    for (eng::MeshRenderer* m : DeadBodyMaterials()) m->color.a = Value;
    if (EnemyGun) EnemyGun->set_active(false);
}

void EnemyStatus::DestroyEnemy() {
    eng::destroy(&game_object());
}

void EnemyStatus::StopAgent() {
    if (EnemyPatrol_Script) EnemyPatrol_Script->StopAgent();
}

void EnemyStatus::ResumeAgent() {
    if (EnemyPatrol_Script) EnemyPatrol_Script->ResumeAgent();
}

}  // namespace game
