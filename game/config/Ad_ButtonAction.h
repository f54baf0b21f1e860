#pragma once
#include "game/ads/Actiontype.h"

namespace game {

// Whether an action shows an interstitial; entries are addressed by the action's value.
struct Ad_ButtonAction {
    Actiontype CurrentAction = Actiontype::Launch_Ad;
    bool IsActive = false;
};

}  // namespace game
