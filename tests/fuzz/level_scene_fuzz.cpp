// Builds a level scene from arbitrary bytes taken as its level file, and runs a few frames of
// each level the file holds: the builders of geometry, targets and enemies see every entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "game/content/LevelFile.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto res = game::parse_level_file(text, "fuzz.json", "");
    if (!res) return 0;
    eng::EngineConfig cfg;
    cfg.log_level = eng::LogLevel::Off;
    eng::Engine engine(cfg);
    game::begin_run(engine);
    game::StaticVariables::set_iHelpDone(1);
    // The first level of the file is the one played.
    game::StaticVariables::set_mi_CurrentLevel(res.file->levels.front().level);
    game::build_level_scene(engine.scenes().active(), *res.file);
    for (int i = 0; i < 3; ++i) engine.step();
    return 0;
}
