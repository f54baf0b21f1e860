/*
 * Shows the share popup when the configured design is 1, and on a click records the share, calls
 * the share service and closes.
 */
#include "game/menus/SharePage.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/ads/AdManager.h"
#include "game/menus/RewardPayment.h"
#include "game/services/Services.h"

namespace game {

void SharePage::awake() {
    AdPopUpPage::awake();
    instance = this;
    game_object().set_active(false);
}

void SharePage::Open() {
    auto* ad = AdManager::instance.get();
    // Without an ad runner the design counts as 1, so the page opens.
    const float design = ad ? ad->M_Ad_Configs->SharePopDesign : 1.0f;
    if (design != 1) {
        eng::Log::dev("Sharepopup activated from xml but not designed");
        return;
    }
    game_object().set_active(true);
    reward_detail::SlideIn(PopUp, {0, 1000, 0});
    reward_detail::GrowIn(CloseBtn, 2.5f);
}

void SharePage::ShareClick() {
    if (!IsOpened()) return;
    // Written before the sheet appears, so it records the click, not a completed share.
    eng::Prefs::set_string(IsSharedKey, "true");
    services::Share();  // the share sheet; no coins are promised
    Close();
}

void SharePage::Close() {
    game_object().set_active(false);
}

}  // namespace game
