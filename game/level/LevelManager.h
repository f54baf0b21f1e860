#pragma once
#include <vector>

#include "engine/core/object.h"

namespace game {

// Switches on the current level's content in a level scene, places the player and sets the
// level time.
class LevelManager : public eng::Component {
public:
    static inline eng::Registered<LevelManager> myScript;

    bool Is_Test = false;
    int SelectedLevel = 1;
    std::vector<eng::Ref<eng::GameObject>> LevelObjs;       // index level - 1
    std::vector<eng::Ref<eng::GameObject>> LevelPositions;  // index level - 1
    eng::Ref<eng::GameObject> CurrentLevelPos;

    void awake() override { myScript = this; }
    void start() override;

    // Whether the lists reach the given level.
    bool HasLevel(int level) const;
};

}  // namespace game
