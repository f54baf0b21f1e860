/*
 * Maps button names to ad manager calls so that each operation can be tried by hand. On start it
 * shows the coin counter and, after the menu delay, reports the menu page to the ad manager. The
 * manager is looked up on use, and its calls are skipped when it is absent.
 */
#include "game/ads/MenuSample.h"

#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdController.h"
#include "game/ads/AdManager.h"
#include "game/state/SceneNames.h"

namespace game {

int MenuSample::MyCoins() {
    // A counter that was never stored reads as 100, so the first rewarded video brings it to 1100.
    return eng::Prefs::get_int("MyCoins", 100);
}

void MenuSample::ShowCoins() {
    if (CoinsTxt) CoinsTxt->text = "Coins:" + std::to_string(MyCoins());
}

void MenuSample::start() {
    ShowCoins();
    const float delay = AdManager::instance ? AdManager::instance->menuAdDelay : 1.0f;
    invoke("MenuActions", delay, [] {
        if (auto am = AdManager::instance.ref()) am->RunActions(PageType::Menu, 1, 0);
    });
}

bool MenuSample::OnBtnClick(const std::string& name) {
    auto am = AdManager::instance.ref();
    // A video's answer may come after this menu is gone, so the callback keeps a Ref to test
    // rather than the bare pointer.
    eng::Ref<MenuSample> self = this;
    if (name == "PlayClick") {
        eng::Scenes::load(SceneNames::LevelSelectionSample);
        if (am) am->RunActions(Actiontype::Menu_Play, 1, 0);
    } else if (name == "WatchVideo") {
        if (am)
            am->ShowRewardVideoWithCallback([self](bool rewarded) {
                if (!rewarded) return;
                // The coins are stored before the label is touched, so the reward is kept even if
                // the menu no longer exists. MyCoins() is read at this moment, not when the video
                // was requested, so changes made in between are not lost.
                eng::Prefs::set_int("MyCoins", MyCoins() + 1000);
                if (self) self->ShowCoins();
                if (auto m = AdManager::instance.ref()) m->ShowToast("1000 coins added");
            });
    } else if (name == "ShowRewardVideoAd" || name == "ShowRewardedAd") {
        if (am)
            am->ShowRewardVideoWithCallback([](bool rewarded) {
                if (auto m = AdManager::instance.ref(); m && rewarded) m->ShowToast(" Rewarded ");
            });
    } else if (name == "ShowAd" || name == "ShowInterstitialAd") {
        if (am) am->ShowAd();
    } else if (name == "ReuestInterstitialAd") {
        if (am) am->RequestAd();
    } else if (name == "ReuestRewardedAd") {
        if (am) am->RequestRewardVideo();
    } else if (name == "CheckNShowBannerAd" || name == "HideBannerAd") {
        if (am) {
            // Both buttons share one path: the two flags are set to opposite values first, and
            // CheckNShowBannerAd is then called for showing and hiding alike.
            const bool show = name == "CheckNShowBannerAd";
            am->IsShowBannerAd = show;
            am->IsForceHideBannerAd = !show;
            am->CheckNShowBannerAd();
        }
    } else if (name == "MoreGamesClick") {
        if (am) am->ShowMoreGames();
    } else if (name == "FBShareClick") {
        if (am) am->Share(0);
    } else if (name == "ValidateIronSource") {
        if (auto ctl = AdController::Instance.ref())
            eng::Log::info(std::string("second network integration: ") +
                           (ctl->ValidateIronSource() ? "valid" : "not valid"));
    } else if (name == "AdsCheckButtonClick") {
        eng::Scenes::load(SceneNames::AdsCheckPage);
    } else if (name == "LBClick") {
        if (am) am->ShowLeaderBoards();
    } else if (name == "ACHClick") {
        if (am) am->ShowAchievements();
    } else if (name == "SubmitScore") {
        if (am) am->SubmitScore(1000);
    } else if (name == "FBLoginClick" || name == "LoadIronSourceAd" || name == "ShowIronSourceAd" ||
               name == "ShowIronSourceVideoAd" || name == "RequestNativeAd" ||
               name == "ShowNativeAd") {
        // Accepted; nothing to do on this platform.
    } else {
        return false;
    }
    // True means the name is known, not that something happened: it is also returned when the ad
    // manager is absent.
    return true;
}

}  // namespace game
