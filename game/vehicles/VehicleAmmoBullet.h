#pragma once
#include "engine/core/object.h"
#include "game/vehicles/ShellFlight.h"

namespace game {

// The gun truck's shell: it flies along its muzzle's forward axis and affects only the object it
// strikes (a barrel or mine goes off; the player, while alive, takes 20).
class VehicleAmmoBullet : public ShellFlight {
public:
    static inline eng::Registered<VehicleAmmoBullet> myScript;

    eng::Prefab Explosion_Part;
    float Exp_Radius = 0;
    float DistanceFromPlayer = 0;
    // The small burst shown where the shell strikes.
    eng::Prefab Impact_Part;

    static constexpr float kPlayerDamage = 20;

    void awake() override { myScript = this; }

protected:
    float FlightAxis() const override { return 1; }
    void Strike(eng::Collider& other) override;
};

}  // namespace game
