/*
 * Names four directions, with the number of each written out.
 */
#pragma once

namespace game {

enum class eMOVE_MODE { Up = 0, Down = 1, Left = 2, Right = 3 };

}  // namespace game
