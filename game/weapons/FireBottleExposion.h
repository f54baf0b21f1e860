#pragma once
#include "engine/core/object.h"

namespace game {

// The fire bottle's blast: as the grenade's, but it sets off no mine and never hurts the player.
class FireBottleExposion : public eng::Component {
public:
    static inline eng::Registered<FireBottleExposion> myScript;

    float FireBottleExp_Radius = 5.0f;
    float FireBottleExp_Effect = 300.0f;
    float FireBottleExp_Lift = 0.5f;
    float FireBottleExp_Delay = 0;
    eng::Prefab FireBottleExpParticle;  // the fire, removed 10 s after it appears

    void awake() override { myScript = this; }
    void Explosion_Call();
};

}  // namespace game
