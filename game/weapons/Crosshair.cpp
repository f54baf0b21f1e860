/*
 * Eases a crosshair's parts between a resting and a requested spread and turns the whole crosshair
 * for a set time. WiggleCrosshair, ChangeCursorSpread and rotateCursor only store a target or a
 * timer; update() does the moving. The fields targetSpread, spreadT and isSpreadWorking link the
 * two sides, so a new spread request overwrites the one before it.
 */
#include "game/weapons/Crosshair.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "game/ui/ColourVision.h"

namespace game {

void Crosshair::start() {
    myScript = this;
    // Kept so that the end of a turn can restore exactly this rotation, whatever the summed frame
    // steps came to.
    defaultRotation = transform().rotation();
    currentSpread = defaultSpread;
    if (allowSpread) RestartToDefault();
}

void Crosshair::RestartToDefault() {
    targetSpread = defaultSpread;
    spreadT = 0;
    isSpreadWorking = true;
}

float Crosshair::AccelDecelInterpolation(float start, float end, float t) {
    // Cosine ease: t = 0 gives start, 0.5 the midpoint and 1 gives end, so from 15 to 50 a t of
    // 0.5 yields 32.5. t is not clamped, and beyond 1 the curve runs back towards start.
    return start + (end - start) * (0.5f + 0.5f * std::cos((t + 1.0f) * eng::kPi));
}

void Crosshair::ApplyColor(bool IsFind) {
    const eng::Color c = swatch(IsFind ? Swatch::CrosshairOnTarget : Swatch::CrosshairIdle);
    for (auto& p : parts)
        if (p.image) p.image->color = c;
}

void Crosshair::ApplySpread() {
    for (auto& p : parts) {
        if (!p.image) continue;
        // The length of `up` scales the offset: a spread of 15 with up (0, 1) puts the part at (0,
        // 15).
        if (auto* rt = p.image->get_component<eng::RectTransform>())
            rt->set_anchored_position(currentSpread * p.up);
    }
}

void Crosshair::update() {
    // While this is off, requests are still stored but neither the spread nor the turn advances.
    if (!Is_NeedSpread) return;
    const float dt = eng::Time::delta();
    if (isSpreadWorking) {
        spreadT += dt / spreadSpeed;
        if (spreadT > 1) {
            currentSpread = targetSpread;
            spreadT = 0;
            if (wiggle) {
                if (wiggleTimer < wiggleSpreadMaxTimer) {
                    wiggleTimer += dt;
                } else {
                    wiggleTimer = 0;
                    wiggle = false;
                    targetSpread = defaultSpread;
                }
            }
            if (!wiggle) isSpreadWorking = false;
        } else {
            currentSpread =
                currentSpread + (targetSpread - currentSpread) *
                                    (0.5f + 0.5f * std::cos((spreadT + 1.0f) * eng::kPi));
            if (allowSpread) RestartToDefault();
        }
        ApplySpread();
    }
    if (isRotating) {
        if (rotationTimer > 0) {
            rotationTimer -= dt;
            // A rotationSpeed of 0.5 makes this 180 degrees a second.
            transform().rotate(eng::Vec3{0, 0, dt * 360.0f * rotationSpeed});
        } else {
            isRotating = false;
            transform().set_rotation(defaultRotation);
            if (spreadWhileRotating && allowSpread) RestartToDefault();
        }
    }
}

void Crosshair::WiggleCrosshair() {
    if (!allowSpread) return;
    wiggle = true;
    targetSpread = wiggleSpread;
    spreadT = 0;
    isSpreadWorking = true;
}

void Crosshair::ChangeCursorSpread(float value) {
    if (!allowSpread) return;
    targetSpread = value;
    spreadT = 0;
    isSpreadWorking = true;
}

void Crosshair::rotateCursor(float seconds) {
    if (!allowRotating) return;
    isRotating = true;
    // Replaces the time left instead of adding to it; zero or less ends the turn at the next
    // update that gets this far.
    rotationTimer = seconds;
    if (spreadWhileRotating && allowSpread) {
        targetSpread = rotationSpread;
        spreadT = 0;
        isSpreadWorking = true;
    }
}

}  // namespace game
