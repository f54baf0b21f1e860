/*
 * Shows one message at a time by driving the opacity of a text and its box. Showing a message
 * restarts the clock, and the per-frame update turns elapsed real time into a fade-in, a hold and
 * a fade-out, then hides the box.
 */
#include "game/services/ToastHandler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"

namespace game {

void ToastHandler::awake() {
    Instance = this;
    // The box's own opacity must be read before SetAlpha(0) overwrites it, as later fades scale to
    // it.
    if (ToastBg) bg_alpha_ = ToastBg->color.a;
    if (Toast) Toast->set_active(false);
    SetAlpha(0);
}

void ToastHandler::ShowToast(const std::string& msg) {
    if (msg.empty()) return;
    eng::Log::info("toast: " + msg);
    Begin(msg);
}

void ToastHandler::Begin(const std::string& msg) {
    current_ = msg;
    showing_ = true;
    elapsed_ = 0;
    if (ToastTxt) ToastTxt->text = msg;
    // Off and on again, so anything animating on the box starts over as well.
    if (Toast) {
        Toast->set_active(false);
        Toast->set_active(true);
    }
    SetAlpha(0);
}

void ToastHandler::SetAlpha(float a) {
    alpha_ = a;
    if (ToastTxt) ToastTxt->color.a = a;
    if (ToastBg) ToastBg->color.a = a * bg_alpha_;
}

void ToastHandler::update() {
    if (!showing_) return;
    elapsed_ += eng::Time::unscaled_delta();
    // The floor keeps the divisions below valid when FadeTime is zero or negative.
    const float fade = std::max(FadeTime, 1e-3f);
    const float total = 2 * fade + HoldTime;
    if (elapsed_ >= total) {
        showing_ = false;
        SetAlpha(0);
        if (Toast) Toast->set_active(false);
        return;
    }
    // With a fade of 0.25 and a hold of 1.6 the total is 2.1 seconds: at 0.125 the alpha is 0.5,
    // and at 2.0 it is 0.4.
    const float in = std::min(1.0f, elapsed_ / fade);
    const float out = std::min(1.0f, (total - elapsed_) / fade);
    SetAlpha(std::min(in, out));
}

}  // namespace game
