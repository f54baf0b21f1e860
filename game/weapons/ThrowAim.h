#pragma once
#include "engine/core/math.h"

namespace game {

// The point at the centre of the main camera's view within 100 units; false when the view
// meets nothing (open sky) or there is no camera.
bool ThrowAimPoint(eng::Vec3& out);

}  // namespace game
