#pragma once
#include <string>
#include <vector>

#include "game/state/SceneNames.h"

namespace game {

// Which environment scene plays which levels; a level's scene is looked up in this order.
// tools/levels/make_levels.py reads this table from here, so keep one scene to a line.
struct LevelScene {
    const std::string* scene;
    std::vector<int> levels;
};

inline const std::vector<LevelScene> kLevelScenes{
    {&SceneNames::MudEnvi, {1, 5, 8, 12}},
    {&SceneNames::MilitaryEnvi, {2, 4, 6, 9, 11, 13, 15}},
    {&SceneNames::CityEnvi, {3, 7, 10, 14}},
};

// The levels `scene` plays; none for a scene outside the table.
inline const std::vector<int>& LevelsPlayedIn(const std::string& scene) {
    static const std::vector<int> none;
    for (const LevelScene& s : kLevelScenes)
        if (*s.scene == scene) return s.levels;
    return none;
}

}  // namespace game
