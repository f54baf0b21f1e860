#include "game/services/Services.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/sdk/rewarded_video.h"
#include "game/ads/AdManager.h"
#include "game/services/FirebaseAnalytics_Orvo.h"
#include "game/services/FirebaseController.h"
#include "game/services/Sound_Manager.h"
#include "game/services/SoundsManager.h"
#include "game/state/StaticVariables.h"
#include "game/ui/PageAnimHandler.h"

namespace game::services {

void PlaySoundAfterStopAll(Sound s) {
    auto* sm = Sound_Manager::_instance.get();
    if (!sm) return;
    sm->Stop_AllSounds();
    const auto& src = s == Sound::LevelComplete ? sm->Sound_Levelcomplete : sm->Sound_LeveFail;
    if (src) src->play();
}

void StopAllSounds() {
    if (auto* sm = Sound_Manager::_instance.get()) sm->Stop_AllSounds();
}

void StartLevelMusic() {
    auto* sm = Sound_Manager::_instance.get();
    if (!sm) return;
    eng::Audio::set_master_volume(float(StaticVariables::_iSoundStatus()));
    sm->Stop_AllSounds();
    if (sm->Sound_PlayBG) sm->Sound_PlayBG->play();
}

void PlayBulletSound(eng::Vec3 at, float volume) {
    if (auto* sm = Sound_Manager::_instance.get(); sm && sm->Sound_Bullet)
        eng::Audio::play_clip_at_point(sm->Sound_Bullet->clip, at, volume);
}

void PlayEffect(const char* clip, eng::Vec3 at, float volume) {
    // Effects belong to the sound service: a run without it (a test, a level alone) is quiet.
    if (!Sound_Manager::_instance) return;
    eng::Audio::play_clip_at_point(eng::Audio::clip(clip), at, volume);
}

void StartMenuMusic() {
    auto* sm = Sound_Manager::_instance.get();
    if (!sm) return;
    sm->Stop_AllSounds();
    if (sm->Sound_Menu) sm->Sound_Menu->play();
}

void PlayButtonSound() {
    if (auto* sm = Sound_Manager::_instance.get(); sm && sm->Sound_Button) sm->Sound_Button->play();
}

void PlayExplosionSound(eng::Vec3 at) {
    if (auto* sm = Sound_Manager::_instance.get(); sm && sm->Sound_Explosion)
        eng::Audio::play_clip_at_point(sm->Sound_Explosion->clip, at, 1.0f);
}

void StopPlayerBulletSound() {
    if (auto* s = SoundsManager::myScript.get()) s->StopAllSounds();
}

void PlayPlayerDieSound() {
    auto* s = SoundsManager::myScript.get();
    if (!s) return;
    s->StopAllSounds();
    if (s->Sound_Die)
        if (auto* a = s->Sound_Die->get_component<eng::AudioSource>()) a->play();
}

void PlayMenuMusic() {
    if (auto* sm = Sound_Manager::_instance.get(); sm && sm->Sound_Menu) sm->Sound_Menu->play();
}

void ApplySoundSwitch() {
    eng::Audio::set_master_volume(float(StaticVariables::_iSoundStatus()));
}

void ToggleSound() {
    if (auto* sm = Sound_Manager::_instance.get()) {
        sm->ChangeSoundState();
        return;
    }
    // Without the sound holder the switch still flips, so the setting is kept for later runs.
    StaticVariables::set_iSoundStatus(StaticVariables::_iSoundStatus() == 1 ? 0 : 1);
    ApplySoundSwitch();
}

void RunAction(Action a, int level, int coins) {
    if (auto* ad = AdManager::instance.get())
        ad->RunActions(a == Action::Lvl_Win ? Actiontype::Lvl_Win : Actiontype::Lvl_Fail, level,
                       coins);
}

void RunPage(Page p, int level, int coins) {
    auto* ad = AdManager::instance.get();
    if (!ad) return;
    PageType page = PageType::InGame;
    switch (p) {
        case Page::Menu:
            page = PageType::Menu;
            break;
        case Page::LvlSelection:
            page = PageType::LvlSelection;
            break;
        case Page::Upgrade:
            page = PageType::Upgrade;
            break;
        case Page::InGame:
            page = PageType::InGame;
            break;
        case Page::LCPage:
            page = PageType::LCPage;
            break;
        case Page::LFPage:
            page = PageType::LFPage;
            break;
    }
    ad->RunActions(page, level, coins);
}

void ShowRewardVideo(std::function<void(bool)> cb) {
    if (auto* ad = AdManager::instance.get())
        ad->ShowRewardVideoWithCallback(std::move(cb));
    else
        eng::sdk::rewarded_video().show(std::move(cb));
}

void ShowMoreGames() {
    if (auto* ad = AdManager::instance.get()) ad->ShowMoreGames();
}

void OpenPrivacyPolicy() {
    // The ad runner's privacy entry is not part of it yet; until then the button only clicks.
}

void Toast(const std::string& msg) {
    if (auto* ad = AdManager::instance.get()) ad->ShowToast(msg);
}

void LogEvent(const std::string& name) {
    if (auto* fc = FirebaseController::Instance.get()) fc->LogFirebaseEvent(name, "", "");
}

void SetAnalyticsStartFrom(int v) {
    if (FirebaseAnalytics_Orvo::_instance) FirebaseAnalytics_Orvo::_iStartFrom = v;
}

void InGameStartAnalytics(int level) {
    if (auto* a = FirebaseAnalytics_Orvo::_instance.get()) a->Call_IngameStartAnalytics(level);
}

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

void PageTweenIn(const eng::Ref<eng::GameObject>& page) {
    if (!page) return;
    if (auto* anim = page->get_component<PageAnimHandler>()) anim->Call_TweenIn();
}

}  // namespace game::services
