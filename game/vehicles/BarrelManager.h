#pragma once
#include "engine/core/object.h"
#include "game/weapons/ShotTargets.h"

namespace game {

// An explosive barrel. Shot, struck by a shell or caught in another blast, it blows up at once:
// the player, soldiers and squad soldiers around it are hurt, bodies are flung, and barrels and
// mines within its radius go off in turn.
class BarrelManager : public BarrelTarget {
public:
    static inline eng::Registered<BarrelManager> myScript;

    float BarrelExp_Radius = 5.0f;
    float BarrelExp_Effect = 800.0f;
    float BarrelExp_Lift = 1.0f;
    eng::Prefab BarrelExpParticle;  // removed 5 s after the blast
    float Barrel_Health = 100;
    float DistanceFromPlayer = 0;
    bool Is_Exploded = false;  // set at the first set-off; later ones are ignored

    void awake() override { myScript = this; }
    float Health() const override { return Barrel_Health; }
    void update() override;
    void Explosion_Call() override;

private:
    void Detonate();
};

}  // namespace game
