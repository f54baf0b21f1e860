#pragma once

namespace game {

// Why coins were given (passed along with a credit).
enum class RewardDescType {
    WelcomeGift = 0,
    WatchVideo = 1,
    Sharing = 2,
    Rating = 3,
    Notification = 4,
    Gift = 5,
    Other = 6,
};

}  // namespace game
