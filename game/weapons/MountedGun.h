#pragma once
#include "engine/core/object.h"

namespace game {

// The mounted rotary gun as the player, the camera rig and the HUD use it (derived:
// VulcanManager, which sits on the parent of the "VulcanGun_Point" trigger).
class MountedGun : public eng::Component {
public:
    static inline eng::Registered<MountedGun> myScript;

    bool Is_VulcanActive = false;

    void awake() override { myScript = this; }
    virtual void ActivateVulcan() = 0;
    virtual void DeactivateVulcan() = 0;
    virtual void VulcanFire() = 0;
    virtual void GunDownRotate() = 0;
};

}  // namespace game
