#pragma once

namespace game {

enum class Direction { clockwise = 0, anticlockwise = 1 };

}  // namespace game
