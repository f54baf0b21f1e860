#pragma once
#include "engine/core/object.h"

namespace game {

class EnemyShooting;
class EnemyStatus;

// The thrower of a grenadier soldier. The combat state machine asks it to launch when a throw
// check succeeds and both kinds are ready; the projectile flies to where the player stood when
// its arc was computed. Grenades take precedence over petrol bombs.
class Enemy_GranedeManager : public eng::Component {
public:
    bool Is_GrenadeReady = true;
    bool Is_PetrolBombReady = true;
    eng::Prefab GrenadeObj, PetrolBombObj;  // each with a trail and Enemy_GranadeExplosion
    eng::Ref<eng::GameObject> GrenadePos;   // where either kind is made
    eng::Ref<eng::GameObject> PetrolBombPos;
    eng::Ref<eng::GameObject> GrenadeParent, PetrolBombParent;  // the hand for each kind
    eng::Ref<eng::GameObject> CloneGrenadeObj, ClonePetrolBombObj;
    eng::Ref<eng::GameObject> Target;  // the player
    eng::Ref<eng::GameObject> myTransform_G, myTransform_P;
    float firingAngle = 45.0f;
    float gravity = 9.8f;
    float RangeValue = 30.0f;
    eng::Ref<EnemyShooting> EnemyShooting_Script;
    eng::Ref<EnemyStatus> EnemyStatus_Script;
    float DistNew = 0;

    void start() override;
    void Enemy_GrenadeActivate();
    void CheckDestFor_Grenade();
    void CheckDestFor_PetrolBomb();
    void SimulateProjectile_Grenade();
    void SimulateProjectile_PetroleBomb();

private:
    void Bind(const eng::Ref<eng::GameObject>& projectile, EnemyStatus* status);
    void Launch(eng::Ref<eng::GameObject> projectile, const char* routine);
};

}  // namespace game
