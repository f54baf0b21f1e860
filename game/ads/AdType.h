#pragma once

namespace game {

// Ad network codes as stored in the rotation lists.
enum class AdType {
    Admob = 1,
    IronSource = 2,
};

}  // namespace game
