/*
 * Turns its object about its own z each frame; a changed direction takes effect at the next
 * enable.
 */
#include "game/ui/RotateobjectZ.h"

#include "engine/core/time.h"

namespace game {

void Rotateobject::on_enable() {
    directionmodifier = direction == Direction::anticlockwise ? -1 : 1;
}

void Rotateobject::update() {
    transform().rotate({0, 0, speed * float(directionmodifier) * eng::Time::delta()},
                       eng::Space::Self);
}

}  // namespace game
