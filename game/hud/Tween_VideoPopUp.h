#pragma once
#include <string>

#include "engine/core/object.h"

namespace game {

// The two video offers of a level: more time, and another life. Either pops in and stops the
// level timer; watching the video to its end pays the offer (30 more seconds, or 50 more health
// and play on). One answer pays at most once, and only the offer that is still showing.
class Tween_VideoPopUp : public eng::Component {
public:
    static inline eng::Registered<Tween_VideoPopUp> myScript;

    eng::Ref<eng::GameObject> Panel_TimePopUp, Panel_LifePopUp;
    bool Is_OnlyOnce = false;  // an offer is showing
    // The HUD control that opens the time offer; shown while the time left is short.
    eng::Ref<eng::GameObject> Btn_TimeOffer;
    float TimeOfferBelow = 30;  // seconds left under which the control shows

    void awake() override;
    void start() override;
    void update() override;

    void Show_TimePopUp();
    void Show_LifePopUp();
    void Hide_PopUps();
    // "Btn_TimeVideo", "Btn_LifeVideo": watch for the reward; "Btn_TimeClose", "Btn_LifeClose":
    // decline (the timer runs on, or the player dies).
    void OnBtnClick(const std::string& name);

private:
    enum class Offer { None, Time, Life };
    Offer showing_ = Offer::None;
    uint64_t opening_ = 0;  // counts showings, so a late answer finds its offer gone
    bool asking_ = false;   // a video has been asked for this showing
    void Pop(const eng::Ref<eng::GameObject>& panel, Offer which);
    void WatchVideo(Offer which);
    void Reward(Offer which);
};

}  // namespace game
