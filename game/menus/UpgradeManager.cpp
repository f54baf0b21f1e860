/*
 * Runs the gun page around mi_UpgradeID, the 1-based number of the gun on show. Browsing changes
 * that number and starts the display routine, which after a delay shows the model, its figures and
 * its price or ownership. OnBtnClick routes buttons by name to browsing, buying, supplies or the
 * level start. Ownership, video counts and coins are read from saved state when needed, so a
 * refresh has to follow each change, and a purchase writes its parts in one Prefs batch.
 */
#include "game/menus/UpgradeManager.h"

#include <sstream>

#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/menus/MenuHandler.h"
#include "game/services/Services.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace {

// An unset scene reference is skipped, so the page still works without some of its widgets.
void upgrade_set_active(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->set_active(on);
}

void upgrade_set_text(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// A figure in its shortest decimal form: 45, 2.5, 77.5.
std::string upgrade_figure(float v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// Gun numbers start at 1, so gun 3 reads v[2]. A number outside the array gives the fallback: a
// gun with no entry in WatchVideoCount needs 0 videos and is sold for coins.
template <class T>
T upgrade_at(const std::vector<T>& v, int number, T fallback = T{}) {
    return number >= 1 && size_t(number) <= v.size() ? v[size_t(number - 1)] : fallback;
}

// Marks gun `number` unlocked, rewriting the whole flag string (a short one is first padded
// with locked guns, so a damaged record cannot turn a purchase into nothing).
void upgrade_unlock_flag(int number) {
    std::string flags = StaticVariables::strUnlockedDinos();
    // With a five-gun reference, "11" becomes "11000", and unlocking gun 4 then gives "11010". A
    // number beyond the padded string changes nothing.
    if (flags.size() < StaticVariables::strUnlockedGunRef.size())
        flags.resize(StaticVariables::strUnlockedGunRef.size(), '0');
    if (number < 1 || size_t(number) > flags.size()) return;
    flags[size_t(number - 1)] = '1';
    StaticVariables::set_strUnlockedDinos(flags);
}

}  // namespace

// The key counts from 0 while guns count from 1: gun 3 is stored under "WatchVideo_2".
std::string UpgradeManager::WatchVideoKey(int number) {
    return "WatchVideo_" + std::to_string(number - 1);
}

void UpgradeManager::awake() {
    _instance = this;
    // Only missing counters are set to 0, so videos already watched survive a restart.
    for (int n = 1; n <= GunCount(); ++n)
        if (!eng::Prefs::has_key(WatchVideoKey(n))) eng::Prefs::set_int(WatchVideoKey(n), 0);
}

void UpgradeManager::on_enable() {
    mi_UpgradeID = StaticVariables::mi_SelectedGun();
    // The saved gun may not fit this catalogue; the page then starts from the first one.
    if (mi_UpgradeID < 1 || mi_UpgradeID > GunCount()) mi_UpgradeID = 1;
    Dispaly_Gun(0.1f);
    services::ApplySoundSwitch();
    services::PlayMenuMusic();
    services::RunPage(services::Page::Upgrade, 1, 0);
    RefreshCoins();
    RefreshStock();
}

void UpgradeManager::OnBtnClick(const std::string& _str) {
    services::PlayButtonSound();
    if (_str == "Btn_NextUpgrade") {
        // Browsing stops at both ends instead of wrapping round.
        if (mi_UpgradeID < GunCount()) SelectGun(mi_UpgradeID + 1);
    } else if (_str == "Btn_PrevUpgrade") {
        if (mi_UpgradeID > 1) SelectGun(mi_UpgradeID - 1);
    } else if (_str == "Btn_Buy") {
        PurchaseCheck();
    } else if (_str == "Btn_Play") {
        if (StaticVariables::IsGunUnlocked(mi_UpgradeID)) {
            services::LogEvent("UpgradePage_Play");
            LoadLevel();
        } else {
            // Play on a locked gun becomes a purchase attempt. Even if it succeeds, the level
            // starts only on another press.
            OnBtnClick("Btn_Buy");
        }
    } else if (_str == "Btn_Back") {
        if (auto* menu = MenuHandler::_instance.get()) {
            menu->Call_Upgrade(false);
            menu->Call_LvlSel(true);
        }
    } else if (_str == "Btn_BuyGrenede") {
        BuyConsumable(GrenedePrice, true);
    } else if (_str == "Btn_BuyFireBottle") {
        BuyConsumable(FireBottlePrice, false);
    } else if (_str == "Btn_Youtube") {
        invoke("YoutubeHook", 1.0f, [] {});
    }
}

std::string UpgradeManager::ShortOfCoinsText(int price, int coins) {
    return "Not enough coins: " + std::to_string(price) + " needed, you have " +
           std::to_string(coins);
}

void UpgradeManager::BuyConsumable(int price, bool grenade) {
    const int coins = Progress::Coins();
    // Having exactly the price is enough: 800 coins buy a grenade, 799 bring the toast.
    if (coins < price) {
        services::Toast(ShortOfCoinsText(price, coins));
        return;
    }
    {
        // The coins and the item land together: a kill between them must not take one alone.
        eng::Prefs::Batch batch;
        Progress::Spend(price);
        if (grenade)
            StaticVariables::set_iGrenedeCount(StaticVariables::_iGrenedeCount() + 1);
        else
            StaticVariables::set_iFireBottleCount(StaticVariables::_iFireBottleCount() + 1);
    }
    RefreshStock();
}

void UpgradeManager::SelectGun(int ID) {
    // Set at once, while the display waits; the routine reads the number after its delay and so
    // shows the latest choice.
    mi_UpgradeID = ID;
    Dispaly_Gun(0.15f);
}

void UpgradeManager::Call_Consumables(bool _status) {
    _isFromCons = _status;
    upgrade_set_active(mg_UpgradePanel, !_status);
    upgrade_set_active(mg_Consumables, _status);
    if (_status) {
        // The gun models are switched off separately from the panel; leaving the shop brings the
        // current one back through Dispaly_Gun.
        Disable_Upgrade();
    } else {
        services::PageTweenIn(eng::Ref<eng::GameObject>(&game_object()));
        Dispaly_Gun(0);
    }
    RefreshStock();
}

void UpgradeManager::Disable_Upgrade() {
    for (auto& g : mg_Guns) upgrade_set_active(g, false);
}

void UpgradeManager::Disable() {
    // Clears the registration only if it is this page's own.
    if (_instance.get() == this) _instance = nullptr;
}

void UpgradeManager::Dispaly_Gun(float _delay) {
    start_routine("Dispaly_Gun", DisplayRoutine(_delay));
}

eng::Routine UpgradeManager::DisplayRoutine(float delay) {
    co_await eng::wait_seconds(delay);
    Check_Warn();
    // Hiding every model first means it doesn't matter which gun was on show before.
    Disable_Upgrade();
    const int id = mi_UpgradeID;
    // The model list may be shorter than the name list or hold empty entries; the texts and
    // buttons below are updated all the same.
    if (id >= 1 && size_t(id) <= mg_Guns.size() && mg_Guns[size_t(id - 1)]) {
        eng::GameObject& gun = *mg_Guns[size_t(id - 1)];
        gun.set_active(true);
        eng::tween::stop(gun, "slide");
        eng::Vec3 at = gun.transform().local_position();
        eng::tween::Options o;
        o.time = 0.15f;
        o.local = true;
        o.name = "slide";
        eng::tween::move_from(gun, {-15, at.y, at.z}, o);
    }
    // The arrows vanish at the same limits at which OnBtnClick stops browsing.
    upgrade_set_active(mg_BtnNext, id < GunCount());
    upgrade_set_active(mg_BtnPrev, id > 1);
    upgrade_set_text(Text_GunName, upgrade_at(ms_GunNames, id));
    upgrade_set_text(Text_FireRate, upgrade_figure(upgrade_at(mf_FireRate, id)) + " %");
    upgrade_set_text(Text_Range, upgrade_figure(upgrade_at(mf_Range, id)) + " %");
    upgrade_set_text(Text_ReloadTime, upgrade_figure(upgrade_at(mf_ReloadTime, id)) + "s");
    Check_GunAvailability();
    RefreshCoins();
}

int UpgradeManager::NeededVideos(int number) const {
    return upgrade_at(WatchVideoCount, number);
}

void UpgradeManager::ShowVideoCount(int number) {
    upgrade_set_text(Text_GunCost, std::to_string(eng::Prefs::get_int(WatchVideoKey(number), 0)) +
                                       "/" + std::to_string(NeededVideos(number)));
}

// Puts the price area into one of three states: owned, paid for with videos, or paid for with
// coins. It reads the saved flags, so call it after a purchase has been written.
void UpgradeManager::Check_GunAvailability() {
    const int id = mi_UpgradeID;
    if (StaticVariables::IsGunUnlocked(id)) {
        upgrade_set_active(mg_BtnYoutube, false);
        upgrade_set_active(mg_BtnBuy, false);
        // An owned gun shows no price: the last locked gun's would be left standing otherwise.
        upgrade_set_active(_gCoin, false);
        upgrade_set_active(_gVideo, false);
        upgrade_set_active(gWatchTxt, false);
        upgrade_set_text(Text_GunCost, "OWNED");
        return;
    }
    upgrade_set_active(_gCoin, false);
    upgrade_set_active(_gVideo, false);
    upgrade_set_active(gWatchTxt, false);
    // With 1 of 3 videos watched the label reads "1/3"; a gun that needs 0 goes straight to its
    // coin price.
    if (eng::Prefs::get_int(WatchVideoKey(id), 0) < NeededVideos(id)) {
        upgrade_set_active(_gVideo, true);
        upgrade_set_active(gWatchTxt, true);
        ShowVideoCount(id);
    } else {
        upgrade_set_active(_gCoin, true);
        upgrade_set_active(mg_BtnBuy, true);
        upgrade_set_active(mg_BtnYoutube, false);
        upgrade_set_text(Text_GunCost, std::to_string(upgrade_at(mi_GunCost, id)));
    }
}

void UpgradeManager::PurchaseCheck() {
    const int id = mi_UpgradeID;
    if (id < 1 || id > GunCount() || StaticVariables::IsGunUnlocked(id)) return;
    const std::string gun = std::to_string(id);
    // The same test as in Check_GunAvailability, so the purchase follows the kind of price on
    // show.
    if (eng::Prefs::get_int(WatchVideoKey(id), 0) < NeededVideos(id)) {
        services::LogEvent("RewardVideo_Upgrade_" + gun + "_Call");
        // The answer may come after the player has browsed on: it counts for the gun asked for.
        eng::Ref<UpgradeManager> self(this);
        // Copied for the callback, which can then finish the unlock even if the page no longer
        // exists.
        const int needed = NeededVideos(id);
        services::ShowRewardVideo([self, id, gun, needed](bool rewarded) {
            if (!rewarded) return;
            services::LogEvent("RewardVideo_Upgrade_" + gun + "_Finish");
            const std::string key = WatchVideoKey(id);
            // The count is read again when the answer arrives, so videos finished in the meantime
            // are included.
            const int watched = eng::Prefs::get_int(key, 0) + 1;
            {
                // The last video's count and the gun it pays for land together.
                eng::Prefs::Batch batch;
                eng::Prefs::set_int(key, watched);
                // Equality makes the unlock happen on one video only: with 3 needed and 2 saved,
                // this one makes 3 and sets the flag.
                if (watched == needed) upgrade_unlock_flag(id);
            }
            // Progress is saved either way; only the labels depend on the page still showing this
            // gun.
            const bool showing = self && self->mi_UpgradeID == id;
            if (showing) self->ShowVideoCount(id);
            if (watched == needed) {
                if (showing) self->Check_GunAvailability();
                services::Toast("Gun Unlocked Successfully!");
            }
        });
        return;
    }
    const int coins = Progress::Coins();
    const int price = upgrade_at(mi_GunCost, id);
    if (coins < price) {
        services::Toast(ShortOfCoinsText(price, coins));
        return;
    }
    upgrade_set_active(mg_WarnPanel, false);
    {
        // The price and the gun land together, or neither does.
        eng::Prefs::Batch batch;
        Progress::Spend(price);
        upgrade_unlock_flag(id);
    }
    // Runs after the batch, when the flag is written, and so turns the price into "OWNED".
    Check_GunAvailability();
    RefreshCoins();
}

void UpgradeManager::Check_Warn() {
    struct Row {
        int level, weak, strong1, strong2;
    };
    // Each row gives a level, the gun whose lack brings the warning, and two stronger guns that
    // make it needless. On level 8, a locked gun 3 raises the panel, but owning gun 4 or 5 takes
    // it down again.
    static constexpr Row rows[] = {{4, 2, 3, 4}, {8, 3, 4, 5}, {12, 4, 5, 6}};
    const int level = Progress::CurrentLevel();
    for (const Row& r : rows) {
        if (r.level != level) continue;
        if (!StaticVariables::IsGunUnlocked(r.weak)) {
            upgrade_set_active(mg_WarnPanel, true);
            upgrade_set_text(Text_Warnmsg, "Gun Upgrade recommended for Better GamePlay.");
        }
        // Has to come after the warning, as it overrules it. On levels without a row the panel is
        // left as it was.
        if (StaticVariables::IsGunUnlocked(r.strong1) || StaticVariables::IsGunUnlocked(r.strong2))
            upgrade_set_active(mg_WarnPanel, false);
    }
}

void UpgradeManager::LoadLevel() {
    // Saves the gun on show as the selected one, which on_enable reads when the page opens again.
    StaticVariables::set_mi_SelectedGun(mi_UpgradeID);
    StaticVariables::SetSceneToLoadForCurrentLevel();
    StaticVariables::LoadThroughLoading(StaticVariables::_sSceneToLoad);
}

// Shows the saved counts, so a purchase has to be written before this is called.
void UpgradeManager::RefreshStock() {
    upgrade_set_text(Text_GrenedeCount, std::to_string(StaticVariables::_iGrenedeCount()));
    upgrade_set_text(Text_FireBottleCount, std::to_string(StaticVariables::_iFireBottleCount()));
    RefreshCoins();
}

void UpgradeManager::RefreshCoins() {
    const std::string coins = std::to_string(Progress::Coins());
    upgrade_set_text(Text_Coins, coins);
    upgrade_set_text(Text_ShopCoins, coins);
}

}  // namespace game
