#pragma once

namespace game {

// Where the player controller reads movement: keyboard axes or the on-screen stick.
enum class ControlsType { PC = 0, Mobile = 1 };

}  // namespace game
