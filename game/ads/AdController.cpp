/*
 * Requests, shows and hides interstitials, rewarded videos and banners from two ad networks,
 * falling back from one to the other in a configured order of preference. A load request raises a
 * flag that blocks a second one and bumps a counter that limits the fall-back; a failed load
 * lowers the flag and asks for the next network. Closing a rewarded video records the fact, and
 * update() then hands the outcome to AdManager. start() has to run first, since it initialises
 * both networks and installs the callbacks of the second.
 */
#include "game/ads/AdController.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/ad_house.h"
#include "engine/sdk/ad_slot_network.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdPopUpPage.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/services/Services.h"
#include "game/state/RunSettings.h"

namespace game {

namespace ad_controller_detail {

const char* kRewardNotAvailable = "Reward Ad not available at this time";

enum Kind { kInterstitial = 0, kRewarded = 1, kBanner = 2 };

void AdEvent(const std::string& name) {
    services::LogEvent(name);
}

// Chooses between two ways of serving rewarded videos. When on, a video is loaded on demand under
// the overlay and shown as soon as it is ready; when off, the next one is requested ahead and
// waits for a show call. Without an AdManager the answer is off, and with one its M_Ad_Configs
// must already be set.
bool AdBreakMode() {
    auto am = AdManager::instance.ref();
    return am && am->M_Ad_Configs->IsRwdAdBreakEnabled == 1;
}

AdPopUpPage* AdBreakPage() {
    return AdPopUpPage::Find(AdPopUp::AdBreak);
}
void OpenAdBreak() {
    // The page may not exist. The IsOpened tests here and in CloseAdBreak make a repeated call do
    // nothing, and Show_NextPossible_RewardAd relies on this when it closes the overlay twice.
    if (auto* p = AdBreakPage(); p && !p->IsOpened()) p->Open(0);
}
void CloseAdBreak() {
    if (auto* p = AdBreakPage(); p && p->IsOpened()) p->Close();
}

void Toast(const std::string& msg) {
    if (auto am = AdManager::instance.ref())
        am->ShowToast(msg);
    else
        eng::Log::info("toast: " + msg);
}

// No rewarded video anywhere: the player is told, and the waiting request is answered.
void NoRewardedVideo() {
    Toast(kRewardNotAvailable);
    if (auto am = AdManager::instance.ref()) am->RewardedVideoUnavailable();
}

// The next network after the current one in a preference order: the entry after its first
// occurrence (the first entry when it does not occur).
AdType NextInOrder(const std::vector<AdType>& order, AdType current) {
    auto it = std::find(order.begin(), order.end(), current);
    // With the order {Admob, IronSource}, a current Admob gives position 1, IronSource; a current
    // IronSource gives 2, which wraps to 0, Admob. The order must not be empty, or the modulo
    // divides by zero; the callers check that first.
    size_t pos = it == order.end() ? 0 : size_t(it - order.begin()) + 1;
    return order[pos % order.size()];
}

}  // namespace ad_controller_detail

namespace adc = ad_controller_detail;

void AdController::awake() {
    Instance = this;
}

std::string AdController::AdsModeSetting() {
    // A setting given for this run wins over the stored preference, and "house" is the answer when
    // neither exists.
    std::string s = eng::Engine::has_current()
                        ? eng::Engine::current().config().setting(run_settings::Ads)
                        : std::string();
    return s.empty() ? eng::Prefs::get_string("AdsMode", "house") : s;
}

void AdController::start() {
    // How the stand-in networks fill in this run; a bad stored setting is reported and the
    // default kept (the command line is checked before the run starts).
    eng::sdk::AdMode mode;
    const std::string setting = AdsModeSetting();
    if (std::string bad = eng::sdk::parse_ad_mode(setting, mode); !bad.empty())
        eng::Log::warning("ads: " + bad + "; using house adverts");
    eng::sdk::ad_house().settings().mode = mode;
    FeedHousePictures();

    auto& first = eng::sdk::ad_object_network();
    first.set_events_on_main_thread(true);
    // A request flag left raised would make the request methods return at once, and a stale
    // showing flag would keep banners from being shown.
    IsInterstitialAdRequested = IsRewardAdRequested = IsBannerAdRequested = false;
    IsAdmobBannerAdLoaded = IsIronsourceBannerAdLoaded = false;
    IsShowingAdmobBannerAd = IsShowingIronsourceBannerAd = false;
    IsVideoRewarded = IsRewardedAdFinished = false;
    // The replacement has to precede the requests, which pass these fields to the network when
    // they load.
    if (IsAdMobTest) {
        AdmobAppOpenID = "house-test/app-open";
        AdmobInterstialID = "house-test/interstitial";
        AdmobRewardedID = "house-test/rewarded";
        AdmobBannerID = "house-test/banner";
    }
    first.set_test_devices(TestDeviceIds);
    first.initialize();

    auto* app_open = game_object().get_component<AppOpenAdManager>();
    if (!app_open) app_open = game_object().add_component<AppOpenAdManager>();
    app_open->LoadAd();

    // The callback holds a Ref and tests it before use, so a notice that arrives after this
    // component is gone is ignored. The network callbacks further down follow the same pattern.
    eng::Ref<AdController> self = this;
    app_state_sub_ = first.subscribe_app_state([self](bool foreground) {
        if (self) self->OnAppStateChanged(foreground);
    });

    using Unit = eng::sdk::AdSlotNetwork::Unit;
    auto& second = eng::sdk::ad_slot_network();
    // The listener goes in before init so that the completion callback and any early failure find
    // it installed.
    ListenToSecondNetwork();
    second.init(IronSourceID,
                {Unit::RewardedVideo, Unit::Interstitial, Unit::Offerwall, Unit::Banner});
    second.set_track_network_state(true);
}

void AdController::on_destroy() {
    // During engine shutdown nothing is undone here. Otherwise the subscription and the listener
    // are removed, so that neither network keeps callbacks of a destroyed component.
    if (eng::Engine::current().shutting_down()) return;
    DestroyAdmobBannerAd();
    eng::sdk::ad_object_network().unsubscribe_app_state(app_state_sub_);
    eng::sdk::ad_slot_network().listener() = {};
}

void AdController::OnAppStateChanged(bool foreground) {
    if (!foreground) return;
    if (auto a = AppOpenAdManager::instance.ref()) a->ShowAdIfAvailable();
}

void AdController::OnApplicationPause(bool paused) {
    eng::sdk::ad_slot_network().on_application_pause(paused);
}

// The house pages show the game's own promotion pictures once they have arrived.
void AdController::FeedHousePictures() {
    auto am = AdManager::instance.ref();
    if (!am) return;
    std::vector<std::shared_ptr<const eng::Sprite>> pics;
    if (am->MenuAdTexture) pics.push_back(eng::Sprite::whole(am->MenuAdTexture));
    if (am->ExitAdTexture) pics.push_back(eng::Sprite::whole(am->ExitAdTexture));
    for (auto& s : am->MgImgList)
        if (s) pics.push_back(s);
    // update() calls this each time it runs, so the number of arrived pictures serves as the
    // change test: with 3 already fed, nothing is handed over until the number differs. The count
    // alone decides; swapping one picture for another does not feed the list again.
    if (pics.size() == fed_pictures_) return;
    fed_pictures_ = pics.size();
    eng::sdk::ad_house().settings().pictures = std::move(pics);
}

void AdController::update() {
    FeedHousePictures();
    // RewardedClosed raises this flag and the result is delivered here on the next update, so a
    // reward reported just after the close still counts. Both flags are lowered before the manager
    // is called, so that a video started from there does not have its state overwritten.
    if (IsRewardedAdFinished) {
        IsRewardedAdFinished = false;
        const bool rewarded = IsVideoRewarded;
        IsVideoRewarded = false;
        adc::AdEvent(rewarded ? "Admob_RWD_Rewarded" : "Admob_RWD_NotRewarded");
        if (auto am = AdManager::instance.ref()) am->VideoWatchedSuccessfully(rewarded);
    }
}

// A rewarded video came on screen: the game stops and the runner learns which request it serves.
void AdController::RewardedOpened() {
    rewarded_on_screen_ = true;
    eng::Time::set_time_scale(0);
}

// Only a video that was on screen finishes; a second close (or one for a video never shown)
// hands nothing over, so a callback never runs twice.
void AdController::RewardedClosed() {
    // Time resumes even for a close that is otherwise ignored, so the scale of 0 set by
    // RewardedOpened does not outlast it.
    eng::Time::set_time_scale(1);
    if (!rewarded_on_screen_) return;
    rewarded_on_screen_ = false;
    IsRewardedAdFinished = true;
    SetRewardRequest();
}

// ---------------------------------------------------------------- fall-back requests

void AdController::RequestNetwork(AdType t, int kind) {
    // Rewarded videos have no case because Request_NextPossible_RewardedAd picks their network
    // itself: the second network's videos are polled for, not loaded. Any type other than Admob
    // goes to IronSource.
    switch (kind) {
        case adc::kInterstitial:
            t == AdType::Admob ? RequestAdmobInterstitial() : RequestIronSourceInterstitialAd();
            break;
        case adc::kBanner:
            t == AdType::Admob ? RequestAdmobBanner() : RequestIronsourceBannerAd();
            break;
        default:
            break;
    }
}

void AdController::Request_NextPossible_InterstitialAd() {
    // Load failures lead here. With the order {Admob, IronSource}, a limit of 2 and a counter that
    // began at 0, a failed Admob load has made it 1, so IronSource is tried and makes it 2; if
    // that fails too, the chain stops.
    if (Interstital_Pref_Order.empty() ||
        RequestInterstitialLoopCheckCount >= possibleInterstitialRequestTypeCount)
        return;
    RequestNetwork(adc::NextInOrder(Interstital_Pref_Order, CurrentInterstitialAdType_Request),
                   adc::kInterstitial);
}

void AdController::Request_NextPossible_BannerAd() {
    // The same chain as for interstitials. The failure callbacks lower IsBannerAdRequested before
    // calling, or the request made here would return at its guard.
    if (Banner_Pref_Order.empty() || RequestBannerLoopCheckCount >= possibleBannerRequestTypeCount)
        return;
    RequestNetwork(adc::NextInOrder(Banner_Pref_Order, CurrentBannerAdType_Request), adc::kBanner);
}

void AdController::Request_NextPossible_RewardedAd() {
    // The loop only repeats past an unavailable IronSource. An Admob request returns at once and
    // comes back here from its failure callback, with the counter already raised by the request.
    while (!Rewarded_Pref_Order.empty() &&
           RequestRewardedLoopCheckCount < possibleRewardedRequestTypeCount) {
        AdType next = adc::NextInOrder(Rewarded_Pref_Order, CurrentRewardAdType_Request);
        if (next == AdType::Admob) {
            RequestAdmobRewardedAd();
            return;
        }
        if (!IsIronSourceRewardedVideoAvailable()) {
            // No load is started for this network, so no callback would report a miss and it is
            // booked by hand. After a failed Admob load with the counter at 1, a limit of 2 and
            // the order {Admob, IronSource}, the miss makes the counter 2 and ends the loop.
            // Recording IronSource as current lets a higher limit move on to Admob instead of
            // testing the same network again.
            CurrentRewardAdType_Request = AdType::IronSource;
            ++RequestRewardedLoopCheckCount;
            IsRewardAdRequested = false;
            continue;
        }
        if (adc::AdBreakMode()) ShowIronSourceRewardedVideo();
        return;  // ready: it waits for the next show
    }
    // The attempts are used up or the order is empty. The second network is asked once more, as it
    // may have become ready or may not be in the order at all. In ad-break mode a miss has to
    // answer the waiting request; otherwise lowering the flag is enough, so that a later request
    // can start.
    adc::CloseAdBreak();
    if (IsIronSourceRewardedVideoAvailable() && adc::AdBreakMode()) {
        ShowIronSourceRewardedVideo();
    } else if (adc::AdBreakMode()) {
        adc::NoRewardedVideo();
    } else {
        IsRewardAdRequested = false;
    }
}

// ---------------------------------------------------------------- interstitials

bool AdController::IsAdmoInterstitalAvailable() const {
    return AdmobInterstitialAd && AdmobInterstitialAd->can_show();
}

bool AdController::IsIronSourceInterstitialAdAvailable() const {
    return eng::sdk::ad_slot_network().is_interstitial_ready();
}

void AdController::RequestAdmobInterstitial() {
    if (IsInterstitialAdRequested || IsAdmoInterstitalAvailable()) return;
    // An ad that still exists past the guard can no longer be shown, so it is destroyed before its
    // replacement loads. The flag raised below stays up after a successful load until the ad is
    // shown or fails to open.
    if (AdmobInterstitialAd) AdmobInterstitialAd->destroy();
    AdmobInterstitialAd.reset();
    IsInterstitialAdRequested = true;
    CurrentInterstitialAdType_Request = AdType::Admob;
    ++RequestInterstitialLoopCheckCount;
    adc::AdEvent("Admob_INT_Request");
    eng::Ref<AdController> self = this;
    eng::sdk::ad_object_network().load_interstitial(
        AdmobInterstialID, TargetingKeyword,
        [self](eng::sdk::FullScreenAdPtr ad, const std::string& error) {
            if (!self) return;
            if (!ad) {
                eng::Log::info("Admob interstitial failed to load: " +
                               (error.empty() ? std::string("no advert") : error));
                self->IsInterstitialAdRequested = false;
                adc::AdEvent("Admob_INT_Failed");
                self->Request_NextPossible_InterstitialAd();
                return;
            }
            self->AdmobInterstitialAd = ad;
            // The ad stores these callbacks, so capturing a shared pointer to it would form a
            // cycle that keeps it alive; the weak pointer avoids that.
            std::weak_ptr<eng::sdk::FullScreenAd> weak = ad;
            ad->events.on_impression = [] { adc::AdEvent("Admob_INT_ImpressionSuccuss"); };
            ad->events.on_closed = [self, weak] {
                // Showing lowers the flag, so a raised flag here means that a new request has
                // started since, and the slot is left to it. The comparison below likewise keeps a
                // late close from destroying a replacement.
                if (!self || self->IsInterstitialAdRequested) return;
                auto a = weak.lock();
                if (a && a == self->AdmobInterstitialAd) {
                    a->destroy();
                    self->AdmobInterstitialAd.reset();
                }
            };
            ad->events.on_failed_to_open = [self](const std::string& e) {
                eng::Log::info("Admob interstitial failed to open: " + e);
                if (self) self->IsInterstitialAdRequested = false;
                adc::AdEvent("Admob_INT_FailedToOpen");
            };
            ad->events.on_paid = [](double v, const std::string& c) {
                eng::Log::debug(eng::str("Admob interstitial paid ", v, " ", c));
            };
            adc::AdEvent("Admob_INT_Loaded");
        });
}

void AdController::ShowAdmobInterstitial() {
    if (IsAdmoInterstitalAvailable()) {
        IsInterstitialAdRequested = false;
        AdmobInterstitialAd->show();
        adc::AdEvent("Admob_INT_ShowCall");
        return;
    }
    Show_NextPossible_InterstitialAd();
}

void AdController::RequestIronSourceInterstitialAd() {
    if (IsInterstitialAdRequested || IsIronSourceInterstitialAdAvailable()) return;
    IsInterstitialAdRequested = true;
    CurrentInterstitialAdType_Request = AdType::IronSource;
    ++RequestInterstitialLoopCheckCount;
    // Only a failed load comes back through the listener to change state. Whether an ad is ready
    // is asked of the network itself, not kept in a field.
    eng::sdk::ad_slot_network().load_interstitial();
    adc::AdEvent("Ironsource_INT_Request");
}

void AdController::ShowIronSourceInterstitialAd() {
    if (IsIronSourceInterstitialAdAvailable()) {
        adc::AdEvent("Ironsource_INT_Show");
        IsInterstitialAdRequested = false;
        eng::sdk::ad_slot_network().show_interstitial();
        return;
    }
    Show_NextPossible_InterstitialAd();
}

void AdController::Show_NextPossible_InterstitialAd() {
    // Looks only at ads that are already loaded, in order of preference, and starts no load; if
    // none is ready, the call ends without showing anything.
    for (AdType t : Interstital_Pref_Order) {
        if (t == AdType::Admob && IsAdmoInterstitalAvailable()) {
            IsInterstitialAdRequested = false;
            adc::AdEvent("Admob_INT_ShowCallPossible");
            AdmobInterstitialAd->show();
            return;
        }
        if (t == AdType::IronSource && IsIronSourceInterstitialAdAvailable()) {
            IsInterstitialAdRequested = false;
            adc::AdEvent("Ironsource_INT_ShowPossible");
            eng::sdk::ad_slot_network().show_interstitial();
            return;
        }
    }
}

// ---------------------------------------------------------------- rewarded videos

bool AdController::IsIronSourceRewardedVideoAvailable() const {
    // A video cannot start over another advert's page.
    return eng::sdk::ad_slot_network().is_rewarded_video_available() &&
           !eng::sdk::ad_house().page_showing();
}

void AdController::RequestAdmobRewardedAd() {
    if (IsRewardAdRequested || (AdmobRewardedAd && AdmobRewardedAd->can_show())) return;
    if (AdmobRewardedAd) AdmobRewardedAd->destroy();
    AdmobRewardedAd.reset();
    // Opened after the guard, so a call that starts no load does not raise an overlay with no load
    // callback to follow it.
    if (adc::AdBreakMode()) adc::OpenAdBreak();
    IsRewardAdRequested = true;
    CurrentRewardAdType_Request = AdType::Admob;
    ++RequestRewardedLoopCheckCount;
    adc::AdEvent("Admob_RWD_Request");
    eng::Ref<AdController> self = this;
    eng::sdk::ad_object_network().load_rewarded(
        AdmobRewardedID, TargetingKeyword,
        [self](eng::sdk::FullScreenAdPtr ad, const std::string& error) {
            if (!self) return;
            if (!ad) {
                eng::Log::info("Admob rewarded video failed to load: " +
                               (error.empty() ? std::string("no advert") : error));
                adc::AdEvent("Admob_RWD_Failed");
                // The flag has to drop before the fall-back runs: if the order leads back to
                // Admob, RequestAdmobRewardedAd would otherwise return at its guard.
                self->IsRewardAdRequested = false;
                self->Request_NextPossible_RewardedAd();
                return;
            }
            self->AdmobRewardedAd = ad;
            std::weak_ptr<eng::sdk::FullScreenAd> weak = ad;
            ad->events.on_impression = [] { adc::AdEvent("Admob_RWD_ImpressionSuccuss"); };
            ad->events.on_opened = [self] {
                if (self) self->RewardedOpened();
            };
            ad->events.on_closed = [self, weak] {
                if (!self) return;
                auto a = weak.lock();
                // The used ad is dropped before RewardedClosed runs, so that a request triggered
                // from there finds the slot empty.
                if (a && a == self->AdmobRewardedAd) {
                    a->destroy();
                    self->AdmobRewardedAd.reset();
                }
                self->RewardedClosed();
            };
            ad->events.on_failed_to_open = [self](const std::string& e) {
                eng::Log::info("Admob rewarded video failed to open: " + e);
                adc::AdEvent("Admob_RWD_FailedToShow");
                if (self) self->Show_NextPossible_RewardAd();
            };
            adc::AdEvent("Admob_RWD_Loaded");
            // In ad-break mode the player is already waiting under the overlay, so the video
            // starts as soon as it has loaded; otherwise it is kept for a later show call.
            if (adc::AdBreakMode()) self->ShowAdmobRewardedAd();
        });
}

void AdController::ShowAdmobRewardedNow() {
    // AdmobRewardedAd must be set and able to show, which both callers check. Clearing the flag
    // first keeps a reward from an earlier video from counting for this one. The reward callback
    // only raises it, and update() passes it on after the close.
    IsVideoRewarded = false;
    if (auto am = AdManager::instance.ref()) am->RewardedVideoShowing();
    eng::Ref<AdController> self = this;
    AdmobRewardedAd->show([self](const eng::sdk::AdReward&) {
        if (self) self->IsVideoRewarded = true;
    });
}

void AdController::ShowAdmobRewardedAd() {
    if (AdmobRewardedAd && AdmobRewardedAd->can_show()) {
        IsRewardAdRequested = false;
        adc::AdEvent("Admob_RWD_ShowCall");
        ShowAdmobRewardedNow();
        return;
    }
    // The flag is lowered on both paths because a successful load leaves it raised, which would
    // block the next request.
    IsRewardAdRequested = false;
    Show_NextPossible_RewardAd();
}

void AdController::ShowIronSourceRewardedVideo() {
    // This cannot bounce back and forth with Show_NextPossible_RewardAd, which calls here only
    // after testing the same availability.
    if (!IsIronSourceRewardedVideoAvailable()) {
        Show_NextPossible_RewardAd();
        return;
    }
    IsVideoRewarded = false;
    if (auto am = AdManager::instance.ref()) am->RewardedVideoShowing();
    eng::sdk::ad_slot_network().show_rewarded_video();
    adc::AdEvent("Ironsource_RWD_Show");
}

void AdController::Show_NextPossible_RewardAd() {
    for (AdType t : Rewarded_Pref_Order) {
        if (t == AdType::Admob && AdmobRewardedAd && AdmobRewardedAd->can_show()) {
            ShowAdmobRewardedNow();
            return;
        }
        if (t == AdType::IronSource && IsIronSourceRewardedVideoAvailable()) {
            ShowIronSourceRewardedVideo();
            return;
        }
    }
    // No network in the order has a video ready. The request state is reset before the waiting
    // request is answered, so in ad-break mode a new request made in reply is not stopped by the
    // old flag.
    adc::CloseAdBreak();
    SetRewardRequest();
    adc::NoRewardedVideo();
}

void AdController::SetRewardRequest() {
    IsRewardAdRequested = false;
    adc::CloseAdBreak();
    // Outside ad-break mode the next video is requested ahead of need. In ad-break mode loading
    // waits until a video is asked for, so nothing is started here.
    if (!adc::AdBreakMode())
        if (auto am = AdManager::instance.ref()) am->RequestRewardVideo();
}

void AdController::ListenToSecondNetwork() {
    // The listener belongs to the network and this reference writes straight into it; clearing it
    // first drops the callbacks of an earlier installation.
    auto& l = eng::sdk::ad_slot_network().listener();
    eng::Ref<AdController> self = this;
    l = {};
    l.on_init_completed = [] { eng::Log::info("second ad network ready"); };
    l.on_interstitial_load_failed = [self](const std::string& e) {
        eng::Log::info("Ironsource interstitial failed to load: " + e);
        adc::AdEvent("Ironsource_INT_Failed");
        if (!self) return;
        self->IsInterstitialAdRequested = false;
        self->Request_NextPossible_InterstitialAd();
    };
    l.on_interstitial_show_failed = [](const std::string& e) {
        eng::Log::info("Ironsource interstitial failed to show: " + e);
    };
    l.on_rewarded_opened = [self] {
        if (self) self->RewardedOpened();
    };
    l.on_rewarded_closed = [self] {
        if (self) self->RewardedClosed();
    };
    l.on_rewarded_earned = [self](const std::string&) {
        if (self) self->IsVideoRewarded = true;
    };
    l.on_rewarded_show_failed = [self](const std::string& e) {
        eng::Log::info("Ironsource rewarded video failed to show: " + e);
        // A video that cannot be shown is replaced by any other that is ready; if there is none,
        // that call also answers the waiting request.
        if (self) self->Show_NextPossible_RewardAd();
        adc::AdEvent("Ironsource_RWD_FailedToShow");
    };
    l.on_banner_loaded = [self] {
        adc::AdEvent("Ironsource_BAN_Loaded");
        if (!self) return;
        self->IsIronsourceBannerAdLoaded = true;
        if (auto am = AdManager::instance.ref()) am->CheckNShowBannerAd();
    };
    l.on_banner_load_failed = [self](const std::string& e) {
        eng::Log::info("Ironsource banner failed to load: " + e);
        adc::AdEvent("Ironsource_BAN_Failed");
        if (!self) return;
        self->IsIronsourceBannerAdLoaded = false;
        self->IsBannerAdRequested = false;
        self->Request_NextPossible_BannerAd();
    };
    l.on_banner_dismissed = [self] {
        if (!self) return;
        // All three flags fall together: the first two would block a new request for this network,
        // and the last would block showing a banner from either one.
        self->IsBannerAdRequested = self->IsIronsourceBannerAdLoaded =
            self->IsShowingIronsourceBannerAd = false;
    };
}

// ---------------------------------------------------------------- banners

bool AdController::IsBannerAdAvailable() const {
    return IsAdmobBannerAdLoaded || IsIronsourceBannerAdLoaded;
}

void AdController::RequestAdmobBanner() {
    if (IsBannerAdRequested || IsAdmobBannerAdLoaded) return;
    IsAdmobBannerAdLoaded = false;
    IsBannerAdRequested = true;
    ++RequestBannerLoopCheckCount;
    CurrentBannerAdType_Request = AdType::Admob;
    // The view and its callbacks are created once, and later requests reuse them by calling load()
    // again. DestroyAdmobBannerAd resets the view, after which a request builds a new one.
    if (!AdmobBannerView) {
        AdmobBannerView = eng::sdk::ad_object_network().create_banner(AdmobBannerID);
        eng::Ref<AdController> self = this;
        AdmobBannerView->on_loaded = [self] {
            if (!self) return;
            self->IsAdmobBannerAdLoaded = true;
            adc::AdEvent("Admob_BAN_Loaded");
            if (auto am = AdManager::instance.ref()) am->CheckNShowBannerAd();
        };
        AdmobBannerView->on_load_failed = [self](const std::string& e) {
            eng::Log::info("Admob banner failed to load: " + e);
            adc::AdEvent("Admob_BAN_Failed");
            if (!self) return;
            self->IsBannerAdRequested = false;
            self->Request_NextPossible_BannerAd();
        };
    }
    AdmobBannerView->load();
    adc::AdEvent("Admob_BAN_Request");
}

void AdController::ShowAdmobBannerAd() {
    // Only one banner may show at a time, whichever network it comes from, so both showing flags
    // are tested here and in ShowIronsourceBannerAd.
    if (IsShowingAdmobBannerAd || IsShowingIronsourceBannerAd) return;
    if (!AdmobBannerView || !IsAdmobBannerAdLoaded) {
        Show_NextPossible_BannerAd();
        return;
    }
    adc::AdEvent("Admob_BAN_Show");
    AdmobBannerView->show();
    IsShowingAdmobBannerAd = true;
}

void AdController::RequestIronsourceBannerAd() {
    if (IsBannerAdRequested || IsIronsourceBannerAdLoaded) return;
    IsIronsourceBannerAdLoaded = false;
    IsBannerAdRequested = true;
    ++RequestBannerLoopCheckCount;
    CurrentBannerAdType_Request = AdType::IronSource;
    eng::sdk::ad_slot_network().load_banner();
    adc::AdEvent("Ironsource_BAN_Request");
}

void AdController::ShowIronsourceBannerAd() {
    if (IsShowingAdmobBannerAd || IsShowingIronsourceBannerAd) return;
    if (!IsIronsourceBannerAdLoaded) {
        Show_NextPossible_BannerAd();
        return;
    }
    adc::AdEvent("Ironsource_BAN_Show");
    eng::sdk::ad_slot_network().display_banner();
    IsShowingIronsourceBannerAd = true;
}

void AdController::Show_NextPossible_BannerAd() {
    // The two show methods come here once they know that no banner is showing and that their own
    // is not loaded, so the first loaded banner in the order is taken.
    for (AdType t : Banner_Pref_Order) {
        if (t == AdType::Admob && AdmobBannerView && IsAdmobBannerAdLoaded &&
            !IsShowingAdmobBannerAd) {
            AdmobBannerView->show();
            IsShowingAdmobBannerAd = true;
            return;
        }
        if (t == AdType::IronSource && IsIronsourceBannerAdLoaded && !IsShowingIronsourceBannerAd) {
            eng::sdk::ad_slot_network().display_banner();
            IsShowingIronsourceBannerAd = true;
            return;
        }
        IsBannerAdRequested = false;
        IsShowingAdmobBannerAd = IsShowingIronsourceBannerAd = false;
    }
}

void AdController::HideAdmobBannerAd() {
    // Hiding leaves the loaded flag raised, so the same banner can be shown again without a new
    // request.
    if (AdmobBannerView && IsAdmobBannerAdLoaded) AdmobBannerView->hide();
    IsShowingAdmobBannerAd = false;
}

void AdController::HideIronsourceBannerAd() {
    if (IsIronsourceBannerAdLoaded || IsShowingIronsourceBannerAd)
        eng::sdk::ad_slot_network().hide_banner();
    IsShowingIronsourceBannerAd = false;
}

void AdController::HideAllBannerAds() {
    if (IsAdmobBannerAdLoaded || IsShowingAdmobBannerAd) HideAdmobBannerAd();
    if (IsIronsourceBannerAdLoaded || IsShowingIronsourceBannerAd) HideIronsourceBannerAd();
}

void AdController::DestroyAdmobBannerAd() {
    if (AdmobBannerView) AdmobBannerView->destroy();
    AdmobBannerView.reset();
    // Unlike hiding, this gives the banner up, so the loaded flag has to fall as well; left
    // raised, it would make IsBannerAdAvailable report a banner that no longer has a view.
    IsAdmobBannerAdLoaded = IsShowingAdmobBannerAd = false;
}

void AdController::DestroyIronsourceBannerAd() {
    // Does nothing when no banner has loaded, so a load still under way is not cancelled here.
    if (!IsIronsourceBannerAdLoaded) return;
    eng::sdk::ad_slot_network().destroy_banner();
    IsIronsourceBannerAdLoaded = IsShowingIronsourceBannerAd = false;
}

bool AdController::ValidateIronSource() const {
    return eng::sdk::ad_slot_network().validate_integration();
}

}  // namespace game
