/*
 * Scales the rate by the frame's time, so turning speed doesn't depend on frame rate.
 */
#include "engine/fx/rotator.h"

#include "engine/core/time.h"

namespace eng {

void Rotator::update() {
    if (degrees_per_second == vec3::zero) return;
    transform().rotate(degrees_per_second * Time::delta(), Space::Self);
}

}  // namespace eng
