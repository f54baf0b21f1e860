/*
 * Forwards game calls to the sound, advert, sharing, toast, analytics and page-animation
 * components. Components are looked up through their registered instances at the time of the call,
 * and a missing one means a fallback or no action. Shared sounds go from an enum value to a source
 * of Sound_Manager, while the player's gunfire and death sounds belong to SoundsManager. Loading
 * silence leaves the master volume at zero until the stored sound switch is applied again, which
 * starting level or menu music does first.
 */
#include "game/services/Services.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/sdk/rewarded_video.h"
#include "game/ads/AdManager.h"
#include "game/services/FirebaseAnalytics_Orvo.h"
#include "game/services/FirebaseController.h"
#include "game/services/NativeShareHandler.h"
#include "game/services/Sound_Manager.h"
#include "game/services/SoundsManager.h"
#include "game/services/ToastHandler.h"
#include "game/state/StaticVariables.h"
#include "game/ui/PageAnimHandler.h"

namespace game::services {

namespace services_detail {

// The switch has no default, so a compiler can warn when a new Sound lacks a case. The result may
// be null, also for a source that was never assigned, so callers test it.
eng::AudioSource* SourceOf(Sound_Manager& sm, Sound s) {
    switch (s) {
        case Sound::LevelComplete:
            return sm.Sound_Levelcomplete.get();
        case Sound::LevelFail:
            return sm.Sound_LeveFail.get();
        case Sound::Button:
            return sm.Sound_Button.get();
        case Sound::Reload:
            return sm.Sound_Reload.get();
        case Sound::Hit:
            return sm.Sound_Hit.get();
        case Sound::Footstep:
            return sm.Sound_Footstep.get();
        case Sound::Explosion:
            return sm.Sound_Explosion.get();
        case Sound::Bullet:
            return sm.Sound_Bullet.get();
    }
    return nullptr;
}

// Takes a pointer to member so that level and menu music share one order of steps. The volume
// comes first because loading may have left it at zero, and the stop comes before the play because
// stopping afterwards would cut the new music too.
void StartMusic(eng::Ref<eng::AudioSource> Sound_Manager::*music) {
    auto* sm = Sound_Manager::_instance.get();
    if (!sm) return;
    Sound_Manager::ApplySoundState();
    sm->Stop_AllSounds();
    if (auto& src = sm->*music) {
        src->play();
        if (src->clip) eng::Log::info("music: " + src->clip->name());
    }
}

}  // namespace services_detail

namespace svd = services_detail;

void PlaySound(Sound s) {
    auto* sm = Sound_Manager::_instance.get();
    if (!sm) return;
    if (auto* src = svd::SourceOf(*sm, s)) src->play();
}

// Needs a clip as well as a source, since the one-shot is handed the clip itself; without either
// the call is silent.
void PlaySoundAt(Sound s, eng::Vec3 at, float volume) {
    auto* sm = Sound_Manager::_instance.get();
    if (!sm) return;
    // A one-shot, so shots close together overlap instead of cutting each other off.
    if (auto* src = svd::SourceOf(*sm, s); src && src->clip)
        src->play_one_shot_at(src->clip, at, volume);
}

void PlaySoundAfterStopAll(Sound s) {
    auto* sm = Sound_Manager::_instance.get();
    if (!sm) return;
    sm->Stop_AllSounds();
    if (auto* src = svd::SourceOf(*sm, s)) src->play();
}

void StopAllSounds() {
    if (auto* sm = Sound_Manager::_instance.get()) sm->Stop_AllSounds();
}

void StartLevelMusic() {
    svd::StartMusic(&Sound_Manager::Sound_PlayBG);
}

void StartMenuMusic() {
    svd::StartMusic(&Sound_Manager::Sound_Menu);
}

// The volume drops even when no sound holder exists, and stopping the sources alone would not mute
// one started later during the load.
void SilenceForLoading() {
    eng::Audio::set_master_volume(0.0f);
    StopAllSounds();
}

void PlayBulletSound(eng::Vec3 at, float volume) {
    PlaySoundAt(Sound::Bullet, at, volume);
}

void PlayExplosionSound(eng::Vec3 at) {
    PlaySoundAt(Sound::Explosion, at);
}

void PlayEffect(const char* clip, eng::Vec3 at, float volume) {
    // Effects belong to the sound service: a run without it (a test, a level alone) is quiet.
    auto* sm = Sound_Manager::_instance.get();
    if (!sm || !clip) return;
    eng::AudioSource* owner = nullptr;
    // The search does not stop at the first match, so if several sources hold the clip, the last
    // in the list plays it.
    for (auto& src : sm->mlist_Sounds)
        if (src && src->clip && src->clip->name() == clip) owner = src.get();
    // A clip the holder has no source for plays on the button's source, so it is still one of
    // the holder's sounds.
    if (!owner) owner = sm->Sound_Button.get();
    // The clip is fetched by name, not taken from the source, because the button's source may be
    // standing in with a different clip of its own.
    if (owner) owner->play_one_shot_at(eng::Audio::clip(clip), at, volume);
}

// A distance of exactly 80 still counts as within earshot; 80.5 returns with the flag untouched,
// so a later call can announce. The flag is set before the sound is tried, so an approach without
// a sound service still counts as announced.
void AnnounceApproach(bool& announced, eng::Vec3 at, eng::Vec3 listener) {
    constexpr float kEarshot = 80.0f;
    if (announced || eng::distance(at, listener) > kEarshot) return;
    announced = true;
    PlayEffect("aircraft", at, 0.8f);
}

void PlayButtonSound() {
    PlaySound(Sound::Button);
}

void StopPlayerBulletSound() {
    if (auto* s = SoundsManager::myScript.get()) s->StopAllSounds();
}

// The gunfire loop is stopped before the death sound starts, and that happens even when no death
// sound is assigned.
void PlayPlayerDieSound() {
    auto* s = SoundsManager::myScript.get();
    if (!s) return;
    s->StopAllSounds();
    if (s->Sound_Die)
        if (auto* a = s->Sound_Die->get_component<eng::AudioSource>()) a->play();
}

// Neither applies the sound switch nor stops other sources, unlike StartMenuMusic, so it is no way
// out of the loading silence.
void PlayMenuMusic() {
    if (auto* sm = Sound_Manager::_instance.get(); sm && sm->Sound_Menu) sm->Sound_Menu->play();
}

void ApplySoundSwitch() {
    Sound_Manager::ApplySoundState();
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

// Anything other than Lvl_Win is passed on as a fail, so a new Action needs its own mapping here.
void RunAction(Action a, int level, int coins) {
    if (auto* ad = AdManager::instance.get())
        ad->RunActions(a == Action::Lvl_Win ? Actiontype::Lvl_Win : Actiontype::Lvl_Fail, level,
                       coins);
}

void RunPage(Page p, int level, int coins) {
    auto* ad = AdManager::instance.get();
    if (!ad) return;
    // The starting value is what a Page without a case below would be sent as.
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

// Without the ad runner the request goes straight to the video service, so the callback is still
// handed on. It is moved in just one of the two branches.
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
    if (auto* ad = AdManager::instance.get()) ad->PrivayPolicyClick();
}

// The ad runner takes precedence; the share handler is used only without it, and its returned
// reason for failure is dropped here.
void Share() {
    if (auto* ad = AdManager::instance.get())
        ad->Share(0);
    else if (auto* sh = NativeShareHandler::Instance.get())
        sh->NativeShareLink();
}

void Toast(const std::string& msg) {
    if (auto* ad = AdManager::instance.get())
        ad->ShowToast(msg);
    else if (auto* t = ToastHandler::Instance.get())
        t->ShowToast(msg);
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

// The start marker is cleared before the event call, so code reading it there sees 0. With no
// analytics component the marker stays as it was.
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

// Both the page and its animator are optional; a page without an animator is left as it is.
void PageTweenIn(const eng::Ref<eng::GameObject>& page) {
    if (!page) return;
    if (auto* anim = page->get_component<PageAnimHandler>()) anim->Call_TweenIn();
}

}  // namespace game::services
