/*
 * Turns the reported graphics memory into a quality level at start.
 */
#include "game/hud/QualitySettingsInGame.h"

#include "engine/app/application.h"

namespace game {

int QualitySettingsInGame::LevelForMemory(int megabytes) {
    // Bounds are inclusive: 1024 gives 2, 1025 gives 3.
    if (megabytes <= 512) return 0;
    if (megabytes <= 1024) return 2;
    return 3;
}

void QualitySettingsInGame::start() {
    eng::Quality::set_level(LevelForMemory(eng::SystemInfo::graphics_memory_size()));
}

}  // namespace game
