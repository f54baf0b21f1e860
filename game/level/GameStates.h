#pragma once

namespace game {

// The in-game state of a level, kept by the game manager.
enum class GameStates { At_InGame = 0, At_Pause = 1, At_LC = 2, At_LF = 3, At_Revive = 4 };

}  // namespace game
