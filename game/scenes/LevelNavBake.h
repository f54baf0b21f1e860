#pragma once
#include "engine/core/object.h"

namespace game {

// Bakes the level scene's navigation mesh from its static geometry and the level that has been
// switched on. It sits after the level manager, so its start runs once the level is chosen.
class LevelNavBake : public eng::Component {
public:
    bool baked = false;
    void start() override;
};

}  // namespace game
