/*
 * Scaling by delta time makes the turn independent of frame rate.
 */
#include "game/ui/RotateObject.h"

#include "engine/core/time.h"

namespace game {

void RotateObject::update() {
    transform().rotate(transform().up() * RoteationSpeed * eng::Time::delta(), eng::Space::Self);
}

}  // namespace game
