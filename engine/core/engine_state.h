#pragma once
// Small facts of the platform that each engine keeps for itself: its random generator, the
// screen size and the enabled cameras. Read through the facades (Random, Screen, Camera::main);
// only the engine's own sources include this.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/ref.h"

namespace eng {

struct EngineState {
    std::mt19937_64 rng{1};
    int screen_w = 1920, screen_h = 1080;
    // Enabled cameras, in the order they were enabled; looked up every frame by several callers.
    std::vector<Ref<Camera>> cameras;
    // A window shows this engine's frames (its clipboard is the system's); offscreen pictures
    // and headless runs have none.
    bool has_window = false;
    // Seeds the effects' own generators, one after another.
    uint32_t effect_seed = 0x9e3779b9u;
};

// The current engine's state; null while no engine runs.
EngineState* current_engine_state();

}  // namespace eng
