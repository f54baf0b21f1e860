#pragma once
#include "engine/core/object.h"
#include "game/ui/Direction.h"

namespace game {

// Turns about its own z axis at `speed` degrees per second, one way or the other.
class Rotateobject : public eng::Component {
public:
    float speed = 5;
    Direction direction = Direction::clockwise;
    int directionmodifier = 1;

    void on_enable() override;
    void update() override;
};

}  // namespace game
