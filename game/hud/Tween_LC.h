#pragma once
#include <array>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Text;
}

namespace game {

// The game manager's level-complete screen: a title burst with three stars, then four
// statistic panels sliding in one after another and counting the level's figures up. The
// sequence runs once per showing, from the screen's first frame, on scene time.
class Tween_LC : public eng::Component {
public:
    static inline eng::Registered<Tween_LC> myScript;

    eng::Ref<eng::GameObject> Bg, Ttl1, Circle, CircleObj;
    eng::Ref<eng::GameObject> UpFrame, DownFrame;
    std::vector<eng::Ref<eng::GameObject>> StarsGrey, StarsGold;  // three each, in order
    eng::Ref<eng::GameObject> Panel_HS, Panel_Accu, Panel_TK, Panel_TR;
    eng::Ref<eng::Text> Text_HS, Text_Accu, Text_TK, Text_TR1, Text_TR2;
    eng::Ref<eng::GameObject> DownBar, Ttl2;
    std::vector<eng::Ref<eng::GameObject>> Lines;

    // Layout of this screen, in its local units: where the frames close in and go, and the
    // panels' rows (head shots, accuracy, kills, reward).
    float FrameHeight = 163;
    float FrameAway = 1500;
    std::array<float, 4> RowHeights{145, 90, 35, -20};

    void awake() override;
    void on_enable() override;

    void Lc_In();
    void Lc_Out();
    void Reward_IN();
    void OnStar1() { ShowGoldStar(0); }
    void OnStar2() { ShowGoldStar(1); }
    void OnStar3() { ShowGoldStar(2); }

    // The medal and cash figures the screen counts to: what the bookkeeping paid.
    int MedalAward() const;
    int CashAward() const;

private:
    void ShowGoldStar(size_t i);
    void SlidePanel(const eng::Ref<eng::GameObject>& panel, float start, float row, float settle);
    void CountUp(const eng::Ref<eng::Text>& label, double value, float delay, const char* suffix,
                 bool moves_bar);
};

}  // namespace game
