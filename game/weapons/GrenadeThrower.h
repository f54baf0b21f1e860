#pragma once
#include "engine/core/object.h"

namespace game {

// The grenade thrower as the player and the HUD use it (derived: GrenadeManager).
class GrenadeThrower : public eng::Component {
public:
    static inline eng::Registered<GrenadeThrower> myScript;

    bool Is_GrenadeReady = false;

    void awake() override { myScript = this; }
    virtual void GrenadeActivate() = 0;
};

}  // namespace game
