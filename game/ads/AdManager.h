#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/net/bitmap.h"
#include "game/ads/Actiontype.h"
#include "game/ads/AdPopUpPage.h"
#include "game/ads/GameCategory.h"
#include "game/ads/PageType.h"
#include "game/ads/RewardDescType.h"
#include "game/ads/e_publisher.h"
#include "game/config/Ad_Configs.h"

namespace eng {
class Text;
class Image;
class AsyncLoad;
}  // namespace eng

namespace game {

// Called once with whether the player earned the reward.
using RewardVideoCallback = std::function<void(bool rewarded)>;

// The app-wide ad runner of the first scene: the start-up loading screen and the wait before the
// menu, the ad decisions at every page and action from the configuration record, the one entry
// for rewarded videos, outside pages with their small rewards; toasts and sharing pass to their
// services. It never talks to an ad network itself; the ad network controller does.
class AdManager : public eng::Component {
public:
    static inline eng::Registered<AdManager> instance;

    // Settings of the build
    bool IsShowLaunchAppOpenAdFirstTime = true;
    e_publisher m_publisher = e_publisher::Marbleworth;
    std::string AllCommonUrl;  // empty: the --config-url setting or the shipped document
    GameCategory Game_Category = GameCategory::Action;
    bool b_IslandScape = true;
    float menuAdDelay = 1;
    int RewardToWatchAnotherVideo = 0;
    int OfflineBonus_Hour = 200;
    int DailyBonus = 1000;
    std::shared_ptr<Ad_Configs> M_Ad_Configs = std::make_shared<Ad_Configs>();
    eng::Ref<eng::GameObject> Loading;
    eng::Ref<eng::Text> LoadingTxt;
    eng::Ref<eng::Image> LoadingBar;
    eng::Ref<eng::GameObject> EventSystemObj;
    eng::Ref<eng::GameObject> Upgrades_N_Camera;

    // State
    std::shared_ptr<const eng::Bitmap> MenuAdTexture, ExitAdTexture;
    std::vector<std::shared_ptr<const eng::Sprite>> MgImgList;  // null: slot still empty
    bool IsMenuLoaded = false;
    bool IsMenuAdShown = false;
    bool IsShownAppOpenAdFirstTime = false;
    bool IsShowBannerAd = false;
    bool IsForceHideBannerAd = false;
    int AdIndexAtRAdsList = -1, AdIndexAtVideoRAdsList = -1, AdIndexAtBannerAdsList = -1;
    int CurrentLevel = 0;
    bool RequestRwdFirstTime = false;
    RewardVideoCallback RewardSuccessEvent;
    float DummyLoadingvalue = 0.5f, DummyLoadingPercentage = 0, FinalLoadingPercentage = 0;
    int SessionCount = 0;
    std::string LastToast;  // the latest toast text

    void awake() override;
    void start() override;
    void update() override;

    void RunActions(PageType CurrentPage, int LvlNo, int score);
    void RunActions(Actiontype CurrentAction, int LvlNo, int score);
    void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    void ShowToast(const std::string& msg);
    void ShowMoreGames();
    void PrivayPolicyClick();
    void Share(int rewardCoins);
    void ShowRatePopUp();
    void ShowSharePopUp();
    void ShowSocialBtns();
    void HideSocialBtns();
    void FBLike(int rewardCoins);
    void TwitterFollow(int rewardCoins);
    void InstagramFollow(int rewardCoins);
    void YoutubeSubscribe(int rewardCoins);
    void AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
    void CheckNShowBannerAd();
    void hideBannerAd();
    void RequestAd();
    void ShowAd();
    void RequestRewardVideo();
    void SetInitialAdIndex();
    void LoadFirstScene();
    void OpenMenuScene(float waitTime, bool IsFromXml);
    void VideoWatchedSuccessfully(bool isRewarded);
    // Accepted and without effect.
    void EnableParticlesCamera() {}
    void DisableParticlesCamera() {}
    void ShowLeaderBoards() {}
    void ShowAchievements() {}
    void SubmitScore(int) {}

    // From the ad network controller: a rewarded video is coming on screen for the stored
    // callback; and: no rewarded video can be shown anywhere.
    void RewardedVideoShowing();
    void RewardedVideoUnavailable();

    // Rotation steps (public for the ad test menu and tests).
    void AdvanceInterstitialIndex();
    void AdvanceRewardedIndex();
    void AdvanceBannerIndex();
    bool IsOtherAdNetworkAvailable(int Value);
    // Opens a page of the ad layer if the scene has it; false when it has not.
    bool OpenPopUp(AdPopUp kind, double value = 0);

private:
    eng::Routine OpenMenuRoutine(float waitTime);
    eng::Routine MenuLoadRoutine();
    eng::Routine AddCoinsRoutine(float waitTime, int coins, RewardDescType desc);
    void RewardedPreload();
    void RequestBanner();
    void ReopenPopUps();
    void RateOrShareCheck(int LvlNo);
    void LevelCompletePopUps(int LvlNo);
    void LevelFailPopUps(int LvlNo);
    void DeliverReward(bool rewarded);
    void SocialPage(const std::string& url, const char* key, int rewardCoins);
    void UpdateLoading();
    void SceneLoaded(int build_index);

    std::shared_ptr<eng::AsyncLoad> menu_load_;
    uint64_t seen_scene_loads_ = 0;
    // The rewarded request waiting for its answer: the scene load it was made in, whether a
    // video came on screen for it, and whether the answer is "none available".
    uint64_t reward_scene_ = 0;
    bool reward_shown_ = false;
    bool reward_unavailable_ = false;
};

}  // namespace game
