#pragma once

namespace game {

// Selects which promotion document of the publisher is fetched.
enum class GameCategory {
    Driving = 0,
    Simulation = 1,
    Action = 2,
    Racing = 3,
    Casual = 4,
    Tapping = 5,
    Match3 = 6,
    Other = 7,
};

}  // namespace game
