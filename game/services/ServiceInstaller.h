#pragma once
#include "engine/core/scene.h"

namespace game {

// Adds the configuration reader, analytics, consent, reminders, sharing and the full-screen
// switch to the first scene's services object (which holds the ad runner; one is added when
// missing), sharing the ad runner's record.
void install_services(eng::GameObject& services);
// Creates the services object with its sound holders in `scene`, keeps it across scene loads
// and returns it.
eng::GameObject* install_services(eng::Scene& scene);

}  // namespace game
