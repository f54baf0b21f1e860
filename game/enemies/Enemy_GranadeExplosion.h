#pragma once
#include "engine/core/object.h"

namespace game {

class Enemy_GranedeManager;
class EnemyStatus;

// The blast of a soldier's grenade or petrol bomb: it pushes bodies, hurts the player and sets
// off barrels and mines; it never hurts soldiers, vehicles or squad soldiers.
class Enemy_GranadeExplosion : public eng::Component {
public:
    static inline eng::Registered<Enemy_GranadeExplosion> myScript;

    float GrenadeExp_Radius = 6.0f;
    float GrenadeExp_Effect = 600.0f;
    float GrenadeExp_Lift = 1.0f;
    float GrenadeExp_Delay = 0;
    eng::Prefab GrenadeExpParticle;                // grenade burst, removed after 5 s
    eng::Prefab PetrolBombExpPartice;              // petrol fire, removed after 8 s
    eng::Ref<Enemy_GranedeManager> EnemyG_Script;  // the thrower, found while in the hand
    eng::Ref<EnemyStatus> EnemyStatus_Script;
    float DistanceFromPlayer = 0;

    void awake() override { myScript = this; }
    void start() override;
    void Explosion_Call();
};

}  // namespace game
