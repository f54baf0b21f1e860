#include "game/weapons/VulcanManager.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "engine/fx/rotator.h"
#include "game/hud/PlayAreaManager.h"
#include "game/weapons/WeaponManger.h"

namespace game {

void VulcanManager::awake() {
    MountedGun::awake();
    myScript = this;
}

void VulcanManager::start() {
    heatPeriod_ = HeatTime > 0 ? HeatTime : kHeatAfterCoolDown;
}

WeaponManger* VulcanManager::Weapon() const {
    return Vulcan_Gun ? Vulcan_Gun->get_component<WeaponManger>() : nullptr;
}

void VulcanManager::SetFiringPose(bool on) {
    if (!Vulcan_Gun) return;
    if (auto* anim = Vulcan_Gun->get_component<eng::Animator>()) anim->set_bool("Is_Firing", on);
}

void VulcanManager::ShowHudButtons(bool on) {
    auto* hud = PlayAreaManager::myScript.get();
    if (!hud) return;
    eng::set_active(hud->Btn_Reload, on);
    eng::set_active(hud->Btn_FireBottle, on);
    eng::set_active(hud->Btn_Grenade, on);
}

void VulcanManager::ActivateVulcan() {
    if (Vulcan_Camera)
        if (auto* cam = Vulcan_Camera->get_component<eng::Camera>()) cam->set_enabled(true);
    eng::set_active(Vulcan_GunDummy, false);
    // The firing model's weapon registers itself when first shown; the HUD's registered gun must
    // stay the one in the player's hand, whose readiness gates the fire control.
    const eng::Ref<WeaponManger> inHand = WeaponManger::myScript;
    eng::set_active(Vulcan_Gun, true);
    if (inHand) WeaponManger::myScript = inHand;
    ShowHudButtons(false);
    Is_VulcanActive = true;
    // The gun in use is the one the HUD and the player controller reach, when a level has several.
    MountedGun::myScript = this;
    myScript = this;
}

void VulcanManager::DeactivateVulcan() {
    if (Vulcan_Camera)
        if (auto* cam = Vulcan_Camera->get_component<eng::Camera>()) cam->set_enabled(false);
    eng::set_active(Vulcan_GunDummy, true);
    eng::set_active(Vulcan_Gun, false);
    ShowHudButtons(true);
    Is_VulcanActive = false;
    GunDownRotate();
}

void VulcanManager::update() {
    if (Vulcan_Barrel)
        if (auto* r = Vulcan_Barrel->get_component<eng::Rotator>())
            r->degrees_per_second = {0, 0, ValueInc};
    if (Is_VulcanFiring) TimerFn();
}

void VulcanManager::VulcanFire() {
    if (!Is_VulcanCanFire) return;
    if (ValueInc > kTopSpin) ValueInc -= kSpinUpStep;
    if (ValueInc < kFiringSpin) {
        // A dry magazine only spins: the player's reload refills the player's own gun, not this.
        if (WeaponManger* w = Weapon(); w && RoundsLeft() > 0) w->Firing();
        SetFiringPose(true);
        Is_VulcanFiring = true;
    }
    cancel_invoke();
}

void VulcanManager::GunDownRotate() {
    // One spin-down at a time: a second request (release, then dismount) must not double its pace.
    cancel_invoke("GunDownRotate");
    if (ValueInc < 0) {
        ValueInc += kSpinDownStep;
        invoke("GunDownRotate", kSpinDownDelay, [this] { GunDownRotate(); });
    } else {
        ValueInc = 0;
    }
    SetFiringPose(false);
}

void VulcanManager::TimerFn() {
    if (!(HeatTime > 0)) return;
    HeatTime -= eng::Time::delta();
    const int left = int(std::ceil(std::max(HeatTime, 0.0f)));
    min = left / 60;
    sec = left % 60;
    // Reaching exactly zero overheats too; a countdown stuck at zero would never cool down.
    if (HeatTime <= 0) {
        Is_VulcanCanFire = false;
        GunDownRotate();
        invoke("MakeTrueVulcanFire", CoolDownTime, [this] { MakeTrueVulcanFire(); });
    }
}

void VulcanManager::MakeTrueVulcanFire() {
    Is_VulcanCanFire = true;
    HeatTime = kHeatAfterCoolDown;
    heatPeriod_ = kHeatAfterCoolDown;
}

float VulcanManager::HeatUsed() const {
    if (!Is_VulcanCanFire) return 1;
    if (heatPeriod_ <= 0) return 0;
    return std::clamp(1.0f - HeatTime / heatPeriod_, 0.0f, 1.0f);
}

int VulcanManager::RoundsLeft() const {
    WeaponManger* w = Weapon();
    return w ? std::max(0, w->MagazineSize - w->FiredBullets) : 0;
}

}  // namespace game
