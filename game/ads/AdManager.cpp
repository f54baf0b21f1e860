/*
 * Decides when the game asks for, shows and skips ads, and leaves the network calls to
 * AdController. Page and action events enter through the two RunActions overloads, which use the
 * shared Ad_Configs and the current level to choose interstitials, banners, rewarded preloads and
 * pop-ups. Rotation positions must be set by SetInitialAdIndex, called from start(), before a
 * network can be picked from the config lists. A rewarded request keeps one callback, which is
 * answered through DeliverReward when the video ends or from update() when none could be shown.
 * The same code also runs the loading screen up to the menu scene and handles social pages,
 * delayed coin credits and toasts.
 */
#include "game/ads/AdManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/net/http.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdController.h"
#include "game/ads/CallbacksController.h"
#include "game/ads/PublisherLinks.h"
#include "game/ads/SocialBtnsController.h"
#include "game/config/ConfigUrls.h"
#include "game/config/XMLReader.h"
#include "game/services/NativeShareHandler.h"
#include "game/services/ToastHandler.h"

namespace game {

namespace ad_manager_detail {

// Counts scene loads, so a rewarded answer can tell whether the scene that asked is gone.
struct AdSceneLoads : eng::Subsystem {
    // Grows by one per loaded scene. Readers compare it with a number they stored earlier, so a
    // reload of the same scene also counts as a change.
    uint64_t loads = 0;
    int last_index = -1;
    void on_scene_loaded(eng::Scene& s) override {
        ++loads;
        last_index = s.build_index();
    }
};

AdSceneLoads& SceneLoads() {
    return eng::Engine::current().subsystem<AdSceneLoads>();
}

bool Contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Entry `i` of the priority list; a missing entry reads as 1 (start from the first network).
int Priority(const Ad_Configs& c, size_t i) {
    return i < c.AdPriorityList.size() ? c.AdPriorityList[i] : 1;
}

// Bounds-checked read of a rotation list. A position of -1, an empty list or a list that has
// become shorter than the position throws, and the callers catch it and log it.
int EntryAt(const std::vector<int>& list, int index) {
    if (index < 0 || size_t(index) >= list.size())
        throw std::out_of_range("rotation position " + std::to_string(index) +
                                " outside a list of " + std::to_string(list.size()));
    return list[size_t(index)];
}

void RequestFailed(const std::exception& e) {
    eng::Log::warning(std::string("Request Ad With Delay exception=") + e.what());
}

}  // namespace ad_manager_detail

namespace adm = ad_manager_detail;

// ---------------------------------------------------------------- start-up

void AdManager::awake() {
    instance = this;
    // Backdates the last ad by one full delay, so the first interstitial does not have to wait.
    // With AdDelay 30 the value is -30, and ShowAd's test at time 0 is 0 < -30 + 30, which is
    // false.
    M_Ad_Configs->LastAdShownTime = -float(M_Ad_Configs->AdDelay);
    if (AllCommonUrl.empty()) AllCommonUrl = ConfigUrls::Common();
    // An address already in the config wins, then the forced promotion setting, then the
    // publisher's link for this game category.
    if (M_Ad_Configs->MenuAdUrl.empty()) {
        std::string forced = ConfigUrls::PromotionSetting();
        M_Ad_Configs->MenuAdUrl =
            forced.empty() ? PublisherLinks::MenuAdUrl(m_publisher, Game_Category) : forced;
    }
    IsMenuLoaded = false;
    IsMenuAdShown = false;
    IsShownAppOpenAdFirstTime = false;
    if (Upgrades_N_Camera) Upgrades_N_Camera->set_active(false);
    // Scene loads counted before this point are treated as already seen, so update() reacts to
    // later ones.
    seen_scene_loads_ = adm::SceneLoads().loads;
}

void AdManager::start() {
    eng::Application::set_sleep_timeout(eng::Application::kNeverSleep);
    SetInitialAdIndex();
    // Picks the point, between 30% and 70%, up to which the bar moves by itself before real load
    // progress takes over.
    DummyLoadingvalue = eng::Random::range(0.3f, 0.7f);
    DummyLoadingPercentage = FinalLoadingPercentage = 0;
    if (Loading) Loading->set_active(true);
    if (eng::Scenes::active_index() > 0) {
        // Started beside a level or menu scene (a test, a level run on its own): the launch
        // is over and there is no menu to open.
        IsShowLaunchAppOpenAdFirstTime = false;
        // Marking the menu as loaded makes the LoadFirstScene call below return without opening a
        // scene.
        IsMenuLoaded = true;
        if (Loading) Loading->set_active(false);
    }
    LoadFirstScene();
    // SessionCount keeps the number of earlier sessions, while the preference already includes
    // this one: on a first run the field is 0 and 1 is stored.
    SessionCount = eng::Prefs::get_int("SessionCount", 0);
    eng::Prefs::set_int("SessionCount", SessionCount + 1);
    game_object().name = "AdManager";
}

void AdManager::LoadFirstScene() {
    if (Loading) Loading->set_active(false);
    if (IsMenuLoaded) return;
    // Without a promotion picture the menu waits three seconds, which gives the picture time to
    // arrive. With one in hand there is no wait.
    OpenMenuScene(MenuAdTexture ? 0.0f : 3.0f, false);
}

// Can be called again while a wait is running: the old wait is stopped and the new one replaces
// it, so a later call with 0 cuts a three-second wait short. Once the load has been promised,
// further calls do nothing.
void AdManager::OpenMenuScene(float waitTime, bool /*IsFromXml*/) {
    if (IsMenuLoaded) return;
    if (Loading) Loading->set_active(true);
    stop_routine("OpenMenuRoutine");
    start_routine("OpenMenuRoutine", OpenMenuRoutine(waitTime));
}

eng::Routine AdManager::OpenMenuRoutine(float waitTime) {
    co_await eng::wait_seconds(waitTime);
    if (IsMenuLoaded) co_return;
    // Set before the load starts, not when it ends, so another OpenMenuScene call cannot start a
    // second load.
    IsMenuLoaded = true;
    // The load runs apart from the wait: a restarted wait must not stop a load already promised.
    start_routine("MenuLoadRoutine", MenuLoadRoutine());
}

eng::Routine AdManager::MenuLoadRoutine() {
    co_await eng::next_frame();
    auto& scenes = eng::Scenes::manager();
    // Build index 1 is the menu scene. If it has no name, menu_load_ stays unset and no load
    // begins.
    std::string menu = scenes.name_of_index(1);
    if (!menu.empty()) menu_load_ = scenes.load_async(menu);
}

// Mixes real and simulated progress on one bar. With a target of 0.5, a real progress of 0.4 is
// not drawn and the simulated value goes on rising; at 0.6 the bar shows 60% and the simulated
// value stops.
void AdManager::UpdateLoading() {
    if (!Loading || !Loading->active_self()) return;
    auto show = [this](float v) {
        if (LoadingTxt) LoadingTxt->text = eng::str("Loading ", int(v * 100.0f), "%");
        if (LoadingBar) LoadingBar->set_fill_amount(v);
    };
    if (menu_load_) {
        FinalLoadingPercentage = menu_load_->progress();
        if (FinalLoadingPercentage > DummyLoadingvalue) show(FinalLoadingPercentage);
    }
    if (FinalLoadingPercentage < DummyLoadingvalue && DummyLoadingPercentage < DummyLoadingvalue) {
        // The step is per frame, not per second, so reaching a target of 0.5 takes about 500
        // frames.
        DummyLoadingPercentage += 0.001f;
        show(DummyLoadingPercentage);
    }
}

void AdManager::SceneLoaded(int build_index) {
    // Index 0, where the launch begins, and negative indexes do not end the loading screen.
    if (build_index <= 0) return;
    IsShowLaunchAppOpenAdFirstTime = false;
    if (Loading && Loading->active_self()) {
        Loading->set_active(false);
        // Switched off together with the loading screen, and left alone if that screen was not
        // showing.
        if (EventSystemObj) EventSystemObj->set_active(false);
    }
}

void AdManager::update() {
    auto& loads = adm::SceneLoads();
    // Polls the counter instead of reacting inside the load event. Several loads between two
    // frames lead to one SceneLoaded call, with the index of the last.
    if (loads.loads != seen_scene_loads_) {
        seen_scene_loads_ = loads.loads;
        SceneLoaded(loads.last_index);
    }
    UpdateLoading();
    // The "not rewarded" answer is given here rather than inside the show request, so the caller
    // has returned from ShowRewardVideoWithCallback before its callback runs.
    if (reward_unavailable_) DeliverReward(false);
}

// ---------------------------------------------------------------- rotation

void AdManager::SetInitialAdIndex() {
    auto& c = *M_Ad_Configs;
    // Banners stay hidden until a Menu or InGame page run clears this flag.
    IsForceHideBannerAd = true;
    // -1 means "not started". It makes the Advance calls at the end of this method land on
    // position 0 whatever the priority settings are.
    AdIndexAtRAdsList = AdIndexAtVideoRAdsList = AdIndexAtBannerAdsList = -1;
    c.LastAdShownTime = -float(c.AdDelay);
    if (auto ctl = AdController::Instance.ref()) {
        // Rebuilds one of the controller's fallback orders from a config list, keeping order and
        // duplicates and dropping numbers that match neither network. An empty list leaves an
        // empty order, not the default one. The rotation positions still refer to the unfiltered
        // config lists.
        auto build = [](const std::vector<int>& list, std::vector<AdType>& order, int& count) {
            order.clear();
            count = 0;
            for (int v : list)
                if (v == int(AdType::Admob) || v == int(AdType::IronSource)) {
                    order.push_back(AdType(v));
                    ++count;
                }
        };
        build(c.RotationAdsList, ctl->Interstital_Pref_Order,
              ctl->possibleInterstitialRequestTypeCount);
        build(c.RotationVideoAdsList, ctl->Rewarded_Pref_Order,
              ctl->possibleRewardedRequestTypeCount);
        build(c.RotationBannerAdsList, ctl->Banner_Pref_Order, ctl->possibleBannerRequestTypeCount);
    }
    AdvanceInterstitialIndex();
    AdvanceRewardedIndex();
    AdvanceBannerIndex();
}

// Entry 1 of AdPriorityList governs interstitials. The value 1 returns to the first network every
// time; another value walks the list in a circle, so three entries give 0, 1, 2, 0.
void AdManager::AdvanceInterstitialIndex() {
    const auto& c = *M_Ad_Configs;
    if (AdIndexAtRAdsList == -1 || adm::Priority(c, 1) == 1)
        AdIndexAtRAdsList = 0;
    else if (!c.RotationAdsList.empty())
        AdIndexAtRAdsList = (AdIndexAtRAdsList + 1) % int(c.RotationAdsList.size());
}

// Same rule as for interstitials, but governed by entry 0 of the priority list.
void AdManager::AdvanceRewardedIndex() {
    const auto& c = *M_Ad_Configs;
    if (AdIndexAtVideoRAdsList == -1 || adm::Priority(c, 0) == 1)
        AdIndexAtVideoRAdsList = 0;
    else if (!c.RotationVideoAdsList.empty())
        AdIndexAtVideoRAdsList = (AdIndexAtVideoRAdsList + 1) % int(c.RotationVideoAdsList.size());
}

void AdManager::AdvanceBannerIndex() {
    const auto& c = *M_Ad_Configs;
    // Entry 2 governs banners, and a priority list shorter than three counts as "start from the
    // first network".
    if (AdIndexAtBannerAdsList == -1 || c.AdPriorityList.size() < 3 || c.AdPriorityList[2] == 1)
        AdIndexAtBannerAdsList = 0;
    else if (!c.RotationBannerAdsList.empty())
        AdIndexAtBannerAdsList = (AdIndexAtBannerAdsList + 1) % int(c.RotationBannerAdsList.size());
}

// Does more than answer: it moves the rewarded position, and RequestRewardVideo relies on that for
// its next pass.
bool AdManager::IsOtherAdNetworkAvailable(int Value) {
    const auto& list = M_Ad_Configs->RotationVideoAdsList;
    if (list.empty()) return false;
    if (adm::Priority(*M_Ad_Configs, 0) == 1) {
        // In first-network mode the search runs from the top of the list and stops at the first
        // entry that differs from Value. If none differs, the position is unchanged.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] != Value) {
                AdIndexAtVideoRAdsList = int(i);
                return true;
            }
        return false;
    }
    // In rotation mode it takes one step and tests that single entry, so the position has moved
    // even when the result is false. The max keeps the sum from going below zero.
    AdIndexAtVideoRAdsList = (std::max(AdIndexAtVideoRAdsList, -1) + 1) % int(list.size());
    return list[size_t(AdIndexAtVideoRAdsList)] != Value;
}

// ---------------------------------------------------------------- game-flow decisions

void AdManager::RewardedPreload() {
    auto reader = XMLReader::Instance.ref();
    // Nothing is preloaded before the XML settings are in. With the ad break enabled,
    // RequestRewardVideo may show a video at once, so it must not run as a preload.
    if (!reader || !reader->IsXmlDataLoaded || M_Ad_Configs->IsRwdAdBreakEnabled == 1) return;
    if (!RequestRwdFirstTime) {
        RequestRewardVideo();
        RequestRwdFirstTime = true;
    } else if (auto ctl = AdController::Instance.ref(); ctl && !ctl->IsRewardAdRequested) {
        RequestRewardVideo();
    }
}

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int /*score*/) {
    auto& c = *M_Ad_Configs;
    CurrentLevel = LvlNo;
    // Stored before the switch but applied by CheckNShowBannerAd at the end, after the page has
    // had its chance to change IsForceHideBannerAd.
    IsShowBannerAd = c.IsBannerAtPage(CurrentPage);
    RewardedPreload();
    switch (CurrentPage) {
        case PageType::Menu:
            if (c.IsActionActive(Actiontype::Menu_Play)) RequestAd();
            if (c.IsMenuAdOn == 1 && !IsMenuAdShown && MenuAdTexture &&
                AdPopUpPage::Find(AdPopUp::MenuPromotion)) {
                // This flag skips the promotion for one menu visit and is used up by doing so.
                // IsMenuAdShown stays false, so a later visit can still open it.
                if (IsShownAppOpenAdFirstTime) {
                    IsShownAppOpenAdFirstTime = false;
                } else {
                    // Keeps the banner hidden while the promotion opens. On the next Menu run
                    // IsMenuAdShown is true, so the other branch clears the flag.
                    IsForceHideBannerAd = true;
                    OpenPopUp(AdPopUp::MenuPromotion);
                    IsMenuAdShown = true;
                }
            } else {
                IsForceHideBannerAd = false;
                ReopenPopUps();
            }
            break;
        case PageType::LvlSelection:
            if (c.IsActionActive(Actiontype::LvlSelection_Play)) RequestAd();
            break;
        case PageType::Upgrade:
            if (c.IsActionActive(Actiontype::Upgrade_Play)) RequestAd();
            break;
        case PageType::InGame:
            // One level early, so the level-end interstitial has loaded in time.
            if (c.IsAdsOn == 1 && CurrentLevel >= c.AdStartFromlvl - 1) RequestAd();
            IsForceHideBannerAd = false;
            break;
        case PageType::LCPage:
            // The two checks do not depend on each other, so a level listed for both can open a
            // page from each.
            RateOrShareCheck(LvlNo);
            LevelCompletePopUps(LvlNo);
            break;
        case PageType::LFPage:
            LevelFailPopUps(LvlNo);
            break;
        default:
            break;
    }
    CheckNShowBannerAd();
}

void AdManager::RunActions(Actiontype CurrentAction, int LvlNo, int /*score*/) {
    auto& c = *M_Ad_Configs;
    // ShowAd compares this level with AdStartFromlvl, so it must be set first.
    CurrentLevel = LvlNo;
    RewardedPreload();
    if (!c.IsActionActive(CurrentAction)) return;
    ShowAd();
    // The launch ad gets one attempt: its action is switched off even if ShowAd turned it down.
    if (CurrentAction == Actiontype::Launch_Ad)
        c.M_Ad_ButtonAction[size_t(Actiontype::Launch_Ad)].IsActive = false;
}

void AdManager::RequestAd() {
    const auto& c = *M_Ad_Configs;
    if (c.IsAdsOn != 1) return;
    auto ctl = AdController::Instance.ref();
    if (!ctl) return;
    try {
        // Each new request from here starts the controller's loop counter afresh.
        ctl->RequestInterstitialLoopCheckCount = 0;
        if (c.RotationAdsList.empty()) return;
        switch (adm::EntryAt(c.RotationAdsList, AdIndexAtRAdsList)) {
            case int(AdType::Admob):
                ctl->RequestAdmobInterstitial();
                break;
            case int(AdType::IronSource):
                ctl->RequestIronSourceInterstitialAd();
                break;
            default:
                break;
        }
    } catch (const std::exception& e) {
        adm::RequestFailed(e);
    }
}

void AdManager::ShowAd() {
    auto& c = *M_Ad_Configs;
    const float clock = eng::Time::time();
    // With the last ad at 100 s and AdDelay 30, calls before 130 s are refused and one at exactly
    // 130 s passes.
    if (AdIndexAtRAdsList < 0 || c.RotationAdsList.empty() ||
        clock < c.LastAdShownTime + float(c.AdDelay) || CurrentLevel < c.AdStartFromlvl) {
        eng::Log::dev("------- Wait for addelay or Ads Not Activated");
        return;
    }
    try {
        const int entry = adm::EntryAt(c.RotationAdsList, AdIndexAtRAdsList);
        if (auto ctl = AdController::Instance.ref()) {
            if (entry == int(AdType::Admob))
                ctl->ShowAdmobInterstitial();
            else if (entry == int(AdType::IronSource))
                ctl->ShowIronSourceInterstitialAd();
        }
    } catch (const std::exception& e) {
        adm::RequestFailed(e);
    }
    // Any attempt that passed the checks restarts the delay and moves the rotation on, including
    // one whose list lookup failed and was logged.
    c.LastAdShownTime = clock;
    AdvanceInterstitialIndex();
}

void AdManager::CheckNShowBannerAd() {
    auto ctl = AdController::Instance.ref();
    if (!ctl) return;
    // Hiding takes priority over loading: a page without banners, or a forced hide, makes no
    // request.
    if (!IsShowBannerAd || IsForceHideBannerAd) {
        ctl->HideAllBannerAds();
        return;
    }
    // With no banner loaded from either network, this call asks for one, steps the rotation and
    // returns. The position is not moved when a loaded banner is shown.
    if (!ctl->IsAdmobBannerAdLoaded && !ctl->IsIronsourceBannerAdLoaded) {
        RequestBanner();
        AdvanceBannerIndex();
        return;
    }
    try {
        const int entry = adm::EntryAt(M_Ad_Configs->RotationBannerAdsList, AdIndexAtBannerAdsList);
        if (entry == int(AdType::IronSource))
            ctl->ShowIronsourceBannerAd();
        else if (entry == int(AdType::Admob))
            ctl->ShowAdmobBannerAd();
    } catch (const std::exception& e) {
        adm::RequestFailed(e);
    }
}

void AdManager::RequestBanner() {
    auto ctl = AdController::Instance.ref();
    if (!ctl) return;
    try {
        ctl->RequestBannerLoopCheckCount = 0;
        const auto& list = M_Ad_Configs->RotationBannerAdsList;
        if (list.empty()) return;
        const int entry = adm::EntryAt(list, AdIndexAtBannerAdsList);
        if (entry == int(AdType::Admob))
            ctl->RequestAdmobBanner();
        else if (entry == int(AdType::IronSource))
            ctl->RequestIronsourceBannerAd();
    } catch (const std::exception& e) {
        adm::RequestFailed(e);
    }
}

void AdManager::hideBannerAd() {
    if (auto ctl = AdController::Instance.ref()) ctl->HideAllBannerAds();
}

// Asks for a rewarded video, and in ad-break mode also shows one that is ready. Example in
// first-network mode, with the list IronSource, Admob: if IronSource has no video, the position
// moves to 1, the second pass requests from Admob, and the position returns to 0.
void AdManager::RequestRewardVideo() {
    auto ctl = AdController::Instance.ref();
    if (!ctl) return;
    const auto& c = *M_Ad_Configs;
    try {
        // Each pass either requests, shows, stops, or moves to another network; a list
        // holds at most as many networks as entries.
        for (size_t pass = 0; pass <= c.RotationVideoAdsList.size(); ++pass) {
            ctl->RequestRewardedLoopCheckCount = 0;
            if (c.RotationVideoAdsList.empty()) return;
            const int entry = adm::EntryAt(c.RotationVideoAdsList, AdIndexAtVideoRAdsList);
            if (entry == int(AdType::Admob)) {
                ctl->RequestAdmobRewardedAd();
                AdvanceRewardedIndex();
                return;
            }
            if (entry != int(AdType::IronSource)) return;
            // The second network loads its videos by itself.
            const bool ready = ctl->IsIronSourceRewardedVideoAvailable();
            if (c.IsRwdAdBreakEnabled == 1 && ready) {
                // The ad-break page opens before the video starts, unless it is open already.
                if (auto* p = AdPopUpPage::Find(AdPopUp::AdBreak); p && !p->IsOpened()) p->Open(0);
                ctl->ShowIronSourceRewardedVideo();
                AdvanceRewardedIndex();
                return;
            }
            // A ready video needs no request, so the loop ends. Otherwise the check itself moves
            // the position, and the next pass reads the new entry.
            if (ready || !IsOtherAdNetworkAvailable(entry)) return;
        }
    } catch (const std::exception& e) {
        adm::RequestFailed(e);
    }
}

// ---------------------------------------------------------------- rewarded videos

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    // One request at a time: a new one replaces a callback that has not been answered.
    RewardSuccessEvent = std::move(SuccessCallback);
    // Clears what the previous request left behind, so an old "unavailable" mark cannot answer the
    // new callback.
    reward_shown_ = false;
    reward_unavailable_ = false;
    // Remembers the scene-load count at the time of asking; DeliverReward compares it before
    // calling back.
    reward_scene_ = adm::SceneLoads().loads;
    auto ctl = AdController::Instance.ref();
    if (!ctl) {
        ShowToast("Reward Ad not available at this time");
        RewardedVideoUnavailable();
        return;
    }
    const auto& c = *M_Ad_Configs;
    if (c.IsRwdAdBreakEnabled == 1) {
        // RequestRewardVideo does its own showing and rotation in this mode, so returning here
        // avoids a second step.
        RequestRewardVideo();
        return;
    }
    try {
        const int entry = c.RotationVideoAdsList.empty()
                              ? 0
                              : adm::EntryAt(c.RotationVideoAdsList, AdIndexAtVideoRAdsList);
        if (entry == int(AdType::IronSource))
            ctl->ShowIronSourceRewardedVideo();
        else if (entry == int(AdType::Admob))
            ctl->ShowAdmobRewardedAd();
        else
            ctl->Show_NextPossible_RewardAd();
    } catch (const std::exception& e) {
        // A bad rotation position still leads to a show attempt through the controller's fallback
        // order.
        adm::RequestFailed(e);
        ctl->Show_NextPossible_RewardAd();
    }
    AdvanceRewardedIndex();
}

// From here on the request counts as shown: RewardedVideoUnavailable is ignored, and the end of
// the video gives the answer.
void AdManager::RewardedVideoShowing() {
    if (RewardSuccessEvent) reward_shown_ = true;
}

void AdManager::RewardedVideoUnavailable() {
    // Answered "not rewarded" in the next frame, so a waiting screen is never left hanging.
    if (RewardSuccessEvent && !reward_shown_) reward_unavailable_ = true;
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
    // An end report without a waiting callback, or before the video was reported as showing, pays
    // nothing. This also covers a second report for the same video.
    if (!RewardSuccessEvent || !reward_shown_) {
        eng::Log::info("ads: a rewarded video ended with no request waiting for it");
        return;
    }
    DeliverReward(isRewarded);
}

void AdManager::DeliverReward(bool rewarded) {
    // The callback is moved out and all request state cleared before it runs, so it may ask for
    // another video without having that new request wiped.
    RewardVideoCallback cb = std::move(RewardSuccessEvent);
    RewardSuccessEvent = nullptr;
    reward_shown_ = reward_unavailable_ = false;
    if (!cb) return;
    // Any scene load counted since the request drops the answer: asked at count 4 and answered at
    // count 5, the callback is not run.
    if (adm::SceneLoads().loads != reward_scene_) {
        // The screen that asked has been unloaded; its callback would reach freed state.
        eng::Log::info("ads: the scene that asked for the rewarded video is gone; answer dropped");
        return;
    }
    cb(rewarded);
}

// ---------------------------------------------------------------- pop-ups

bool AdManager::OpenPopUp(AdPopUp kind, double value) {
    auto* page = AdPopUpPage::Find(kind);
    if (!page) {
        eng::Log::info(std::string("ads: no ") + AdPopUpName(kind) + " page in this scene");
        return false;
    }
    page->Open(value);
    return true;
}

// Opens at most one page, with the daily gift first. At 26 hours since the gift and 5 hours
// offline only the gift is tried. At 10 and 5.5 hours the offline page opens and receives 5.5 as
// its value.
void AdManager::ReopenPopUps() {
    auto* dates = AdClaimDates::Find();
    if (!dates) return;
    const auto& c = *M_Ad_Configs;
    const double daily = dates->HoursSinceDailyGift();
    const double offline = dates->HoursSinceOfflineEarnings();
    if (c.DailyGiftsPopDesign == 1 && daily >= 24) {
        OpenPopUp(AdPopUp::DailyGift);
        return;
    }
    if (c.OfflineEarningsPopDesign == 1 && offline >= 1)
        OpenPopUp(AdPopUp::OfflineEarnings, offline);
}

void AdManager::RateOrShareCheck(int LvlNo) {
    if (!eng::Http::is_online()) return;
    const auto& c = *M_Ad_Configs;
    // A level in both lists asks for a rating until IsRated changes from "false", then offers
    // sharing. A missing preference reads as "false".
    if (adm::Contains(c.RatingPopInLevels, LvlNo) &&
        eng::Prefs::get_string("IsRated", "false") == "false")
        OpenPopUp(AdPopUp::RatePage);
    else if (adm::Contains(c.SharingPopInLevels, LvlNo))
        OpenPopUp(AdPopUp::SharePage);
}

void AdManager::LevelCompletePopUps(int LvlNo) {
    if (!eng::Http::is_online()) return;
    const auto& c = *M_Ad_Configs;
    // The gift box comes before watch-to-unlock when a level is in both lists, and the return
    // keeps the second page closed.
    if (c.GiftBoxPopDesign == 1 && adm::Contains(c.GiftPopInLevels, LvlNo)) {
        OpenPopUp(AdPopUp::GiftBox);
        return;
    }
    if (c.WatchToUnlockPopDesign == 1 && adm::Contains(c.WatchToUnlockPopList_LC, LvlNo) &&
        eng::Prefs::get_int("UpgradeSingleItemWatch", 0) == 0)
        OpenPopUp(AdPopUp::WatchToUnlock);
}

void AdManager::LevelFailPopUps(int LvlNo) {
    if (!eng::Http::is_online()) return;
    const auto& c = *M_Ad_Configs;
    // Same conditions as after a completed level, but with the separate list for failed levels.
    if (c.WatchToUnlockPopDesign == 1 && adm::Contains(c.WatchToUnlockPopList_LF, LvlNo) &&
        eng::Prefs::get_int("UpgradeSingleItemWatch", 0) == 0)
        OpenPopUp(AdPopUp::WatchToUnlock);
}

void AdManager::ShowRatePopUp() {
    OpenPopUp(AdPopUp::RatePage);
}
void AdManager::ShowSharePopUp() {
    OpenPopUp(AdPopUp::SharePage);
}

// ---------------------------------------------------------------- outside pages and coins

void AdManager::ShowMoreGames() {
    // A publisher without links gives null, and then nothing opens.
    if (const auto* links = PublisherLinks::For(m_publisher))
        PublisherLinks::Open(links->DeveloperPage);
}

void AdManager::PrivayPolicyClick() {
    if (const auto* links = PublisherLinks::For(m_publisher))
        PublisherLinks::Open(links->PrivacyPolicy);
}

void AdManager::Share(int /*rewardCoins*/) {
    if (auto sh = NativeShareHandler::Instance.ref())
        sh->NativeShareLink();
    else
        eng::Log::info("share: no share service in this run");
}

void AdManager::ShowSocialBtns() {
    if (auto p = SocialBtnsController::instance.ref()) p->Open();
}
void AdManager::HideSocialBtns() {
    if (auto p = SocialBtnsController::instance.ref()) p->Close();
}

// Shared by the four social buttons. The page is opened, the key is marked as used, and a positive
// reward is credited two seconds later; zero or less credits nothing.
void AdManager::SocialPage(const std::string& url, const char* key, int rewardCoins) {
    PublisherLinks::Open(url);
    eng::Prefs::set_string(key, "true");
    if (rewardCoins > 0) AddCoinsWithDelay(2, rewardCoins, RewardDescType::Sharing);
}

void AdManager::FBLike(int rewardCoins) {
    SocialPage(PublisherLinks::FacebookPage(), "FacebookUsed", rewardCoins);
}
void AdManager::TwitterFollow(int rewardCoins) {
    SocialPage(PublisherLinks::TwitterPage(), "TwitterUsed", rewardCoins);
}
void AdManager::InstagramFollow(int rewardCoins) {
    SocialPage(PublisherLinks::InstagramPage(), "InstagramUsed", rewardCoins);
}
void AdManager::YoutubeSubscribe(int rewardCoins) {
    SocialPage(PublisherLinks::YoutubePage(), "YoutubeUsed", rewardCoins);
}

void AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
    // Unnamed: several credits may wait at once.
    start_routine(AddCoinsRoutine(waitTime, coins, TypeofDesc));
}

eng::Routine AdManager::AddCoinsRoutine(float waitTime, int coins, RewardDescType desc) {
    co_await eng::wait_seconds(waitTime);
    // Looked up after the wait, so the controller present at that moment is used. Without one, the
    // coins are still credited through the static call.
    if (auto cc = CallbacksController::instance.ref())
        cc->AddCoins(coins, desc, RewardType::Coins);
    else
        CallbacksController::Credit(coins);
}

// ---------------------------------------------------------------- toasts

void AdManager::ShowToast(const std::string& msg) {
    // Kept even when no toast handler exists and the message goes to the log.
    LastToast = msg;
    if (auto t = ToastHandler::Instance.ref())
        t->ShowToast(msg);
    else
        eng::Log::info("toast: " + msg);
}

}  // namespace game
