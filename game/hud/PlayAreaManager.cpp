/*
 * Runs the in-level HUD: health and ammo labels, fire and action input, and the help, pause,
 * revive, win and fail pages. Fire input goes from update or the on-screen control into FireCheck,
 * which latches Is_OnFireButton and picks the mounted gun, the sniper or the gun in hand, in that
 * order. GameManager's state decides what is allowed, so the page methods change it as they go. A
 * revive offer counts down through ImageFill into Call_LF and Show_LF unless Call_ResumeGamePlay
 * stops it first. Help and pause freeze play through the time scale, which whoever closes them has
 * to restore.
 */
#include "game/hud/PlayAreaManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/input/touch_controls.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/ads/ExitPopUp.h"
#include "game/hud/LookSpeed.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/player/TPS_Controls.h"
#include "game/services/Services.h"
#include "game/state/DevelopmentKeys.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/CrosshairManager.h"
#include "game/weapons/FireBottleThrower.h"
#include "game/weapons/GrenadeThrower.h"
#include "game/weapons/MountedGun.h"
#include "game/weapons/SniperManager.h"
#include "game/weapons/WeaponManger.h"

namespace game {

namespace {

// Null when there is no player, nothing is in hand, or the object in hand carries no WeaponManger;
// callers have to test it.
WeaponManger* gun_in_hand() {
    auto* p = TPS_Controls::myScript.get();
    eng::GameObject* g = p ? p->GunInHand() : nullptr;
    return g ? g->get_component<WeaponManger>() : nullptr;
}

bool gun_in_hand_ready() {
    auto* g = gun_in_hand();
    return g && g->Is_ReadyToFire;
}

// A result other than null means the mounted gun takes the fire input, ahead of the sniper and the
// gun in hand.
MountedGun* active_mounted_gun() {
    auto* g = MountedGun::myScript.get();
    return g && g->Is_VulcanActive ? g : nullptr;
}

int current_level() {
    return Progress::CurrentLevel();
}

// Switches the components and leaves their objects as they are; an empty reference is skipped.
template <class T>
void enable_on(const eng::Ref<eng::GameObject>& o, bool on) {
    if (!o) return;
    for (auto* c : o->get_components_in_children<T>(true)) c->set_enabled(on);
}

}  // namespace

void PlayAreaManager::awake() {
    myScript = this;
}

bool PlayAreaManager::InGame() const {
    auto* gm = GameManager::myScript.get();
    // A scene without a GameManager counts as in play, so the HUD still works there.
    return !gm || gm->CurrentGameState == GameStates::At_InGame;
}

void PlayAreaManager::start() {
    // These are the Joystick components; Controls_On and Controls_Off switch the TouchPad
    // components instead, so they do not bring these back.
    enable_on<eng::Joystick>(JoyStick_Fire, false);
    enable_on<eng::Joystick>(JoyStick_Fire2, false);
    // The help page shows on level 1 until it has been closed once. Time stands still until
    // Btn_CloseHelp restores the scale and stores the done flag.
    if (current_level() == 1 && StaticVariables::_iHelpDone() == 0) {
        eng::Log::dev("---- Show_Help");
        eng::Time::set_time_scale(0);
        set_active(mg_Help, true);
    }
    if (mslider_Sensitivity)
        mslider_Sensitivity->set_value(LookSpeed::Clamp(StaticVariables::_fSensVal()));
}

void PlayAreaManager::update() {
    // Without a PlayerManager the bar and label read 0.
    const float health = PlayerManager::myScript ? PlayerManager::myScript->PlayerHealth : 0.0f;
    // The label drops the fraction while the bar keeps it: health 74.6 reads 74% and fills 0.746.
    if (Text_Health) Text_Health->text = eng::str("Health ", int(health), "%");
    if (HealthBar) HealthBar->set_fill_amount(health / 100.0f);
    UpdateAmmoText();

    if (DevelopmentKeys::On() && eng::Input::get_key_down(eng::Key::O)) Call_Revive();
    ActionKeys();
    // The crosshair belongs to the view, not to the pages drawn over it.
    if (auto* cm = CrosshairManager::GetInstance(); cm && cm->activeCrosshair) {
        auto page_up = [](const eng::Ref<eng::GameObject>& p) { return p && p->active_self(); };
        const bool show = InGame() && !page_up(mg_Pause) && !page_up(mg_Help) &&
                          !page_up(mg_Revive) && !page_up(Obj_LC) && !page_up(Obj_LF);
        if (cm->activeCrosshair->game_object().active_self() != show)
            cm->activeCrosshair->game_object().set_active(show);
    }
    if (eng::Actions::down("Reload")) Btn_ReloadCall(1);

    // Readiness is tested before the input, so a held key is released while the weapon is not
    // ready and pressed again once it is. That is how holding fire goes on after a pause in
    // readiness.
    if (WeaponManger::myScript && !WeaponManger::myScript->Is_ReadyToFire)
        FireCheck(false);
    else if (eng::Actions::held("Fire") || FireControlHeld)
        FireCheck(true);
    // Letting go of the fire key ends the fire as letting go of the fire control does; a mounted
    // gun, whose weapon is not the one the readiness test above watches, would fire on.
    else if (eng::Actions::up("Fire") && Is_OnFireButton && active_mounted_gun())
        FireCheck(false);

    // Works from the latch that FireCheck left, not from the input. A registered SniperManager
    // claims the fire even while Is_SniperFire is off, so the gun in hand stays silent then.
    if (Is_OnFireButton && InGame()) {
        if (auto* vulcan = active_mounted_gun())
            vulcan->VulcanFire();
        else if (auto* sniper = SniperManager::myScript.get()) {
            if (sniper->Is_SniperFire) sniper->SniperFire();
        } else if (gun_in_hand_ready()) {
            Btn_FireCall_In();
        }
    }
}

// The desktop controls (keys, mouse buttons, a gamepad) reach the same entries as the on-screen
// buttons, through the engine's actions, so headless runs and tests drive them the same way.
void PlayAreaManager::ActionKeys() {
    // The quit question is answered first; the pause key waits under it.
    if (auto* exit = ExitPopUp::instance.get(); exit && exit->isNativeExitOpened) return;
    // An open pause page is closed whatever the state. Opening needs running time, so the key
    // cannot put the pause page over the help page, which holds the scale at 0. The return keeps
    // other actions out of a frame that pauses or resumes.
    if (eng::Actions::down("Pause")) {
        if (mg_Pause && mg_Pause->active_self())
            Call_Pause(false);
        else if (InGame() && eng::Time::time_scale() > 0)
            Call_Pause(true);
        return;
    }
    // Pause and help hold the scale at 0, so the keys below do nothing under them.
    if (!InGame() || !(eng::Time::time_scale() > 0)) return;
    if (mg_PlayArea && !mg_PlayArea->active_in_hierarchy()) return;  // the automatic run
    if (eng::Actions::down("Crouch")) Btn_Getup();
    if (eng::Actions::down("Grenade")) Btn_GrenadeCall();
    if (eng::Actions::down("FireBottle")) Btn_FireBotttleCall();
    // One key serves both kinds of zoom: the scope while the sniper button is visible, the plain
    // camera zoom otherwise.
    if (eng::Actions::down("Zoom")) {
        if (Btn_Sniper && Btn_Sniper->active_in_hierarchy())
            Btn_SniperCall();
        else
            Btn_Zoom();
    }
}

void PlayAreaManager::UpdateAmmoText() {
    // The order below matters: a mounted gun hides the count, a reload replaces it, and just then
    // is the gun in hand read. With no gun the text stays empty and clears the label.
    if (!Text_Ammo) return;
    std::string text;
    auto* player = TPS_Controls::myScript.get();
    if (active_mounted_gun()) {
        text = "";  // the mounted gun shows its heat instead
    } else if (player && (player->PlayerState == PlayerStates::Reloading ||
                          player->PlayerState == PlayerStates::CrouchReloading)) {
        text = "Reloading";
    } else if (auto* gun = gun_in_hand()) {
        // Counts down from the magazine: size 30 with 12 fired reads "Ammo 18 / 30". The max keeps
        // the count from going below 0.
        text = eng::str("Ammo ", std::max(0, gun->MagazineSize - gun->FiredBullets), " / ",
                        gun->MagazineSize);
    }
    if (Text_Ammo->text != text) Text_Ammo->text = text;
}

// The shared entry for press and release, used by update for keys and by FireControlPressed for
// the on-screen control. A press latches and fires at once; a release clears the latch and tells
// the weapon to stop.
void PlayAreaManager::FireCheck(bool IsPressed) {
    // A press outside play must not stay latched: the per-frame fire would shoot on it.
    if (IsPressed && !InGame()) IsPressed = false;
    Is_OnFireButton = Is_FireBtnPressd = IsPressed;
    if (!IsPressed) {
        // On release a mounted gun is told to wind down. With a SniperManager present nothing is
        // called; otherwise the player leaves the firing pose through Btn_FireCall_Out.
        if (auto* vulcan = active_mounted_gun())
            vulcan->GunDownRotate();
        else if (!SniperManager::myScript)
            Btn_FireCall_Out();
        return;
    }
    if (!InGame()) return;
    if (auto* vulcan = active_mounted_gun()) {
        vulcan->VulcanFire();
        eng::Log::dev("---- VULCAN Here");
    } else if (auto* sniper = SniperManager::myScript.get()) {
        if (sniper->Is_SniperFire) sniper->SniperFire();
    } else if (gun_in_hand_ready()) {
        Btn_FireCall_In();
    }
}

void PlayAreaManager::Btn_FireCall_In() {
    // The readiness test also covers the missing gun, which the unchecked gun_in_hand() call below
    // relies on.
    if (!InGame() || !gun_in_hand_ready()) return;
    auto* player = TPS_Controls::myScript.get();
    if (!player || player->PlayerState == PlayerStates::Reloading) return;
    player->PlayerFireCall_In();
    gun_in_hand()->Firing();
    eng::Log::dev("This is Firing");
    // Done for the first shot alone; Is_FirstFire is not cleared again in this class.
    if (!Is_FirstFire) {
        services::StopPlayerBulletSound();
        Is_FirstFire = true;
    }
}

void PlayAreaManager::Btn_FireCall_Out() {
    if (TPS_Controls::myScript) TPS_Controls::myScript->PlayerFireCall_Out();
}

void PlayAreaManager::Btn_ReloadCall(int Value) {
    auto* player = TPS_Controls::myScript.get();
    // 0 asks for the choice to be made here: 2 while crouched, 1 otherwise. Other values are
    // passed on as given.
    if (Value == 0) Value = player && player->PlayerState == PlayerStates::Crouch ? 2 : 1;
    if (player) player->ReloadCall_In(Value);
    eng::Log::dev("Relaod Btn Action Here");
}

void PlayAreaManager::Btn_GrenadeCall() {
    auto* thrower = GrenadeThrower::myScript.get();
    // A grenade is spent when one is left and the thrower is ready; otherwise the press has no
    // effect on the count. The new count is stored before UpdateConsumables is called.
    if (StaticVariables::_iGrenedeCount() > 0 && thrower && thrower->Is_GrenadeReady) {
        if (TPS_Controls::myScript) TPS_Controls::myScript->GrenadeCall_In(1);
        StaticVariables::set_iGrenedeCount(StaticVariables::_iGrenedeCount() - 1);
        if (GameManager::myScript) GameManager::myScript->UpdateConsumables();
    }
    eng::Log::dev("Grenade Btn Action Here");
}

void PlayAreaManager::Btn_FireBotttleCall() {
    auto* thrower = FireBottleThrower::myScript.get();
    // Same path as the grenade with its own count and thrower; the 2 passed to GrenadeCall_In
    // tells the two throws apart.
    if (StaticVariables::_iFireBottleCount() > 0 && thrower && thrower->Is_FireBottleReady) {
        if (TPS_Controls::myScript) TPS_Controls::myScript->GrenadeCall_In(2);
        StaticVariables::set_iFireBottleCount(StaticVariables::_iFireBottleCount() - 1);
        if (GameManager::myScript) GameManager::myScript->UpdateConsumables();
    }
    eng::Log::dev("FireBottle Btn Action Here");
}

void PlayAreaManager::Btn_SniperCall() {
    // update and FireCheck call SniperFire only while this flag is on.
    if (SniperManager::myScript) SniperManager::myScript->Is_SniperFire = true;
    auto* player = TPS_Controls::myScript.get();
    // Is_AtSniperMode remembers which half of the toggle comes next: the first press goes in, the
    // second comes out.
    if (!Is_AtSniperMode) {
        if (player) player->SniperCall_In();
        Is_AtSniperMode = true;
        eng::Log::dev("Sniper Activated");
    } else {
        if (player) player->SniperCall_Out();
        Is_AtSniperMode = false;
    }
}

void PlayAreaManager::Btn_Getup() {
    // True means crouched. It starts false, so the first press crouches and the next one stands
    // up.
    _status = !_status;
    auto* player = TPS_Controls::myScript.get();
    // The icon is found by position as the button's first child, so reordering the button's
    // children would turn the wrong one.
    eng::Transform* icon = mg_BtnGetup && mg_BtnGetup->transform().child_count() > 0
                               ? mg_BtnGetup->transform().child(0)
                               : nullptr;
    if (_status) {
        if (player) {
            player->Is_AbleToCrouch = false;
            player->CrouchCall_In();
        }
        if (icon) icon->set_local_euler_angles({0, 0, 0});
    } else {
        if (player) {
            player->Is_AbleToCrouch = true;
            // The state is set to Idle before CrouchCall_Out, so that call already finds the
            // player out of the crouch state.
            player->PlayerState = PlayerStates::Idle;
            player->CrouchCall_Out();
        }
        if (icon) icon->set_local_euler_angles({0, 0, 180});
    }
    // The button names what a press does next.
    if (eng::GameObject* word = mg_BtnGetup ? mg_BtnGetup->find_child("Text_Getup") : nullptr)
        if (auto* t = word->get_component<eng::Text>()) t->text = _status ? "Stand" : "Crouch";
}

void PlayAreaManager::Btn_Zoom() {
    // Starts false, so the first press zooms in.
    _zoomStatus = !_zoomStatus;
    if (auto* player = TPS_Controls::myScript.get()) {
        if (_zoomStatus)
            player->ZoomInCam();
        else
            player->ZoomOutCam();
    }
}

void PlayAreaManager::ShowReloadRing() {
    if (!FireRelaodRing) return;
    // The callback runs on after this method returns, so it holds its own reference and tests it
    // in case the ring is destroyed within the two seconds.
    eng::Ref<eng::GameObject> ring = FireRelaodRing;
    eng::tween::Options o;
    o.time = 2.0f;
    o.ease = eng::tween::Ease::Linear;
    // The fill follows the tween in a straight line: one second in, the ring stands at 0.5.
    eng::tween::value_to(
        *FireRelaodRing, 0.0f, 1.0f,
        [ring](float v) {
            if (!ring) return;
            if (auto* img = ring->get_component<eng::Image>()) img->set_fill_amount(v);
        },
        o);
}

void PlayAreaManager::UpdateTargetText() {
    eng::Log::dev("---- Updating");
    // Without a LevelInfo the total reads 0.
    const int total = LevelInfo::_instance ? LevelInfo::_instance->mi_TotalEnemies : 0;
    if (Text_Totaltargets) Text_Totaltargets->text = eng::str(_iTargetDoneCount, " / ", total);
}

void PlayAreaManager::Controls_Off() {
    // Covers the look pad and the fire control; the movement stick is left alone.
    enable_on<eng::TouchPad>(TouchPad, false);
    enable_on<eng::TouchPad>(JoyStick_Fire, false);
}

void PlayAreaManager::Controls_On() {
    enable_on<eng::TouchPad>(TouchPad, true);
    enable_on<eng::TouchPad>(JoyStick_Fire, true);
}

void PlayAreaManager::ControlCanvas(bool state) {
    set_active(Canvas_PlayArea, state);
}
void PlayAreaManager::Call_PlayArea(bool state) {
    set_active(mg_PlayArea, state);
}

// ---- level complete ----

void PlayAreaManager::Call_LC() {
    services::PlaySoundAfterStopAll(services::Sound::LevelComplete);
    // Show_LC pays the reward a quarter second later, so the coins reported with Lvl_Win below are
    // the balance before it.
    invoke("Show_LC", 0.25f, [this] { Show_LC(); });
    services::RunAction(services::Action::Lvl_Win, current_level(), Progress::Coins());
}

void PlayAreaManager::CounterTween(const eng::Ref<eng::Text>& label, int value, float delay) {
    if (!label) return;
    eng::Ref<eng::Text> l = label;
    eng::tween::Options o;
    o.time = 0.5f;
    o.delay = delay;
    o.ease = eng::tween::Ease::Linear;
    const std::string shown = eng::str(" ", value);
    // The tween supplies the timing, not the number: its value is ignored and the final figure is
    // written at once, so a label appears after its delay without counting up.
    eng::tween::value_to(
        label->game_object(), 0.0f, float(value),
        [l, shown](float) {
            if (l) l->text = shown;
        },
        o);
}

void PlayAreaManager::Show_LC() {
    const int L = current_level();
    set_active(Obj_LC, true);
    services::PageTweenIn(Obj_LC);
    // On level 3 with 10 targets and 4 headshots the level reward is 7500, and the total is 7500 +
    // 500 + 400 = 8400.
    _iLevelReward = 2500 * L;
    _iTotalRewards =
        eng::saturating_add(_iLevelReward, 50LL * _iTargetDoneCount + 100LL * _iHeadShotCount);
    {
        // The coins and the unlock of one win land together.
        eng::Prefs::Batch batch;
        Progress::AddCoins(_iTotalRewards);
        Progress::OpenLevelAfter(L);
    }
    // The delays bring the lines in one after another, with the total last at half a second.
    CounterTween(Text_TotalKills, _iTargetDoneCount, 0);
    CounterTween(Text_HeadShots, _iHeadShotCount, 0.25f);
    CounterTween(Text_lvlReward, _iLevelReward, 0.25f);
    CounterTween(Text_TotalRewards, _iTotalRewards, 0.5f);
    // The coins behind the total, so the page adds up.
    if (Text_TargetsCoins)
        Text_TargetsCoins->text =
            eng::str("+", 50LL * _iTargetDoneCount, "  (", _iTargetDoneCount, " x 50)");
    if (Text_HeadShotsCoins)
        Text_HeadShotsCoins->text =
            eng::str("+", 100LL * _iHeadShotCount, "  (", _iHeadShotCount, " x 100)");
    services::LevelCompleteAnalytics(L);
    // The reward has been added by now, so this reports the new balance, unlike the Lvl_Win report
    // in Call_LC.
    services::RunPage(services::Page::LCPage, L, Progress::Coins());
}

void PlayAreaManager::Call_DoubleRew() {
    const int L = current_level();
    SendEvent(eng::str("RewardVideo_", L, "_2X_Call"));
    // The video may answer after this HUD is gone, so the callback holds a reference it can test
    // instead of a bare this. L is captured so that both events name the same level.
    eng::Ref<PlayAreaManager> self = this;
    RewardVideo([self, L](bool rewarded) {
        if (!rewarded || !self) return;
        self->SendEvent(eng::str("RewardVideo_", L, "_2X_Finish"));
        // Adds the level part of the reward again, without the target and headshot coins: 7500
        // more on level 3.
        Progress::AddCoins(self->_iLevelReward);
        services::Toast("Coins Added Successfully!");
    });
}

void PlayAreaManager::Call_SkipLevel() {
    const int L = current_level();
    SendEvent(eng::str("RewardVideo_", L, "_SkipLevel_Call"));
    // The callback is built once and kept for later calls, so it reads the current level when it
    // runs instead of capturing L.
    if (!skipLevelCallback_) {
        eng::Ref<PlayAreaManager> self = this;
        skipLevelCallback_ = [self](bool rewarded) {
            if (!rewarded || !self) return;
            const int level = current_level();
            self->SendEvent(eng::str("RewardVideo_", level, "_SkipLevel_Finish"));
            // Opens the following level without paying a reward, then leaves for the menu the same
            // way Btn_Next does.
            Progress::OpenLevelAfter(level);
            StaticVariables::mb_ShowLevelsel = true;
            StaticVariables::LoadThroughLoading(SceneNames::Menu);
        };
    }
    RewardVideo(skipLevelCallback_);
}

// ---- revive ----

void PlayAreaManager::Call_Revive() {
    // Moving to At_Revive below makes this test fail, so a second call during an offer does not
    // restart the countdown.
    if (!InGame()) return;
    if (im_ReviveFill) im_ReviveFill->set_fill_amount(0);
    set_active(mg_Revive, true);
    // From here InGame is false, which stops firing, hides the crosshair and keeps the pause key
    // from opening its page.
    if (GameManager::myScript) GameManager::myScript->CurrentGameState = GameStates::At_Revive;
    if (TimerScript::myScript) TimerScript::myScript->Is_RunTimer = false;
    if (!mg_Revive) return;
    // Clears tweens left on the page by an earlier offer, so two countdowns cannot run together.
    eng::tween::stop(*mg_Revive);
    eng::tween::Options grow;
    grow.time = 0.01f;
    grow.ease = eng::tween::Ease::Spring;
    eng::Vec3 s = mg_Revive->transform().local_scale();
    // Brings the height back to 1 after ImageFill has shrunk it to 0; without this a later offer
    // would be invisible.
    eng::tween::scale_to(*mg_Revive, {s.x, 1, s.z}, grow);
    eng::tween::Options count;
    count.time = 5.2f;
    count.delay = 0.1f;
    count.ease = eng::tween::Ease::Linear;
    eng::Ref<PlayAreaManager> self = this;
    // The fill runs from 0 to 1 in 5.2 seconds after a 0.1 second delay. Left alone, it ends at
    // 5.3 seconds; Call_LF follows 0.25 later and Show_LF another 0.25 after that, about 5.8 in
    // all.
    eng::tween::value_to(
        *mg_Revive, 0.0f, 1.0f,
        [self](float v) {
            if (self) self->ImageFill(v);
        },
        count);
}

void PlayAreaManager::ImageFill(float value) {
    if (im_ReviveFill) im_ReviveFill->set_fill_amount(value);
    // A full ring means the offer has lapsed: the page is folded flat and the failure path begins.
    if (value >= 1.0f) {
        if (mg_Revive) {
            eng::tween::Options shrink;
            shrink.time = 0.01f;
            shrink.ease = eng::tween::Ease::Spring;
            eng::Vec3 s = mg_Revive->transform().local_scale();
            eng::tween::scale_to(*mg_Revive, {s.x, 0, s.z}, shrink);
        }
        invoke("Call_LF", 0.25f, [this] { Call_LF(); });
    }
}

void PlayAreaManager::Call_ResumeGamePlay() {
    // A video result can arrive late; a level that has already ended stays ended.
    if (auto* gm = GameManager::myScript.get(); gm && gm->CurrentGameState != GameStates::At_Revive)
        return;
    // The countdown has to stop here, or it would go on to 1 and fail the level that has just been
    // resumed.
    if (mg_Revive) eng::tween::stop(*mg_Revive);
    set_active(mg_Revive, false);
    if (GameManager::myScript) GameManager::myScript->CurrentGameState = GameStates::At_InGame;
    // Gives back what ran out: health after a death, time after a timeout.
    if (_isHealthBased) {
        if (PlayerManager::myScript) PlayerManager::myScript->ResetGameFromVideo();
    } else if (TimerScript::myScript) {
        TimerScript::myScript->ResetTimerFromVideo();
    }
}

// ---- level fail ----

void PlayAreaManager::Call_LF() {
    if (auto* gm = GameManager::myScript.get()) {
        // A level can fail from play or from a lapsed revive offer; in other states, such as one
        // already failed, the call is dropped. Without a GameManager it goes through.
        if (gm->CurrentGameState != GameStates::At_InGame &&
            gm->CurrentGameState != GameStates::At_Revive)
            return;
    }
    invoke("Show_LF", 0.25f, [this] { Show_LF(); });
    services::RunAction(services::Action::Lvl_Fail, current_level(), Progress::Coins());
}

void PlayAreaManager::Show_LF() {
    services::PlaySoundAfterStopAll(services::Sound::LevelFail);
    // Once this is set, Call_LF drops further calls and Call_ResumeGamePlay turns away a late
    // video result.
    if (GameManager::myScript) GameManager::myScript->CurrentGameState = GameStates::At_LF;
    if (Text_LFReason) Text_LFReason->text = _isHealthBased ? "You Dead!" : "Time Up!";
    set_active(Obj_LF, true);
    services::PageTweenIn(Obj_LF);
    Controls_Off();
    services::LevelFailAnalytics(current_level());
    services::RunPage(services::Page::LFPage, current_level(), Progress::Coins());
}

// ---- pause and buttons ----

void PlayAreaManager::Call_Pause(bool state) {
    const int L = current_level();
    // Read from the store again on opening and closing, so the slider follows a value changed
    // elsewhere.
    if (mslider_Sensitivity)
        mslider_Sensitivity->set_value(LookSpeed::Clamp(StaticVariables::_fSensVal()));
    set_active(mg_Pause, state);
    if (state) {
        SendEvent(eng::str("Lvl_", L, "_PauseClick"));
        services::SetAnalyticsStartFrom(1);
        // Besides freezing play, this is what ActionKeys tests to ignore the other keys while the
        // page is up.
        eng::Time::set_time_scale(0);
    } else {
        SendEvent(eng::str("Lvl_", L, "_Pause_ResumeClick"));
        services::SetAnalyticsStartFrom(0);
        eng::Time::set_time_scale(1);
    }
}

void PlayAreaManager::SliderCheck() {
    if (!mslider_Sensitivity) return;
    const float v = mslider_Sensitivity->value();
    eng::Log::dev(eng::str("---- Sens Val :::: ", v));
    // Stored as the slider gives it; Clamp is applied when the value is read back into the slider.
    StaticVariables::set_fSensVal(v);
}

// Buttons are told apart by name, so renaming a button object means changing its string here. An
// unknown name does nothing.
void PlayAreaManager::OnBtnClick(const std::string& name) {
    const int L = current_level();
    if (name == "Btn_PauseRetry") {
        // The pause left the scale at 0. It is a global setting, so it is restored before the load
        // or the restarted level could begin frozen.
        eng::Time::set_time_scale(1);
        SendEvent(eng::str("Lvl_", L, "_Pause_RetryClick"));
        set_active(mg_Pause, false);
        StaticVariables::LoadThroughLoading(eng::Scenes::active_name());
    } else if (name == "Btn_LFRetry") {
        SendEvent(eng::str("Lvl_", L, "_LF_RetryClick"));
        StaticVariables::LoadThroughLoading(eng::Scenes::active_name());
    } else if (name == "Btn_Next") {
        SendEvent(eng::str("Lvl_", L, "_LC_NextClick"));
        StaticVariables::mb_ShowLevelsel = true;
        StaticVariables::LoadThroughLoading(SceneNames::Menu);
    } else if (name == "Btn_Home") {
        // Home can be pressed with time stopped or running; a scale other than 0 is left as it is.
        if (eng::Time::time_scale() == 0) eng::Time::set_time_scale(1);
        // Leaving the pause page for the menu is no restart from pause.
        services::SetAnalyticsStartFrom(0);
        StaticVariables::mb_ShowLevelsel = false;
        StaticVariables::LoadThroughLoading(SceneNames::Menu);
    } else if (name == "Btn_CloseHelp") {
        eng::Time::set_time_scale(1);
        set_active(mg_Help, false);
        // Stored so that start does not show the help again on level 1.
        StaticVariables::set_iHelpDone(1);
    } else if (name == "Btn_MG") {
        services::ShowMoreGames();
    } else if (name == "Btn_WatchVideotoResume") {
        SendEvent(eng::str("RewardVideo_", L, "_ResumeGame_Call"));
        eng::Ref<PlayAreaManager> self = this;
        // Call_ResumeGamePlay checks for itself that the offer is still open, so the result may
        // come at any moment.
        RewardVideo([self, L](bool rewarded) {
            if (!rewarded || !self) return;
            self->SendEvent(eng::str("RewardVideo_", L, "_ResumeGame_Finish"));
            self->Call_ResumeGamePlay();
        });
    }
}

// Takes the callback by value, so Call_SkipLevel passes a copy and its kept callback stays usable
// after the move.
void PlayAreaManager::RewardVideo(std::function<void(bool)> cb) {
    services::ShowRewardVideo(std::move(cb));
}

void PlayAreaManager::SendEvent(const std::string& name) {
    services::LogEvent(name);
}

}  // namespace game
