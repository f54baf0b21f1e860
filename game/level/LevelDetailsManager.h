#pragma once
#include <vector>

#include "engine/core/object.h"

namespace game {

// Reward pairs of the scene's levels, index level - 1: x the medal award, y the base cash award.
class LevelDetailsManager : public eng::Component {
public:
    static inline eng::Registered<LevelDetailsManager> myScript;

    std::vector<eng::Vec2> LevelReward;
    std::vector<int> LevelType;

    void awake() override { myScript = this; }
};

}  // namespace game
