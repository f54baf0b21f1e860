#pragma once
#include "engine/core/object.h"

namespace game {

// The thrower of a grenadier soldier. The combat state machine asks it to launch when a throw
// check succeeds and both kinds are ready.
class Enemy_GranedeManager : public eng::Component {
public:
    bool Is_GrenadeReady = true;
    bool Is_PetrolBombReady = true;

    void start() override {
        Is_GrenadeReady = true;
        Is_PetrolBombReady = true;
    }
    void Enemy_GrenadeActivate();
};

}  // namespace game
