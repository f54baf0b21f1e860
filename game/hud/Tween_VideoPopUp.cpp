/*
 * Runs the time and life offers as one small state machine in which at most one offer shows at a
 * time. Pop opens a panel, stops the level timer and starts a new opening; a button press then
 * either declines through Hide_PopUps or asks for a video through WatchVideo. The video's answer
 * arrives later in a callback, which pays through Reward only if the same opening is still
 * current. Hiding does not restart the timer, so each path that closes an offer decides how play
 * goes on.
 */
#include "game/hud/Tween_VideoPopUp.h"

#include "engine/tween/tween.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/services/Services.h"

namespace game {

namespace {

// Without a game manager the level counts as being played, so the offers still work.
GameStates video_offer_state() {
    auto* gm = GameManager::myScript.get();
    return gm ? gm->CurrentGameState : GameStates::At_InGame;
}

// A hidden offer is also switched off, so its buttons catch no press at any size.
void video_offer_hide(const eng::Ref<eng::GameObject>& panel) {
    if (!panel) return;
    eng::tween::stop(*panel);
    eng::Vec3 cur = panel->transform().local_scale();
    // Zero width and height let the next Pop grow from nothing; z is kept because that tween
    // changes only x and y.
    panel->transform().set_local_scale({0, 0, cur.z});
    panel->set_active(false);
}

}  // namespace

void Tween_VideoPopUp::awake() {
    myScript = this;
}

void Tween_VideoPopUp::start() {
    Is_OnlyOnce = false;
    video_offer_hide(Panel_TimePopUp);
    video_offer_hide(Panel_LifePopUp);
}

void Tween_VideoPopUp::update() {
    if (!Btn_TimeOffer) return;
    auto* timer = TimerScript::myScript.get();
    // Both time bounds are strict: with the default of 30, the control is hidden at 30 seconds,
    // shown at 29.9 and hidden again at 0.
    const bool show = timer && video_offer_state() == GameStates::At_InGame && !Is_OnlyOnce &&
                      timer->Is_RunTimer && timer->TimerTimeInSec > 0 &&
                      timer->TimerTimeInSec < TimeOfferBelow;
    if (Btn_TimeOffer->active_self() != show) Btn_TimeOffer->set_active(show);
}

void Tween_VideoPopUp::Pop(const eng::Ref<eng::GameObject>& panel, Offer which) {
    if (panel) {
        panel->set_active(true);
        eng::tween::stop(*panel);
        eng::tween::Options o;
        o.time = 0.75f;
        o.ease = eng::tween::Ease::OutElastic;
        o.axes = eng::tween::XY;
        eng::tween::scale_to(*panel, {1, 1, 1}, o);
    }
    Is_OnlyOnce = true;
    showing_ = which;
    // A new number for each opening makes an answer to an earlier one fail its comparison in
    // WatchVideo.
    ++opening_;
    asking_ = false;
    if (auto* timer = TimerScript::myScript.get()) timer->Is_RunTimer = false;
}

void Tween_VideoPopUp::Show_TimePopUp() {
    if (Is_OnlyOnce) return;
    Pop(Panel_TimePopUp, Offer::Time);
}

void Tween_VideoPopUp::Show_LifePopUp() {
    if (auto* gm = GameManager::myScript.get()) gm->CurrentGameState = GameStates::At_Revive;
    if (Is_OnlyOnce) return;
    Pop(Panel_LifePopUp, Offer::Life);
}

void Tween_VideoPopUp::Hide_PopUps() {
    video_offer_hide(Panel_TimePopUp);
    video_offer_hide(Panel_LifePopUp);
    Is_OnlyOnce = false;
    showing_ = Offer::None;
    // Closing also changes the number, so a video still running for this offer can no longer pay.
    ++opening_;
}

void Tween_VideoPopUp::OnBtnClick(const std::string& name) {
    if (name == "Btn_TimeVideo") {
        WatchVideo(Offer::Time);
    } else if (name == "Btn_LifeVideo") {
        WatchVideo(Offer::Life);
    } else if (name == "Btn_TimeClose") {
        // A close press for an offer that isn't showing must not close the other one or restart
        // the clock.
        if (showing_ != Offer::Time) return;
        Hide_PopUps();
        // Declining the time only closes the offer: the clock goes on where it stopped.
        if (auto* timer = TimerScript::myScript.get();
            timer && video_offer_state() == GameStates::At_InGame)
            timer->Is_RunTimer = true;
    } else if (name == "Btn_LifeClose") {
        if (showing_ != Offer::Life) return;
        Hide_PopUps();
        // Without the extra life the soldier is dead; left alone the level would wait forever.
        if (auto* pm = PlayerManager::myScript.get(); pm && !(pm->PlayerHealth > 0))
            pm->PlayerDieCall();
    }
}

void Tween_VideoPopUp::WatchVideo(Offer which) {
    if (showing_ != which || asking_) return;  // a second tap waits for the first answer
    asking_ = true;
    eng::Ref<Tween_VideoPopUp> self = this;
    const uint64_t opening = opening_;
    services::ShowRewardVideo([self, which, opening](bool rewarded) {
        // The reference is tested first because the component may be gone by the time the video
        // ends.
        if (!self || self->opening_ != opening) return;  // the offer closed meanwhile
        self->asking_ = false;
        if (rewarded) self->Reward(which);
    });
}

void Tween_VideoPopUp::Reward(Offer which) {
    const GameStates state = video_offer_state();
    // A level already won or lost pays nothing, even if the video was watched.
    if (state == GameStates::At_LC || state == GameStates::At_LF) return;
    // Closing before paying changes the opening number, so a repeated answer to the same video is
    // dropped.
    Hide_PopUps();
    if (which == Offer::Time) {
        if (auto* timer = TimerScript::myScript.get()) timer->ResetTimerFromVideo();
        return;
    }
    // Another life: the HUD's revive path when it has one (it closes its own offer too).
    if (auto* hud = PlayAreaManager::myScript.get()) {
        hud->_isHealthBased = true;
        hud->Call_ResumeGamePlay();
        return;
    }
    if (auto* gm = GameManager::myScript.get()) gm->CurrentGameState = GameStates::At_InGame;
    if (auto* pm = PlayerManager::myScript.get()) pm->ResetGameFromVideo();
}

}  // namespace game
