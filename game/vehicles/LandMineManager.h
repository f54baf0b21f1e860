#pragma once
#include "engine/core/object.h"
#include "game/weapons/ShotTargets.h"

namespace game {

// A land mine. Set off (shot, struck, caught in a blast, stepped on by the player) it jumps and
// blows up 0.5 s later, hurting the player and soldiers and setting off barrels and mines.
class LandMineManager : public LandMineTarget {
public:
    static inline eng::Registered<LandMineManager> myScript;

    float LandMineExp_Radius = 5.0f;
    float LandMineExp_Effect = 800.0f;
    float LandMineExp_Lift = 1.0f;
    eng::Prefab LandMineExpParticle;  // removed 5 s after the blast
    float LandMine_Health = 100;
    float DistanceFromPlayer = 0;
    bool Is_SetOff = false;  // set at the first set-off; later ones are ignored

    void awake() override { myScript = this; }
    float Health() const override { return LandMine_Health; }
    void update() override;
    void on_collision_enter(const eng::Collision& c) override;
    void on_trigger_enter(eng::Collider& other) override;

    // The kick, then the blast 0.5 s later.
    void Explosion_Call() override;
    void ExlosionActivate();

private:
    bool SetOff();
    void Kick(float impulse, float torque);
    bool exploded_ = false;
};

}  // namespace game
