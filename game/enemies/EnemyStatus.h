#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/enemies/ET.h"
#include "game/enemies/EnemyState.h"
#include "game/level/WaveEnemy.h"
#include "game/weapons/ShotTargets.h"

namespace eng {
class MeshRenderer;
}

namespace game {

class EnemyPatrol;
class EnemyShooting;

// An enemy soldier's health, the damage it takes, its death and the state fields of its combat
// state machine.
// The player's shots reach it through the shot-target base, which also holds `currentHealth`;
// the wave tracker's alert through the wave-enemy base.
class EnemyStatus : public EnemyShotTarget, public WaveEnemy {
public:
    static inline eng::Registered<EnemyStatus> myScript;
    static inline eng::PerEngine<bool> IsAlerted{true};

    eng::Ref<eng::GameObject> Player;
    float MaxHealth = 100.0f;
    EnemyState CurrentEnemyState = EnemyState::IdleWalk;
    PrevState PreviousEnemyState = EnemyState::IdleWalk;
    NextState NextEnemyState = EnemyState::StandandFire;
    TmpState TempState = EnemyState::IdleWalk;
    ET EnemyTypes = ET::NormalEnemy;
    std::string EnemyName;
    int No_of_Bullets = 10;
    int BulletDamagePower = 0;
    bool With_Grenade = false;
    bool With_PetrolBomb = false;
    eng::Ref<EnemyPatrol> EnemyPatrol_Script;
    eng::Ref<EnemyShooting> EnemyShoot_Script;
    std::vector<eng::Ref<eng::GameObject>> EnemyMeshs;
    eng::Ref<eng::GameObject> EnemyGun;
    bool Is_OneTime = false;
    bool Is_OnlyOnce = false;

    float CurrentHealth() const { return currentHealth; }
    // Its bar is a share of `MaxHealth` (or of more, where it was given more).
    float FullHealth() const override { return std::max(MaxHealth, Damageable::FullHealth()); }
    void CurrentHealth(float value) { currentHealth = value; }

    void AlertFromWave() override;
    void awake() override;
    void start() override;

    // Every hit on the soldier: `ValueFrom` is 1 for a head hit, otherwise 0.
    void ApplyDamage(float amount, int ValueFrom) override;
    void EnemyHurt();
    void CheckPrvStateFromHurt();
    // Shows body `Value` only.
    void ChangeMeshTo(int Value) override;
    void EnemyDeadEffect();
    void SetTotalKills();
    void AlphaShaderValue(float Value);
    void DestroyEnemy();

private:
    std::vector<eng::MeshRenderer*> DeadBodyMaterials() const;
    void StopAgent();
    void ResumeAgent();
    uint64_t fade_frame_ = ~uint64_t(0);  // frame of the last fade made

    // The flinch under way: the state it recovers, and the reload or throw the hit found.
    bool hurt_pending_ = false;
    bool hurt_before_ = false;
    EnemyState before_hurt_ = EnemyState::IdleWalk;
    EnemyState hit_step_ = EnemyState::Hurt;
};

}  // namespace game
