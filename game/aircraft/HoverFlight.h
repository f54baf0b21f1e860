#pragma once
// The flight shared by drones and helicopters: after a start delay, an approach along the
// straight line to the player with a curve-shaped sway; within reach, an elliptical hover
// facing the player while shooting instant rays once a second.
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/weapons/ShotTargets.h"

namespace game {

class MinimapMarker;

template <class Target>
class HoverFlight : public Target {
public:
    eng::RaycastHit hit;
    std::vector<eng::Curve> mAnimationCurves;  // 0: sideways sway, 1: vertical sway
    eng::Ref<eng::GameObject> PlayerPos;
    eng::Vec3 mvStartPos{0, 0, 0};
    eng::Vec3 mvEndPos{0, 0, 0};
    eng::Vec3 mvTempPos{0, 0, 0};
    eng::Vec3 startPosition{0, 0, 0};
    eng::Vec3 currentPosition{0, 0, 0};
    float mfTime = 0;
    float mfCurvetime = 0;
    float mfCurvetime1 = 0;
    float mfCurvetime2 = 0;
    float mfCurvetime3 = 1;
    float Player_Offset = 0;
    float ShootHoverspeed = 10;
    float counter = 0;
    float SideHoverMovementOffset = 8;
    float ForwardHoverMovementOffset = 2;
    float OffsetDistance = 15;
    float Dist = 0;
    eng::Vec3 temppos{0, 0, 0};
    eng::Prefab Bullet;
    eng::Ref<eng::GameObject> Bullet_Pos1, Bullet_Pos2;
    eng::Prefab Muzzle_Effect;
    eng::Prefab CrashParticle;
    eng::Ref<eng::GameObject> CrashEffect;
    int cnt = 0;

    void DroneFly();
    void DroneShooting();
    void DroneFlywhenShoot();
    // Tilts by amount x the frame time; the approach's steps pass the time each step stands for.
    void DroneTiltRight(int amount) { DroneTiltRight(amount, eng::Time::delta()); }
    void DroneTiltLeft(int amount) { DroneTiltLeft(amount, eng::Time::delta()); }
    void DroneTiltRight(int amount, float seconds);
    void DroneTiltLeft(int amount, float seconds);
    void TiltDrone();
    static eng::Vec3 LinearMove(const eng::Vec3& pStart, const eng::Vec3& pEnd, float pTime) {
        return pStart + (pEnd - pStart) * pTime;
    }

    bool Crashed() const { return crashed_; }
    bool Hovering() const { return !ShootingFlag(); }

protected:
    // What differs between the two kinds.
    virtual eng::Transform& Body() = 0;  // the moving body (the unit's own object by default)
    virtual float Speed() const = 0;
    virtual float StartDelay() const = 0;
    virtual const bool& ShootingFlag() const = 0;
    virtual void SetShootingFlag(bool on) = 0;
    virtual bool FacesPlayerOnApproach() const = 0;
    // One approach step's tilt, `progress` the approach's progress; a step stands for kFlyStep.
    virtual void ApproachTilt(float progress) { (void)progress; }
    static constexpr float kFlyStep = 0.025f;
    virtual void ShotVisuals() = 0;
    virtual float HitDamage() const = 0;  // a hit on the player deals 0 or this

    // Start steps shared by both kinds: the player, the line's start, the approach cadence.
    void BeginFlight();
    // The crash's first steps shared by both: every cadence stops, the crash effect is attached.
    void BeginCrash();
    // Off the current wave's enemy list, and the wave checked.
    void LeaveWave();
    // A unit that has flown out of the level leaves its wave and goes.
    bool LeftAirspace();
    // `prefab` at `muzzle`, as its child with no offset; the template's own turn is kept or not.
    void SpawnAtMuzzle(const eng::Prefab& prefab, const eng::Ref<eng::GameObject>& muzzle,
                       bool keep_template_rotation);
    void AttachCrashEffect();

    bool crashed_ = false;
    bool left_wave_ = false;
    bool announced_ = false;  // the approach has been heard
};

}  // namespace game
