#pragma once
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace game {

// One piece of a crosshair and the direction in which it moves out from the centre.
struct CrosshairPart {
    eng::Ref<eng::Image> image;
    eng::Vec2 up{0, 1};
};

}  // namespace game
