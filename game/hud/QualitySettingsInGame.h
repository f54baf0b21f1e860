#pragma once
#include "engine/core/object.h"

namespace game {

// Picks the graphics quality once, from the graphics memory, when its scene starts.
class QualitySettingsInGame : public eng::Component {
public:
    static inline eng::Registered<QualitySettingsInGame> myScript;

    void awake() override { myScript = this; }
    void start() override;

    // Quality level for an amount of graphics memory in MB.
    static int LevelForMemory(int megabytes);
};

}  // namespace game
