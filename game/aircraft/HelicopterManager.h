#pragma once
#include "game/aircraft/HoverFlight.h"

namespace game {

// A hostile helicopter: flies in facing the player, hovers shooting from two guns, and when
// shot down tumbles, leaves its wave and is gone a second after it next touches anything.
class HelicopterManager : public HoverFlight<HelicopterTarget> {
public:
    eng::Ref<eng::GameObject> Helicopter;  // the moving body; its own object when not set
    float HelicopterStartDelay = 1;
    float Helicopterspeed = 0.004f;
    bool IsHelicopterShooting = true;

    void start() override;
    void ApplyDamage(int DamageValue) override;
    void CrashLand();
    void on_collision_enter(const eng::Collision& c) override;

protected:
    eng::Transform& Body() override { return Helicopter ? Helicopter->transform() : transform(); }
    float Speed() const override { return Helicopterspeed; }
    float StartDelay() const override { return HelicopterStartDelay; }
    const bool& ShootingFlag() const override { return IsHelicopterShooting; }
    void SetShootingFlag(bool on) override { IsHelicopterShooting = on; }
    bool FacesPlayerOnApproach() const override { return true; }
    void ShotVisuals() override;
    float HitDamage() const override { return 50; }

private:
    bool landed_ = false;
};

}  // namespace game
