#pragma once
#include <string>
#include <vector>

#include "game/config/Ad_BannerAtPage.h"
#include "game/config/Ad_ButtonAction.h"

namespace game {

// The advertising configuration record shared by the ad layer. InitValues puts the per-run
// defaults back; the remote configuration then replaces fields one by one.
class Ad_Configs {
public:
    static constexpr int kActionCount = 9;
    static constexpr int kPageCount = 10;

    std::string LocalVersion;
    std::string LiveVersion = "-1";
    int AdDelay = 20;
    float LastAdShownTime = -20;
    int AdStartFromlvl = 0;
    int IsDebugOn = 1;
    int IsAdsOn = 1;
    int IsMenuAdOn = 1;
    int IsNativeAdOn = 0;
    int IsRwdAdBreakEnabled = 0;
    std::vector<int> RatingPopInLevels{2, 5};
    std::vector<int> SharingPopInLevels{500};
    std::vector<int> GiftPopInLevels;
    std::vector<int> GiftBoxCoinsList;
    std::vector<int> WatchToUnlockPopList_LC;
    std::vector<int> WatchToUnlockPopList_LF;
    std::vector<int> RotationAdsList{1, 2};
    std::vector<int> RotationVideoAdsList{1, 2};
    std::vector<int> RotationBannerAdsList{1, 2};
    std::vector<int> AdPriorityList{1, 1, 1};  // stored value; not reset per run
    std::vector<Ad_ButtonAction> M_Ad_ButtonAction;
    std::vector<Ad_BannerAtPage> M_Ad_BannerAtPage;
    std::string MenuAdImgLink, MenuAdLinkTo;
    std::string ExitAdImgLink, ExitAdLinkTo;
    std::string MenuAdUrl;
    std::vector<std::string> MgImgLinkList, MgLinkToList;
    // Stored design switches: 1 offers the pop-up.
    float SharePopDesign = 1;
    float WatchToUnlockPopDesign = 1;
    float GiftBoxPopDesign = 1;
    float DailyGiftsPopDesign = 1;
    float OfflineEarningsPopDesign = 1;
    float CoinsAddedPopDesign = 1;

    Ad_Configs() { InitValues(); }
    void InitValues();

    bool IsActionActive(Actiontype a) const;
    bool IsBannerAtPage(PageType p) const;
};

}  // namespace game
