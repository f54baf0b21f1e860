#pragma once
#include "game/aircraft/HoverFlight.h"

namespace game {

// A hostile drone: flies in with a tilting sway, hovers in front of the player shooting, and
// when shot down throws off its tail, wings and body and leaves its wave.
class DroneManager : public HoverFlight<DroneTarget> {
public:
    eng::Ref<eng::GameObject> Drone;  // the moving body; the drone's own object when not set
    float DroneStartDelay = 1;
    float Dronespeed = 0.005f;
    bool IsDroneShooting = true;
    eng::Ref<eng::GameObject> DroneTail, Dronewings, DroneBody;

    void start() override;
    void ApplyDamage(int DamageValue) override;
    void CrashLand();

protected:
    eng::Transform& Body() override { return Drone ? Drone->transform() : transform(); }
    float Speed() const override { return Dronespeed; }
    float StartDelay() const override { return DroneStartDelay; }
    const bool& ShootingFlag() const override { return IsDroneShooting; }
    void SetShootingFlag(bool on) override { IsDroneShooting = on; }
    bool FacesPlayerOnApproach() const override { return false; }
    void ApproachTilt(float progress) override;
    void ShotVisuals() override;
    float HitDamage() const override { return 15; }
};

}  // namespace game
