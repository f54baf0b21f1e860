#pragma once
#include "engine/core/object.h"
#include "game/weapons/FireBottleThrower.h"

namespace game {

// The player's fire-bottle thrower; it throws as the grenade thrower does.
class FireBottleManager : public FireBottleThrower {
public:
    eng::Prefab FireBottleObj;  // carries FireBottleExposion, a trail, a model
    eng::Ref<eng::GameObject> FireBottlePos;
    eng::Ref<eng::GameObject> FireBottleParent;
    eng::Ref<eng::GameObject> CloneFireBottleObj;
    eng::Ref<eng::GameObject> TargetObj;
    eng::Vec3 Target{0, 0, 0};
    eng::Ref<eng::GameObject> myTransform;
    float firingAngle = 45.0f;
    float gravity = 9.8f;
    float RangeValue = 30.0f;
    float DistNew = 0;

    void FireBottleActivate() override;
    void CheckFireBottleDestination();
    void SimulateProjectile();
};

}  // namespace game
