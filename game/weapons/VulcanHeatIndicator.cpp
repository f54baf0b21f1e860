/*
 * Each frame, shows the panel only while the registered gun is manned, then copies its heat share
 * into the fill and its cooling state into the label.
 */
#include "game/weapons/VulcanHeatIndicator.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/ui/ColourVision.h"
#include "game/weapons/VulcanManager.h"

namespace game {

void VulcanHeatIndicator::update() {
    auto* gun = VulcanManager::myScript.get();
    const bool manned = gun && gun->Is_VulcanActive;
    if (Panel && Panel->active_self() != manned) Panel->set_active(manned);
    if (!manned) return;
    const float used = gun->HeatUsed();
    const bool cooling = !gun->Is_VulcanCanFire;
    if (Fill) {
        Fill->set_fill_amount(used);
        const eng::Color cool = swatch(Swatch::HeatCool), hot = swatch(Swatch::HeatHot);
        // At `used` 0.5 this is the midpoint colour; rewriting it each frame also discards the
        // last pulse's alpha.
        Fill->color = cool + (hot - cool) * used;
        // A cooling gun's gauge pulses.
        if (cooling) Fill->color.a = 0.55f + 0.45f * std::abs(std::sin(eng::Time::time() * 6));
    }
    if (Label) Label->text = cooling ? "OVERHEAT" : "HEAT";
}

}  // namespace game
