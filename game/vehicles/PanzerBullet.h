#pragma once
#include "engine/core/object.h"
#include "game/vehicles/ShellFlight.h"

namespace game {

// The tank's shell: it flies along its muzzle's backward axis and bursts at its first contact.
// The burst sets off every barrel and mine within `Exp_Radius` and hurts the player once (30).
class PanzerBullet : public ShellFlight {
public:
    static inline eng::Registered<PanzerBullet> myScript;

    eng::Prefab Explosion_Part;  // shown where the burst reaches the player, removed 1 s later
    float Disable_Delay = 0;
    float Exp_Radius = 4;
    bool _isCol = false;  // the player has been hurt by this shell
    float DistanceFromPlayer = 0;
    // The burst shown where the shell strikes when it does not reach the player.
    eng::Prefab Impact_Part;

    static constexpr float kPlayerDamage = 30;

    void awake() override { myScript = this; }

protected:
    float FlightAxis() const override { return -1; }
    void Strike(eng::Collider& other) override;

private:
    bool burst_ = false;
};

}  // namespace game
