#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/nav/nav_agent.h"
#include "game/weapons/ShotTargets.h"

namespace game {

// A gun truck. It stands where it is placed; once the player has come within `Fire_Range` it
// fires a shell from `Bullet_Pos` every 5 s for the rest of its life, its gun turned at the
// player. Worn down to zero health it falls apart (gun mount and wheels come loose), bursts into
// flames and reports one target of the current wave done.
class VehicleAmmoManager : public GunTruckTarget {
public:
    static inline eng::Registered<VehicleAmmoManager> myScript;

    eng::Ref<eng::GameObject> Player;
    eng::Prefab Bullet;  // carries VehicleAmmoBullet
    std::vector<eng::Vec3> Patrol_Points;
    eng::Ref<eng::GameObject> Gun;
    eng::Ref<eng::GameObject> GunParent;
    eng::Ref<eng::GameObject> Part_Pos;
    eng::Ref<eng::GameObject> Bullet_Pos;
    eng::Prefab VehicleBlast_Particle;
    float Vehicle_WaitTime = 0;
    float Vehicle_Speed = 1;
    float VehicleFire_Delay = 0;
    float Fire_Range = 45;
    float donePercentage = 0, ShootAngle = 0, TimetoAim = 0;
    eng::Vec3 Shoot_Direction{0, 0, 0};
    eng::Quat AimDirection{1, 0, 0, 0};
    int DestPoint = 0;
    float DistanceTo = 0;
    bool Is_Aim = false;
    std::vector<eng::Ref<eng::GameObject>> VehicleTyres;
    float TyreRotation_Speed = 360;
    bool Is_TyreRot = true;
    bool Is_Blast = false;
    eng::Prefab Muzzle_Effect;
    eng::Prefab BulletLine;

    static constexpr float kShotPeriod = 5;
    static constexpr float kFirstShotDelay = 1;

    eng::NavAgent* Agent() const { return agent.get(); }
    void Agent(eng::NavAgent* a) { agent = a; }

    void awake() override;
    void start() override;
    void update() override;

    void ApplyDamage(int DamageValue) override;
    void BlastVehicle();
    void VehicleAim();
    void VehicleShoot();
    void GotoNextPoint() {}
    void Disable_Wheels();

private:
    eng::Ref<eng::NavAgent> agent;
};

}  // namespace game
