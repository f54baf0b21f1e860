#include "game/ads/ExitPopUp.h"

#include "game/ads/AdManager.h"

namespace game {

void ExitPopUp::SetExitAdTexture() {
    auto am = AdManager::instance;
    if (!am || am->M_Ad_Configs->IsAdsOn != 1 || !am->ExitAdTexture) return;
    auto sprite = eng::Sprite::whole(am->ExitAdTexture, 0.5f, 0.5f);
    if (am->b_IslandScape)
        ExitAdImg_L = sprite;
    else
        ExitAdImg_P = sprite;
}

}  // namespace game
