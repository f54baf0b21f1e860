/*
 * Forwards HUD events to whichever sound, ad and analytics singletons exist in the run. Each
 * function looks its service up at the moment of the call, so services may appear or go at any
 * time and nothing is cached here. The HUD's own small enums are translated to the ad runner's
 * types here, which keeps the service headers out of HudServices.h.
 */
#include "game/hud/HudServices.h"

#include "engine/audio/audio_source.h"
#include "game/ads/AdManager.h"
#include "game/level/LevelHooks.h"
#include "game/services/FirebaseAnalytics_Orvo.h"
#include "game/services/FirebaseController.h"
#include "game/services/Sound_Manager.h"
#include "game/services/SoundsManager.h"
#include "game/ui/PageAnimHandler.h"

namespace game::hud_services {

// Stops the other sounds before playing, as the reverse order would silence the new sound as well.
void PlaySoundAfterStopAll(Sound s) {
    auto* sm = Sound_Manager::_instance.get();
    if (!sm) return;
    sm->Stop_AllSounds();
    const auto& src = s == Sound::LevelComplete ? sm->Sound_Levelcomplete : sm->Sound_LeveFail;
    if (src) src->play();
}

void StopPlayerBulletSound() {
    if (auto* s = SoundsManager::myScript.get()) s->StopAllSounds();
}

void RunAction(Action a, int level, int coins) {
    if (auto* ad = AdManager::instance.get())
        ad->RunActions(a == Action::Lvl_Win ? Actiontype::Lvl_Win : Actiontype::Lvl_Fail, level,
                       coins);
}

void RunPage(Page p, int level, int coins) {
    if (auto* ad = AdManager::instance.get())
        ad->RunActions(p == Page::LCPage ? PageType::LCPage : PageType::LFPage, level, coins);
}

// With no ad runner the callback is dropped without being called, so a caller must not wait for a
// false result.
void ShowRewardVideo(std::function<void(bool)> cb) {
    if (auto* ad = AdManager::instance.get()) ad->ShowRewardVideoWithCallback(std::move(cb));
}

void ShowMoreGames() {
    if (auto* ad = AdManager::instance.get()) ad->ShowMoreGames();
}

void Toast(const std::string& msg) {
    if (auto* ad = AdManager::instance.get()) ad->ShowToast(msg);
}

// The LevelHooks function is a fallback for runs without the Firebase controller; an event never
// goes to both.
void LogEvent(const std::string& name) {
    if (auto* fc = FirebaseController::Instance.get())
        fc->LogFirebaseEvent(name, "", "");
    else if (LevelHooks::LogEvent)
        LevelHooks::LogEvent(name);
}

void SetAnalyticsStartFrom(int v) {
    if (FirebaseAnalytics_Orvo::_instance) FirebaseAnalytics_Orvo::_iStartFrom = v;
}

// The start marker is cleared before the call, so anything the call reads from it is already 0.
void LevelCompleteAnalytics(int level) {
    if (auto* a = FirebaseAnalytics_Orvo::_instance.get()) {
        FirebaseAnalytics_Orvo::_iStartFrom = 0;
        a->Call_LCAnalytics(level);
    }
}

void LevelFailAnalytics(int level) {
    if (auto* a = FirebaseAnalytics_Orvo::_instance.get()) {
        FirebaseAnalytics_Orvo::_iStartFrom = 0;
        a->Call_LFAnalytics(level);
    }
}
// A page without an animator is left as it is; showing the page is the caller's job.
void PageTweenIn(const eng::Ref<eng::GameObject>& page) {
    if (!page) return;
    if (auto* anim = page->get_component<PageAnimHandler>()) anim->Call_TweenIn();
}

}  // namespace game::hud_services
