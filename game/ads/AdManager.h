#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/net/bitmap.h"
#include "game/ads/Actiontype.h"
#include "game/ads/PageType.h"
#include "game/config/Ad_Configs.h"

namespace game {

// Called once with whether the player earned the reward.
using RewardVideoCallback = std::function<void(bool rewarded)>;

// The app-wide ad runner of the first scene. For now: the entries other screens call (without
// effect yet) and the start-up part the configuration reader relies on (the record, the
// promotion images, the rotation reset and the open-menu wait). The ad decisions follow.
class AdManager : public eng::Component {
public:
    static inline eng::Ref<AdManager> instance;

    bool IsShowLaunchAppOpenAdFirstTime = true;
    std::string AllCommonUrl;  // empty: the --config-url setting or the shipped document
    bool b_IslandScape = true;
    std::shared_ptr<Ad_Configs> M_Ad_Configs = std::make_shared<Ad_Configs>();

    std::shared_ptr<const eng::Bitmap> MenuAdTexture, ExitAdTexture;
    std::vector<std::shared_ptr<const eng::Sprite>> MgImgList;  // null: slot still empty
    bool IsMenuLoaded = false;
    bool IsMenuAdShown = false;
    bool IsShownAppOpenAdFirstTime = false;
    bool IsForceHideBannerAd = false;
    int AdIndexAtRAdsList = -1, AdIndexAtVideoRAdsList = -1, AdIndexAtBannerAdsList = -1;
    int SessionCount = 0;

    void awake() override;
    void start() override;

    void RunActions(PageType CurrentPage, int LvlNo, int score);
    void RunActions(Actiontype CurrentAction, int LvlNo, int score);
    void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    void ShowToast(const std::string& msg);
    void ShowMoreGames();

    void SetInitialAdIndex();
    void LoadFirstScene();
    void OpenMenuScene(float waitTime, bool IsFromXml);

private:
    eng::Routine OpenMenuRoutine(float waitTime);
    eng::Routine MenuLoadRoutine();
};

}  // namespace game
