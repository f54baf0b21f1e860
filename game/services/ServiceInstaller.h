#pragma once
#include "engine/core/scene.h"

namespace game {

// Builds the services object of the first scene (ad runner, configuration reader, analytics)
// and keeps it across scene loads. Returns it.
eng::GameObject* install_services(eng::Scene& scene);

}  // namespace game
