#pragma once
#include "engine/core/object.h"

namespace game {

// The grenade's blast: pushes bodies, hurts soldiers, the player, squad soldiers, tanks and gun
// trucks within its radius and sets off barrels and mines.
class GrenadeExposion : public eng::Component {
public:
    static inline eng::Registered<GrenadeExposion> myScript;

    float GrenadeExp_Radius = 5.0f;
    float GrenadeExp_Effect = 600.0f;  // explosion force
    float GrenadeExp_Lift = 1.0f;      // upward modifier of the force
    float GrenadeExp_Delay = 0;
    eng::Prefab GrenadeExpParticle;  // the burst, removed 5 s after it appears
    float DistanceFromPlayer = 0;

    void awake() override { myScript = this; }
    void Explosion_Call();
};

}  // namespace game
