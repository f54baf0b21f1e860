/*
 * Looks for a camera among the rig's children and takes that camera's grandparent, when there is
 * one, as pivot.
 */
#include "game/player/Pivot.h"

#include "engine/core/camera.h"

namespace game {

void Pivot::awake() {
    if (auto* c = game_object().get_component_in_children<eng::Camera>(true)) {
        cam = &c->game_object();
        eng::Transform* parent = c->transform().parent();
        eng::Transform* grand = parent ? parent->parent() : nullptr;
        if (grand) pivot = &grand->game_object();
    }
}

}  // namespace game
