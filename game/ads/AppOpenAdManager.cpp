/*
 * Loads, holds and shows one app-open advert at a time. LoadAd asks the network for an advert and
 * hooks its events; closing it or failing to open it starts the next load, so a replacement is
 * requested after each use. A failed load is only logged, and another LoadAd call is needed to try
 * again.
 */
#include "game/ads/AppOpenAdManager.h"

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/ads/AdController.h"
#include "game/ads/AdManager.h"

namespace game {

void AppOpenAdManager::awake() {
    instance = this;
}

double AppOpenAdManager::Now() const {
    return Clock ? Clock() : double(eng::Time::unscaled_time());
}

void AppOpenAdManager::LoadAd() {
    if (AdmobAppOpenAd) AdmobAppOpenAd->destroy();
    AdmobAppOpenAd.reset();
    auto ctl = AdController::Instance.ref();
    const std::string unit = ctl ? ctl->AdmobAppOpenID : std::string();
    const std::string keyword = ctl ? ctl->TargetingKeyword : std::string();
    using O = eng::sdk::AdObjectNetwork::Orientation;
    const O o = eng::Screen::width() > eng::Screen::height() ? O::Landscape : O::Portrait;
    // The callbacks can arrive after this component is gone, so they hold a Ref and test it
    // instead of using a bare pointer.
    eng::Ref<AppOpenAdManager> self = this;
    eng::sdk::ad_object_network().load_app_open(
        unit, o, keyword, [self](eng::sdk::FullScreenAdPtr ad, const std::string& error) {
            if (!self) return;
            if (!ad) {
                eng::Log::info("app-open advert failed to load: " + error);
                return;
            }
            self->AdmobAppOpenAd = ad;
            self->_expireTime = self->Now();
            ad->events.on_opened = [self] {
                if (!self) return;
                if (auto am = AdManager::instance.ref(); am && am->IsShowLaunchAppOpenAdFirstTime) {
                    am->IsShowLaunchAppOpenAdFirstTime = false;
                    am->IsShownAppOpenAdFirstTime = true;
                }
                self->isShowingAd = true;
            };
            ad->events.on_closed = [self] {
                if (!self) return;
                self->AdmobAppOpenAd.reset();
                self->isShowingAd = false;
                self->LoadAd();
            };
            ad->events.on_failed_to_open = [self](const std::string& e) {
                eng::Log::info("app-open advert failed to open: " + e);
                if (self) self->LoadAd();
            };
            // The launch flag is cleared in on_opened, not here, so if this advert fails to open,
            // its replacement is still shown on arrival.
            if (auto am = AdManager::instance.ref(); am && am->IsShowLaunchAppOpenAdFirstTime)
                ad->show();
        });
}

bool AppOpenAdManager::IsAdAvailable() const {
    // With TIMEOUT at 14400 seconds, an advert that arrived at 100 is available until just before
    // 14500.
    return AdmobAppOpenAd && Now() - _expireTime < TIMEOUT;
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd || !AdmobAppOpenAd->can_show()) return;
    AdmobAppOpenAd->show();
}

}  // namespace game
