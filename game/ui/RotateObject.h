#pragma once
#include "engine/core/object.h"

namespace game {

// Spins about its own up direction at RoteationSpeed degrees per second.
class RotateObject : public eng::Component {
public:
    float RoteationSpeed = 90;
    bool mb_ZAxis = false;

    void update() override;
};

}  // namespace game
