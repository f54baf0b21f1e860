#pragma once
#include "engine/core/engine.h"
#include "game/state/RunSettings.h"

namespace game {

// The level's developer shortcuts (K counts a target done, O opens the revive offer, T and L set
// off barrels and mines) are off unless the run asks for them (--dev-keys).
struct DevelopmentKeys {
    static bool On() {
        return eng::Engine::has_current() &&
               eng::Engine::current().config().flag(run_settings::DevKeys);
    }
};

}  // namespace game
