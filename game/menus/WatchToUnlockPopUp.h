#pragma once
#include <vector>

#include "engine/core/object.h"
#include "game/ads/AdPopUpPage.h"

namespace eng {
class Text;
}

namespace game {

// The offer, made by the ad runner after some level results, to unlock one showcase item by
// watching a rewarded video; after a watched video it shows the unlocked item.
class WatchToUnlockPopUp : public AdPopUpPage {
public:
    WatchToUnlockPopUp() : AdPopUpPage(AdPopUp::WatchToUnlock) {}
    static inline eng::Registered<WatchToUnlockPopUp> instance;

    eng::Ref<eng::GameObject> PopUp;
    eng::Ref<eng::GameObject> NoThanksBtn;
    eng::Ref<eng::GameObject> WatchTounlockPop;
    eng::Ref<eng::GameObject> CongratulationsPop;
    eng::Ref<eng::GameObject> ShowcaseCamera;  // switched on while the pop-up shows a model
    bool IsShowUnlockedPop = false;
    std::vector<eng::Ref<eng::GameObject>> AllUpgrades;  // model of item UnlockUpgradeIndexs[i]
    int SelectedUpgradeIndex = 0;
    std::vector<int> UnlockUpgradeIndexs;

    void awake() override;

    void Open();
    void Open(double) override { Open(); }
    void WatchToUnlockBtnClick();
    void ContinueBtnClick();
    void Close() override;
    bool IsOpened() const override { return PopUp && PopUp->active_in_hierarchy(); }
    void FadeIn();

    static bool IsItemUnlocked(int item);

private:
    eng::Text* NoThanksLabel() const;
};

}  // namespace game
