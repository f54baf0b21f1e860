#pragma once

namespace game {

// What a placeholder in a level scene stands for.
enum class e_AIType { Human = 0, Panzer = 1, Aircraft = 2, Helicopter = 3 };

}  // namespace game
