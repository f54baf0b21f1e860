/*
 * Keeps a rate button in step with whether the player has rated: start reads the saved flag, and
 * the RatePage event greys the button out while the component is enabled. A click goes to the ad
 * runner, or straight to the rating page when there is none.
 */
#include "game/menus/RateBtnHandler.h"

#include "engine/prefs/prefs.h"
#include "engine/ui/controls.h"
#include "game/ads/AdManager.h"
#include "game/menus/RatePage.h"

namespace game {

void RateBtnHandler::on_enable() {
    eng::Ref<RateBtnHandler> self = this;
    subscription_ = RatePage::RateSuccessCallBack().add_listener([self] {
        if (self) self->RateSuccess();
    });
}

void RateBtnHandler::on_disable() {
    if (subscription_) RatePage::RateSuccessCallBack().remove_listener(subscription_);
    // Zero means not subscribed, so a second disable removes nothing.
    subscription_ = 0;
}

void RateBtnHandler::SetInteractable(bool on) {
    if (auto* b = get_component<eng::Button>()) b->interactable = on;
}

void RateBtnHandler::start() {
    if (eng::Prefs::get_string(RatePage::IsRatedKey, "false") == "true") {
        SetInteractable(false);
        return;
    }
    SetInteractable(true);
    auto* b = get_component<eng::Button>();
    // One click listener is enough; a second would open the page twice.
    if (!b || click_) return;
    click_ = b->on_click.add_listener([] {
        if (auto* ad = AdManager::instance.get())
            ad->ShowRatePopUp();
        else if (auto page = RatePage::instance.ref())
            page->Open();
    });
}

void RateBtnHandler::RateSuccess() {
    SetInteractable(false);
}

void RateBtnHandler::RateFailure() {
    SetInteractable(true);
}

}  // namespace game
