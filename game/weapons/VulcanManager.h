#pragma once
#include "engine/core/object.h"
#include "game/weapons/MountedGun.h"

namespace game {

class WeaponManger;

// The mounted rotary gun. Manned, each fire call spins the barrel up by 5 degrees per second
// down to -1200; past -100 the firing model's weapon fires on every call. After its heat time
// of firing the gun overheats, spins down and may not fire for `CoolDownTime`; then it gets 15 s
// of heat again, counted down whether or not it fires.
class VulcanManager : public MountedGun {
public:
    static inline eng::Registered<VulcanManager> myScript;

    eng::Ref<eng::GameObject> Vulcan_Barrel;  // carries an eng::Rotator
    eng::Ref<eng::GameObject> Vulcan_Gun;     // carries a WeaponManger and an animator
    eng::Ref<eng::GameObject> Vulcan_GunDummy;
    eng::Ref<eng::GameObject> Vulcan_Camera;
    float HeatTime = 15;
    float CoolDownTime = 5;
    bool Is_VulcanCanFire = true;
    bool Is_VulcanFiring = false;
    float ValueInc = 0;
    int min = 0;
    int sec = 0;

    static constexpr float kTopSpin = -1200;
    static constexpr float kSpinUpStep = 5;
    static constexpr float kFiringSpin = -100;
    static constexpr float kSpinDownStep = 15;
    static constexpr float kSpinDownDelay = 0.025f;
    static constexpr float kHeatAfterCoolDown = 15;

    void awake() override;
    void start() override;
    void update() override;

    void ActivateVulcan() override;
    void DeactivateVulcan() override;
    void VulcanFire() override;
    void GunDownRotate() override;
    void MakeTrueVulcanFire();
    void MakeFalseVulcanFire() { Is_VulcanCanFire = false; }
    void TimerFn();

    // Share of the current heat period used up (0 fresh, 1 overheated), for the HUD.
    float HeatUsed() const;
    // Rounds left in the firing model's magazine; it is never refilled.
    int RoundsLeft() const;

private:
    WeaponManger* Weapon() const;
    void SetFiringPose(bool on);
    void ShowHudButtons(bool on);
    float heatPeriod_ = 15;
};

}  // namespace game
