#pragma once
#include "engine/core/engine.h"

namespace game {

// Starts a run of the game on `engine`: the run-only fields back at their start values and
// every scene registered. The window, the headless runner, tests and benchmarks all start here,
// so each run (and each engine of a process) starts clean. State of the run that is not in
// StaticVariables (spawner kinds, settings) lives in the engine and dies with it.
void begin_run(eng::Engine& engine);

}  // namespace game
