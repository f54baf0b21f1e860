#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/nav/nav_agent.h"
#include "game/weapons/ShotTargets.h"

namespace game {

// A tank. Like the gun truck it stands still and, once the player has come within `Fire_Range`,
// fires a shell every 5 s with its turret turned at the player. Destroyed, it is thrown up, its
// turret knocked off, and one target of the current wave is reported done.
class PanzerManager : public PanzerTarget {
public:
    static inline eng::Registered<PanzerManager> myScript;

    eng::Ref<eng::GameObject> Player;
    eng::Prefab Bullet;  // carries PanzerBullet
    std::vector<eng::Vec3> Patrol_Points;
    eng::Ref<eng::GameObject> Turret;
    eng::Ref<eng::GameObject> Canon;
    eng::Ref<eng::GameObject> Bullet_Pos;
    eng::Prefab PanzerBlast_Particle;
    float Panzer_WaitTime = 0, Panzer_Speed = 0, PanzerFire_Delay = 0, Player_Offset = 0;
    float Fire_Range = 60;
    float donePercentage = 0, ShootAngle = 0, TimetoAim = 0;
    eng::Vec3 Shoot_Direction{0, 0, 0};
    eng::Quat AimDirection{1, 0, 0, 0};
    int DestPoint = 0;
    float DistanceTo = 0;
    bool Is_Aim = false;
    eng::Prefab Muzzle_Effect;

    static constexpr float kShotPeriod = 5;
    static constexpr float kFirstShotDelay = 1;

    eng::NavAgent* Agent() const { return agent.get(); }
    void Agent(eng::NavAgent* a) { agent = a; }

    void awake() override;
    void start() override;
    void update() override;

    void ApplyDamage(int DamageValue) override;
    void BlastVehicle();
    void PanzerAim();
    void PanzerShoot();

private:
    eng::Ref<eng::NavAgent> agent;
};

}  // namespace game
