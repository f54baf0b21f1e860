/*
 * Runs the menu promotion from a delayed opening to its closing. Open schedules Show, which waits
 * for the consent page, fades the picture in and later offers the close button. Every way out goes
 * through Hide, which stops what is pending and hands control back to the ad manager for the
 * menu's own actions.
 */
#include "game/ads/MenuAdPage.h"

#include "engine/net/bitmap.h"
#include "engine/tween/tween.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdManager.h"
#include "game/ads/PublisherLinks.h"
#include "game/services/ConsentPage.h"
#include "game/services/Services.h"

namespace game {

namespace menu_ad_page_detail {
// The picture that has arrived, when the page has none yet (it was built after the download).
void TakeArrivedPicture(eng::Image& img) {
    if (img.picture) return;
    if (auto am = AdManager::instance.ref(); am && am->MenuAdTexture)
        img.picture = eng::Sprite::whole(am->MenuAdTexture, 0.5f, 0.5f);
}
}  // namespace menu_ad_page_detail

void MenuAdPage::awake() {
    // The base call enters the page in the lookup by kind; without it AdPopUpPage::Find would not
    // return this page.
    AdPopUpPage::awake();
    instance = this;
    game_object().set_active(false);
}

void MenuAdPage::Open(double) {
    const float delay = AdManager::instance ? AdManager::instance->menuAdDelay : 1.0f;
    invoke("ShowMenuAd", delay, [this] { Show(); });
}

bool MenuAdPage::IsOpened() const {
    // A scheduled opening counts as open, so the page reports itself during the delay and while it
    // waits for consent, before anything is visible.
    return game_object().active_self() || is_invoking("ShowMenuAd");
}

void MenuAdPage::Show() {
    // The consent question is answered first; the promotion follows it.
    if (auto consent = ConsentPage::Instance.ref(); consent && consent->IsOpened()) {
        // Schedules itself under the same name every 0.25 seconds until consent closes, so
        // IsOpened stays true and Hide can still cancel it.
        invoke("ShowMenuAd", kWaitForConsent, [this] { Show(); });
        return;
    }
    game_object().set_active(true);
    if (MenuAdImg) {
        menu_ad_page_detail::TakeArrivedPicture(*MenuAdImg);
        eng::Ref<eng::Image> img = MenuAdImg;
        img->set_alpha(0);
        eng::tween::Options fade;
        fade.time = 1.0f;
        // The fade runs on real time, so it also finishes while the game's time scale is zero.
        fade.ignore_time_scale = true;
        eng::tween::value_to(
            img->game_object(), 0.0f, 1.0f,
            [img](float a) {
                if (img) img->set_alpha(a);
            },
            fade);
    }
    if (CloseBtn) {
        // Not pressable, by mouse or keys, before it can be seen.
        SetCloseOffered(false);
        invoke("OfferClose", kCloseDelay, [this] { SetCloseOffered(true); });
        // Full size is restored first because Hide may have stopped an earlier growth halfway,
        // leaving the button small.
        CloseBtn->transform().set_local_scale({1, 1, 1});
        eng::tween::Options grow;
        grow.time = 0.4f;
        grow.delay = kCloseDelay;
        grow.ease = eng::tween::Ease::Spring;
        grow.axes = eng::tween::XY;
        eng::tween::scale_from(*CloseBtn, {0, 0, 1}, grow);
    }
    services::LogEvent("MenuAd_Open");
}

void MenuAdPage::SetCloseOffered(bool on) {
    if (auto* b = CloseBtn ? CloseBtn->get_component<eng::Button>() : nullptr) b->interactable = on;
}

void MenuAdPage::Hide(const char* event) {
    // Pending calls are cancelled so that a closed page cannot reappear or offer its button later.
    // This and the deactivation come before RunActions, so IsOpened already answers false there.
    cancel_invoke("ShowMenuAd");
    cancel_invoke("OfferClose");
    if (CloseBtn) eng::tween::stop(*CloseBtn);
    game_object().set_active(false);
    // The menu's own pop-ups and banner are decided now that the promotion is gone.
    if (auto am = AdManager::instance.ref()) am->RunActions(PageType::Menu, 1, 0);
    services::LogEvent(event);
}

void MenuAdPage::Close() {
    Hide("MenuAd_Close");
}

void MenuAdPage::ForceClose() {
    Hide("MenuAd_ForceClose");
}

void MenuAdPage::MenuAdClick() {
    if (auto am = AdManager::instance.ref(); am && !am->M_Ad_Configs->MenuAdLinkTo.empty())
        PublisherLinks::OpenPromotion(am->M_Ad_Configs->MenuAdLinkTo);
    // Runs with or without a link, so a click closes the page in either case.
    ForceClose();
    services::LogEvent("MenuAd_Clicks");
}

}  // namespace game
