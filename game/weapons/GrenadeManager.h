#pragma once
#include "engine/core/object.h"
#include "game/weapons/GrenadeThrower.h"

namespace game {

// The player's grenade thrower: a grenade in the hand, let go 0.6 s later towards the point at
// the centre of the view, flown on its arc and burst on arrival. One grenade at a time: the
// thrower is ready again when its grenade has burst.
class GrenadeManager : public GrenadeThrower {
public:
    eng::Prefab GrenadeObj;                     // carries GrenadeExposion, a trail and a model
    eng::Ref<eng::GameObject> GrenadePos;       // where the grenade is made
    eng::Ref<eng::GameObject> GrenadeParent;    // the hand that holds it until release
    eng::Ref<eng::GameObject> CloneGrenadeObj;  // the grenade in flight
    eng::Ref<eng::GameObject> TargetObj;
    eng::Vec3 Target{0, 0, 0};              // landing point; kept when a throw hits nothing
    eng::Ref<eng::GameObject> myTransform;  // the grenade's object, taken at release
    float firingAngle = 45.0f;
    float gravity = 9.8f;
    float RangeValue = 30.0f;
    float DistNew = 0;

    void GrenadeActivate() override;
    void CheckGrenadeDestination();
    void SimulateProjectile();
};

}  // namespace game
