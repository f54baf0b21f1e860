#include "game/ads/AdManager.h"

#include "engine/app/application.h"
#include "engine/core/scenes.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/rewarded_video.h"
#include "game/config/ConfigUrls.h"

namespace game {

void AdManager::awake() {
    instance = this;
    M_Ad_Configs->LastAdShownTime = -float(M_Ad_Configs->AdDelay);
    if (AllCommonUrl.empty()) AllCommonUrl = ConfigUrls::Common();
    if (M_Ad_Configs->MenuAdUrl.empty()) M_Ad_Configs->MenuAdUrl = ConfigUrls::Promotion();
    IsMenuLoaded = false;
    IsMenuAdShown = false;
    IsShownAppOpenAdFirstTime = false;
}

void AdManager::start() {
    eng::Application::set_sleep_timeout(eng::Application::kNeverSleep);
    SetInitialAdIndex();
    LoadFirstScene();
    SessionCount = eng::Prefs::get_int("SessionCount", 0);
    eng::Prefs::set_int("SessionCount", SessionCount + 1);
    game_object().name = "AdManager";
}

void AdManager::SetInitialAdIndex() {
    IsForceHideBannerAd = true;
    AdIndexAtRAdsList = AdIndexAtVideoRAdsList = AdIndexAtBannerAdsList = -1;
    M_Ad_Configs->LastAdShownTime = -float(M_Ad_Configs->AdDelay);
    // Advancing from -1 always lands on the first entry.
    AdIndexAtRAdsList = AdIndexAtVideoRAdsList = AdIndexAtBannerAdsList = 0;
}

void AdManager::LoadFirstScene() {
    if (IsMenuLoaded) return;
    OpenMenuScene(MenuAdTexture ? 0.0f : 3.0f, false);
}

void AdManager::OpenMenuScene(float waitTime, bool /*IsFromXml*/) {
    stop_routine("OpenMenuRoutine");
    start_routine("OpenMenuRoutine", OpenMenuRoutine(waitTime));
}

eng::Routine AdManager::OpenMenuRoutine(float waitTime) {
    co_await eng::wait_seconds(waitTime);
    if (IsMenuLoaded) co_return;
    IsMenuLoaded = true;
    co_await eng::next_frame();
    auto& scenes = eng::Scenes::manager();
    std::string menu = scenes.name_of_index(1);
    if (!menu.empty()) scenes.load_async(menu);
}

void AdManager::RunActions(PageType, int, int) {}
void AdManager::RunActions(Actiontype, int, int) {}
// The rotation over the configured networks follows; the one network answers for now.
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    eng::sdk::rewarded_video().show(std::move(SuccessCallback));
}
void AdManager::ShowToast(const std::string&) {}
void AdManager::ShowMoreGames() {}

}  // namespace game
