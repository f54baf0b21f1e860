#pragma once
#include "engine/core/object.h"

namespace eng {

// Turns its object at a steady rate, in degrees per second about each of its own axes.
class Rotator : public Component {
public:
    Vec3 degrees_per_second{0, 0, 0};

    void update() override;
};

}  // namespace eng
