#pragma once
#include <functional>
#include <string>

#include "engine/core/object.h"

namespace eng {
// Forward declarations are enough here because these types appear only inside Ref; a source file
// that touches their members needs the full headers.
class Image;
class Text;
class Slider;
}  // namespace eng

namespace game {

// The play-area HUD: health, target counter, reload ring, the on-screen controls, the revive
// offer, pause, and the HUD path of the level end with its reward.
class PlayAreaManager : public eng::Component {
public:
    static inline eng::Registered<PlayAreaManager> myScript;

    eng::Ref<eng::GameObject> Canvas_PlayArea;
    eng::Ref<eng::GameObject> mg_PlayArea;
    eng::Ref<eng::Image> HealthBar;
    eng::Ref<eng::Text> Text_Health;
    eng::Ref<eng::GameObject> JoyStick_Movement;
    eng::Ref<eng::GameObject> JoyStick_Fire;
    eng::Ref<eng::GameObject> JoyStick_Fire2;
    eng::Ref<eng::GameObject> TouchPad;
    eng::Ref<eng::GameObject> Btn_Sniper;
    eng::Ref<eng::GameObject> Btn_AssaultZoom;
    eng::Ref<eng::GameObject> Btn_Grenade;
    eng::Ref<eng::GameObject> Btn_FireBottle;
    eng::Ref<eng::GameObject> Btn_Bazooka;
    eng::Ref<eng::GameObject> Btn_Reload;
    eng::Ref<eng::GameObject> SniperScope;
    eng::Ref<eng::GameObject> FireRelaodRing;
    eng::Ref<eng::GameObject> mg_BtnGetup;
    eng::Ref<eng::Text> Text_Totaltargets;
    eng::Ref<eng::GameObject> Obj_LC;
    eng::Ref<eng::GameObject> Obj_LF;
    eng::Ref<eng::GameObject> mg_Revive;
    eng::Ref<eng::Image> im_ReviveFill;
    eng::Ref<eng::GameObject> mg_Pause;
    eng::Ref<eng::GameObject> mg_Help;
    eng::Ref<eng::Text> Text_TotalKills;
    eng::Ref<eng::Text> Text_HeadShots;
    eng::Ref<eng::Text> Text_lvlReward;
    eng::Ref<eng::Text> Text_TotalRewards;
    eng::Ref<eng::Slider> mslider_Sensitivity;
    // What the HUD adds to its pages: the rounds in the magazine, the coins each line of the
    // level-complete page adds, and why a level failed.
    eng::Ref<eng::Text> Text_Ammo;
    eng::Ref<eng::Text> Text_TargetsCoins;
    eng::Ref<eng::Text> Text_HeadShotsCoins;
    eng::Ref<eng::Text> Text_LFReason;
    bool Is_OnFireButton = false;
    bool Is_FireBtnPressd = false;
    bool Is_FirstFire = false;
    bool Is_AtSniperMode = false;
    bool _status = false;
    bool _zoomStatus = false;
    int _iTargetDoneCount = 0;
    int _iHeadShotCount = 0;
    int _iLevelReward = 0;
    int _iTotalRewards = 0;
    // The life offer's reward sets this to true just before Call_ResumeGamePlay, so keep that
    // order when adding another caller.
    bool _isHealthBased = false;

    // The on-screen fire control is held (between its press and release); like the fire key,
    // a held control fires again whenever the gun is ready.
    bool FireControlHeld = false;
    // The hold is stored before FireCheck runs, so code reached from there already sees the new
    // state. Each press needs a matching call with false, or the control stays held.
    void FireControlPressed(bool pressed) {
        FireControlHeld = pressed;
        FireCheck(pressed);
    }

    void awake() override;
    void start() override;
    void update() override;

    // GameManager calls this as an end screen goes up: after the delay on a win, at once on a
    // fail.
    void Controls_Off();
    void Controls_On();
    void ControlCanvas(bool state);
    void Call_PlayArea(bool state);
    void ShowReloadRing();
    void UpdateTargetText();
    void Call_LC();
    void Show_LC();
    void Call_Revive();
    void ImageFill(float value);
    void Call_ResumeGamePlay();
    void Call_LF();
    void Show_LF();
    void Btn_FireCall_In();
    void Btn_FireCall_Out();
    void FireCheck(bool IsPressed);
    void ActionKeys();
    void Btn_ReloadCall(int Value);
    void Btn_GrenadeCall();
    void Btn_FireBotttleCall();
    void Btn_SniperCall();
    void Btn_Getup();
    void Btn_Zoom();
    void Call_Pause(bool state);
    void SliderCheck();
    void OnBtnClick(const std::string& name);
    void Call_DoubleRew();
    void Call_SkipLevel();

private:
    std::function<void(bool)> skipLevelCallback_;
    bool InGame() const;
    void RewardVideo(std::function<void(bool)> cb);
    void SendEvent(const std::string& name);
    void CounterTween(const eng::Ref<eng::Text>& label, int value, float delay);
    void UpdateAmmoText();
};

}  // namespace game
