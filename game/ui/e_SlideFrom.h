/*
 * Names four sides plus None at zero; the numbers differ from eMOVE_MODE's (Left is 1, not 2).
 */
#pragma once

namespace game {

enum class e_SlideFrom { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

}  // namespace game
