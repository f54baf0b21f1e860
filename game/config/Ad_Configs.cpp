/*
 * Fills the advertising record with its defaults and answers whether an action or page has its ad
 * switched on. The two switch tables are indexed by enum value, so InitValues must build them
 * before a lookup can succeed.
 */
#include "game/config/Ad_Configs.h"

#include "engine/app/application.h"

namespace game {

void Ad_Configs::InitValues() {
    LocalVersion = eng::Application::version();
    LiveVersion = "-1";
    AdDelay = 20;
    // Puts the last ad one full delay before time zero: at clock 0, 20 seconds already count as
    // elapsed.
    LastAdShownTime = -float(AdDelay);
    AdStartFromlvl = 0;
    IsDebugOn = 1;
    IsAdsOn = 1;
    IsMenuAdOn = 1;
    IsNativeAdOn = 0;
    IsRwdAdBreakEnabled = 0;
    RatingPopInLevels = {2, 5};
    SharingPopInLevels = {500};
    // Emptied because XMLReader appends to the gift and unlock lists instead of replacing them.
    GiftPopInLevels.clear();
    GiftBoxCoinsList.clear();
    WatchToUnlockPopList_LC.clear();
    WatchToUnlockPopList_LF.clear();
    RotationAdsList = {1, 2};
    RotationVideoAdsList = {1, 2};
    RotationBannerAdsList = {1, 2};
    // Entry i must describe action i, since lookups use the value as the position.
    M_Ad_ButtonAction.assign(kActionCount, {});
    for (int i = 0; i < kActionCount; ++i) {
        M_Ad_ButtonAction[size_t(i)].CurrentAction = Actiontype(i);
        M_Ad_ButtonAction[size_t(i)].IsActive =
            i == int(Actiontype::Lvl_Win) || i == int(Actiontype::Lvl_Fail);
    }
    M_Ad_BannerAtPage.assign(kPageCount, {});
    for (int i = 0; i < kPageCount; ++i) {
        M_Ad_BannerAtPage[size_t(i)].CurrentPage = PageType(i);
        M_Ad_BannerAtPage[size_t(i)].IsActive = i == int(PageType::Pause);
    }
    MenuAdImgLink.clear();
    MenuAdLinkTo.clear();
    ExitAdImgLink.clear();
    ExitAdLinkTo.clear();
    MenuAdUrl.clear();
    MgImgLinkList.clear();
    MgLinkToList.clear();
}

bool Ad_Configs::IsActionActive(Actiontype a) const {
    // A value outside the table, even a negative one that wraps to a huge size_t, reads as
    // inactive.
    size_t i = size_t(a);
    return i < M_Ad_ButtonAction.size() && M_Ad_ButtonAction[i].IsActive;
}

bool Ad_Configs::IsBannerAtPage(PageType p) const {
    size_t i = size_t(p);
    return i < M_Ad_BannerAtPage.size() && M_Ad_BannerAtPage[i].IsActive;
}

}  // namespace game
