#pragma once
#include "engine/core/scene.h"

namespace game {

// The pages and overlays of the first scene's services, kept across scene loads: the menu
// promotion, the exit pop-up with its three variants, the ad-break overlay, the native-advert
// page, the consent page and the toast.
void build_service_pages(eng::Scene& s);

}  // namespace game
