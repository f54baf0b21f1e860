#pragma once
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "game/weapons/ShotTargets.h"

namespace game {

// A bomber: runs from its base towards the player, turns away to the exit point, waits, jumps
// back to the base and runs again, dropping a bomb at every check while the player is within
// 40 units across. Shot down it falls, counts one target of the current wave, and explodes on
// the first thing it hits.
class AircraftTest : public BomberTarget {
public:
    static inline eng::Registered<AircraftTest> myScript;

    eng::Ref<eng::GameObject> SpawnPoints;  // the base
    eng::Ref<eng::GameObject> TargetPoint;  // the exit point
    eng::Prefab Bomb;
    eng::Prefab CrashParticle;
    eng::Prefab ExplosionPrefab;
    eng::Ref<eng::GameObject> Player;
    eng::Ref<eng::GameObject> CrashEffect;
    float Bomb_Delay = 1.5f;
    float Aircraft_Speed = 0.5f;
    float Distance = 0;
    float RotationY = 0, timeToComplete = 0;
    eng::Vec3 Aircraft_Direction{0, 0, 0};
    eng::Vec3 Offset_Direction{0, 0, 0};
    eng::Vec3 Crash_Direction{0, 0, 0};
    float Start_Delay = 1;

    static constexpr float kBombRange = 40.0f;

    void awake() override { myScript = this; }
    void start() override;
    void on_collision_enter(const eng::Collision& c) override;

    void ApplyDamage(int DamageValue) override;
    void CrashLand();
    void GotoTarget();
    void GotoTargetOffset();
    eng::Routine GotoBase();
    void DropBomb();
    void CrashExplode();

    bool ShotDown() const { return shot_down_; }

private:
    float HorizontalDistanceToPlayer() const;
    bool LeftAirspace();
    bool shot_down_ = false;
    bool gone_ = false;
    bool announced_ = false;  // this run's approach has been heard
};

}  // namespace game
