#pragma once
#include "engine/core/object.h"
#include "game/weapons/WeaponManger.h"

namespace game {

// Lets the HUD fire the level's sniper rifle while the scope is in use.
class SniperManager : public eng::Component {
public:
    static inline eng::Registered<SniperManager> myScript;

    eng::Ref<eng::GameObject> SniperGun;
    bool Is_SniperFire = false;

    void awake() override { myScript = this; }
    void SniperFire() {
        if (!SniperGun) return;
        auto* gun = SniperGun->get_component<WeaponManger>();
        if (gun && gun->Is_ReadyToFire) gun->Firing();
    }
    void SniperActivate() { Is_SniperFire = true; }
    void SniperDeactivate() { Is_SniperFire = true; }
};

}  // namespace game
