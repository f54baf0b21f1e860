#pragma once
#include "engine/core/object.h"

namespace game {

// Gives the services object its sound holder (`Sound_Manager` with one child object per sound,
// each with its audio source and generated clip) and creates the player's holder
// (`SoundsManager`) beside it. Both are kept across scene loads.
void install_sound_holders(eng::GameObject& services);

}  // namespace game
