/*
 * Each time the screen is enabled, waits one second and then starts the title, bottom panel and
 * mask tweens, skipping whichever object is unset.
 */
#include "game/hud/Tween_LF.h"

#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"

namespace game {

void Tween_LF::on_enable() {
    invoke("LF_In", 1.0f, [this] { LF_In(); });
}

void Tween_LF::LF_In() {
    using eng::tween::Ease;
    eng::tween::Options o;
    o.time = 0.75f;
    o.delay = 0.25f;
    o.ease = Ease::OutElastic;
    o.local = true;
    if (Ttl) {
        o.axes = eng::tween::XY;
        eng::tween::scale_to(*Ttl, {1, 1, 1}, o);
    }
    if (DownPanel) {
        o.axes = eng::tween::X;
        eng::tween::move_to(*DownPanel, {0, 0, 0}, o);
    }
    auto* rt = Mask_LF ? Mask_LF->get_component<eng::RectTransform>() : nullptr;
    if (!rt) return;
    eng::Ref<eng::RectTransform> mask(rt);
    // The same options are reused, so the mask starts 0.25 seconds after the title and panel.
    o.delay = 0.5f;
    o.axes = eng::tween::XYZ;
    eng::tween::value_to(
        *Mask_LF, rt->size_delta.y, MaskHeight,
        [mask](float h) {
            // The tween can outlive its target, so the reference is tested at each step.
            if (mask) mask->size_delta.y = h;
        },
        o);
}

}  // namespace game
