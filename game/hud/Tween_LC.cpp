#include "game/hud/Tween_LC.h"

#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/level/GameManager.h"
#include "game/ui/AlphaScript.h"

namespace game {

namespace {

using eng::tween::Ease;
using eng::tween::Options;

Options lc_opts(float time, float delay, Ease ease, unsigned axes = eng::tween::XYZ) {
    Options o;
    o.time = time;
    o.delay = delay;
    o.ease = ease;
    o.local = true;
    o.axes = axes;
    return o;
}

void lc_scale(const eng::Ref<eng::GameObject>& o, eng::Vec3 to, Options opt) {
    if (o) eng::tween::scale_to(*o, to, std::move(opt));
}

void lc_move(const eng::Ref<eng::GameObject>& o, eng::Vec3 to, Options opt) {
    if (o) eng::tween::move_to(*o, to, std::move(opt));
}

// Fades the burst circle through its fade component (or straight on its image).
void lc_fade(const eng::Ref<eng::GameObject>& o, float alpha, float time) {
    if (!o) return;
    if (auto* fade = o->get_component<AlphaScript>()) {
        fade->AlphaValue = alpha;
        fade->TimeInSec = time;
        fade->Delay = 0;
        fade->AlphFade();
    } else if (auto* img = o->get_component<eng::Image>()) {
        RunAlphaFade(*img, false, img->color.a, alpha, time, 0, false);
    }
}

}  // namespace

void Tween_LC::awake() {
    myScript = this;
    const std::pair<eng::Ref<eng::Text>*, const char*> zero[] = {
        {&Text_HS, "0"}, {&Text_Accu, "0%"}, {&Text_TK, "0"}, {&Text_TR1, "0"}, {&Text_TR2, "0"}};
    for (auto& [label, text] : zero)
        if (*label) (*label)->text = text;
}

void Tween_LC::on_enable() {
    Lc_In();
}

void Tween_LC::Lc_In() {
    lc_fade(Circle, 1, 0.5f);
    lc_scale(CircleObj, {1, 1, 1}, lc_opts(0.5f, 0, Ease::OutElastic, eng::tween::XY));
    lc_scale(Ttl1, {1.75f, 1.6f, 1}, lc_opts(0.75f, 0.25f, Ease::InOutElastic, eng::tween::XY));
    lc_move(UpFrame, {0, FrameHeight, 0}, lc_opts(0.5f, 0.01f, Ease::Linear, eng::tween::Y));
    lc_move(DownFrame, {0, -FrameHeight, 0}, lc_opts(0.5f, 0.01f, Ease::Linear, eng::tween::Y));
    for (auto& star : StarsGrey) set_active(star, true);
    for (auto& star : StarsGold)
        if (star)
            eng::tween::scale_from(*star, {10, 10, 1},
                                   lc_opts(0.75f, 0.25f, Ease::OutBounce, eng::tween::XY));
    invoke("Lc_Out", 4.0f, [this] { Lc_Out(); });
}

void Tween_LC::Lc_Out() {
    lc_fade(Circle, 0, 0.1f);
    lc_scale(CircleObj, {0, 0, 1}, lc_opts(0.1f, 0, Ease::OutElastic, eng::tween::XY));
    lc_scale(Ttl1, {0, 0, 1}, lc_opts(0.1f, 0, Ease::InOutElastic, eng::tween::XY));
    lc_move(UpFrame, {0, FrameAway, 0}, lc_opts(0.5f, 0, Ease::Linear, eng::tween::Y));
    lc_move(DownFrame, {0, -FrameAway, 0}, lc_opts(0.5f, 0, Ease::Linear, eng::tween::Y));
    for (auto& star : StarsGrey) set_active(star, false);
    for (auto& star : StarsGold) set_active(star, false);
    Reward_IN();
}

void Tween_LC::SlidePanel(const eng::Ref<eng::GameObject>& panel, float start, float row,
                          float settle) {
    lc_move(panel, {0, 0, 0}, lc_opts(0.5f, start, Ease::InOutElastic, eng::tween::X));
    lc_move(panel, {0, row, 0}, lc_opts(0.1f, settle, Ease::Linear, eng::tween::Y));
    lc_scale(panel, {1, 1, 1}, lc_opts(0.1f, settle, Ease::Linear, eng::tween::XY));
}

void Tween_LC::CountUp(const eng::Ref<eng::Text>& label, double value, float delay,
                       const char* suffix, bool moves_bar) {
    if (!label) return;
    eng::Ref<eng::Text> l = label;
    eng::Ref<eng::GameObject> bar = moves_bar ? DownBar : eng::Ref<eng::GameObject>{};
    const std::string tail = suffix;
    auto shown = [tail](double v) {
        return std::to_string(eng::saturating_int(std::trunc(v))) + tail;
    };
    Options o = lc_opts(0.25f, delay, Ease::Linear);
    // The steps run in float; the last one writes the exact figure, so a large sum ends on
    // what was paid rather than on its nearest float.
    o.on_complete = [l, shown, value] {
        if (l) l->text = shown(value);
    };
    eng::tween::value_to(
        label->game_object(), 0.0f, float(value),
        [l, shown, bar](float v) {
            if (l) l->text = shown(double(v));
            lc_move(bar, {0, 0, 0}, lc_opts(0.5f, 0.35f, Ease::InOutElastic, eng::tween::X));
        },
        std::move(o));
}

int Tween_LC::MedalAward() const {
    auto* gm = GameManager::myScript.get();
    return gm ? gm->MedalsPaid : 0;
}

int Tween_LC::CashAward() const {
    auto* gm = GameManager::myScript.get();
    return gm ? gm->CashPaid : 0;
}

void Tween_LC::Reward_IN() {
    lc_scale(Ttl2, {1, 1, 1}, lc_opts(0.75f, 0, Ease::InOutElastic, eng::tween::XY));
    for (size_t i = 0; i < Lines.size() && i < 2; ++i) set_active(Lines[i], true);

    const eng::Ref<eng::GameObject>* panels[] = {&Panel_HS, &Panel_Accu, &Panel_TK, &Panel_TR};
    for (size_t i = 0; i < 4; ++i)
        SlidePanel(*panels[i], 0.75f * float(i), RowHeights[i], 0.75f * float(i + 1));

    auto* gm = GameManager::myScript.get();
    CountUp(Text_HS, gm ? gm->HeadShotCount : 0, 0.5f, "", false);
    CountUp(Text_Accu, gm ? double(gm->Accuracy) : 0.0, 1.25f, "%", false);
    CountUp(Text_TK, gm ? gm->TotalKills : 0, 2.0f, "", false);
    CountUp(Text_TR1, MedalAward(), 2.75f, "", false);
    CountUp(Text_TR2, CashAward(), 2.75f, "", true);
}

void Tween_LC::ShowGoldStar(size_t i) {
    if (i < StarsGold.size() && StarsGold[i]) StarsGold[i]->set_active(true);
}

}  // namespace game
