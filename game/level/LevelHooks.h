#pragma once
#include <functional>
#include <string>

#include "engine/core/object.h"

namespace game {

// Connections from the level flow to pieces that live elsewhere (result screens,
// camera rig, enemy status). Each is optional: an empty one is skipped, so a level runs
// without them. The owning code sets them when it is present.
class LevelHooks {
public:
    // Analytics stand-in: a named event, used where the analytics service is absent.
    static inline std::function<void(const std::string& name)> LogEvent;
    // Level-complete screen: light gold star 1, 2 or 3.
    static inline std::function<void(int star)> ShowStar;
    // Camera rig on the player's camera holder: start looking along `yaw` degrees.
    static inline std::function<void(eng::GameObject& holder, float yaw)> StartCameraRig;
    // Puts an enemy into its alert state; false when the object carries no enemy status.
    static inline std::function<bool(eng::GameObject& enemy)> AlertEnemy;

    static void Reset() {
        LogEvent = nullptr;
        ShowStar = nullptr;
        StartCameraRig = nullptr;
        AlertEnemy = nullptr;
    }
};

}  // namespace game
