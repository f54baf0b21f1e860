#pragma once

namespace game {

// What a reward is for.
enum class RewardType {
    WelcomeGift = 0,
    Coins = 1,
    DoubleCoins = 2,
    Resume = 3,
    WatchVideoAgain = 4,
    Gift = 5,
};

}  // namespace game
