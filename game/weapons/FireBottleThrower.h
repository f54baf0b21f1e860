#pragma once
#include "engine/core/object.h"

namespace game {

// The fire-bottle thrower as the player and the HUD use it (derived: FireBottleManager).
class FireBottleThrower : public eng::Component {
public:
    static inline eng::Registered<FireBottleThrower> myScript;

    bool Is_FireBottleReady = false;

    void awake() override { myScript = this; }
    virtual void FireBottleActivate() = 0;
};

}  // namespace game
