#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Text;
}

namespace game {

// The gun upgrade page between level selection and the level: browse the guns one at a time,
// unlock them with coins or rewarded videos, buy grenades and fire bottles, and Play with the
// gun on show. The catalogue arrays are scene data, indexed by gun number − 1.
class UpgradeManager : public eng::Component {
public:
    static inline eng::Registered<UpgradeManager> _instance;
    static constexpr int GrenedePrice = 800;
    static constexpr int FireBottlePrice = 1100;

    int mi_UpgradeID = 1;
    std::vector<eng::Ref<eng::GameObject>> mg_Guns;
    std::vector<std::string> ms_GunNames;
    std::vector<float> mf_FireRate, mf_Range, mf_ReloadTime;
    std::vector<int> mi_GunCost;
    std::vector<int> WatchVideoCount;

    eng::Ref<eng::Text> Text_GunName, Text_FireRate, Text_Range, Text_ReloadTime, Text_GunCost;
    eng::Ref<eng::Text> Text_Coins;      // the coin balance
    eng::Ref<eng::Text> Text_ShopCoins;  // the same balance on the supplies shop
    eng::Ref<eng::GameObject> _gVideo, gWatchTxt, _gCoin;
    eng::Ref<eng::GameObject> mg_BtnBuy, mg_BtnYoutube, mg_BtnPlay, mg_BtnNext, mg_BtnPrev;
    eng::Ref<eng::GameObject> mg_WarnPanel;
    eng::Ref<eng::Text> Text_Warnmsg;
    eng::Ref<eng::GameObject> mg_UpgradePanel;  // the browsing view the shop hides
    eng::Ref<eng::GameObject> mg_Consumables;
    eng::Ref<eng::Text> Text_GrenedeCount, Text_FireBottleCount;
    bool _isFromCons = false;

    void awake() override;
    void on_enable() override;

    void OnBtnClick(const std::string& _str);
    void SelectGun(int ID);
    void Call_Consumables(bool _status);
    void Disable_Upgrade();
    void Disable();
    void Dispaly_Gun(float _delay);

    void Check_GunAvailability();
    void PurchaseCheck();
    void Check_Warn();
    void LoadLevel();

    int GunCount() const { return int(ms_GunNames.size()); }
    // "WatchVideo_" + 0-based index: videos watched towards gun `number`.
    static std::string WatchVideoKey(int number);
    // What the player is told when coins are too few for a price.
    static std::string ShortOfCoinsText(int price, int coins);

private:
    eng::Routine DisplayRoutine(float delay);
    void RefreshStock();
    void RefreshCoins();
    void BuyConsumable(int price, bool grenade);
    void ShowVideoCount(int number);
    int NeededVideos(int number) const;
};

}  // namespace game
