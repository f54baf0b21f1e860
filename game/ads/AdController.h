#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/sdk/ad_object_network.h"
#include "game/ads/AdType.h"

namespace game {

// The only code that talks to the two ad networks: requests and shows per kind on a given
// network, falls back along the preference orders when a load fails or nothing is ready, and
// reports upward (loaded banners and rewarded results to the ad runner, every step to
// analytics). Rewarded results are handed to the game loop through a flag checked each frame.
class AdController : public eng::Component {
public:
    static inline eng::Registered<AdController> Instance;

    // Settings of the build
    std::string AdmobAppOpenID = "house/app-open";
    std::string AdmobInterstialID = "house/interstitial";
    std::string AdmobRewardedID = "house/rewarded";
    std::string AdmobBannerID = "house/banner";
    std::string IronSourceID = "house-app-key";
    bool IsAdMobTest = false;
    std::vector<std::string> TestDeviceIds{"EMULATOR",
                                           "00000000000000000000000000000001",
                                           "00000000000000000000000000000002",
                                           "00000000000000000000000000000003",
                                           "00000000000000000000000000000004",
                                           "00000000000000000000000000000005",
                                           "00000000000000000000000000000006"};
    std::string TargetingKeyword = "game";

    // State
    eng::sdk::FullScreenAdPtr AdmobInterstitialAd, AdmobRewardedAd;
    eng::sdk::BannerViewPtr AdmobBannerView;
    bool IsInterstitialAdRequested = false, IsRewardAdRequested = false,
         IsBannerAdRequested = false;
    bool IsAdmobBannerAdLoaded = false, IsIronsourceBannerAdLoaded = false;
    bool IsShowingAdmobBannerAd = false, IsShowingIronsourceBannerAd = false;
    std::vector<AdType> Interstital_Pref_Order{AdType::Admob}, Rewarded_Pref_Order{AdType::Admob},
        Banner_Pref_Order{AdType::Admob};
    int possibleInterstitialRequestTypeCount = 0, possibleRewardedRequestTypeCount = 0,
        possibleBannerRequestTypeCount = 0;
    int RequestInterstitialLoopCheckCount = 0, RequestRewardedLoopCheckCount = 0,
        RequestBannerLoopCheckCount = 0;
    AdType CurrentInterstitialAdType_Request = AdType::Admob,
           CurrentRewardAdType_Request = AdType::Admob, CurrentBannerAdType_Request = AdType::Admob;
    bool IsVideoRewarded = false;
    bool IsRewardedAdFinished = false;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

    // Interstitials
    void RequestAdmobInterstitial();
    void ShowAdmobInterstitial();
    void RequestIronSourceInterstitialAd();
    void ShowIronSourceInterstitialAd();
    bool IsAdmoInterstitalAvailable() const;
    bool IsIronSourceInterstitialAdAvailable() const;
    // Rewarded videos
    void RequestAdmobRewardedAd();
    void ShowAdmobRewardedAd();
    void ShowIronSourceRewardedVideo();
    bool IsIronSourceRewardedVideoAvailable() const;
    // Banners
    void RequestAdmobBanner();
    void ShowAdmobBannerAd();
    void RequestIronsourceBannerAd();
    void ShowIronsourceBannerAd();
    bool IsBannerAdAvailable() const;
    void HideAdmobBannerAd();
    void HideIronsourceBannerAd();
    void HideAllBannerAds();
    void DestroyAdmobBannerAd();
    void DestroyIronsourceBannerAd();
    bool ValidateIronSource() const;

    void Request_NextPossible_InterstitialAd();
    void Request_NextPossible_RewardedAd();
    void Request_NextPossible_BannerAd();
    void Show_NextPossible_InterstitialAd();
    void Show_NextPossible_RewardAd();
    void Show_NextPossible_BannerAd();
    void SetRewardRequest();

    void OnApplicationPause(bool paused);
    // The --ads setting of the run (else the "AdsMode" preference, else "house").
    static std::string AdsModeSetting();

private:
    void RequestNetwork(AdType t, int kind);
    void ShowAdmobRewardedNow();
    void OnAppStateChanged(bool foreground);
    void ListenToSecondNetwork();
    void FeedHousePictures();
    void RewardedOpened();
    void RewardedClosed();
    uint64_t app_state_sub_ = 0;
    bool rewarded_on_screen_ = false;
    size_t fed_pictures_ = size_t(-1);
};

}  // namespace game
