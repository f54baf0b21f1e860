/*
 * Holds the spread and turn state that the request methods write and update() plays out frame by
 * frame.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/weapons/CrosshairPart.h"

namespace game {

// Crosshair images around the screen centre: marked red on a target, spreads and rotates.
class Crosshair : public eng::Component {
public:
    // Set in start() rather than awake(), so it does not refer to this crosshair before then.
    static inline eng::Registered<Crosshair> myScript;

    std::string CrosshairName;
    // Gates the whole of update(), turning included.
    bool Is_NeedSpread = false;
    float defaultSpread = 15;
    float maxSpread = 50;
    float wiggleSpread = 50;
    float wiggleSpreadMaxTimer = 60;
    float currentSpread = 0;
    float targetSpread = 0;
    // Progress of the current ease, put back to 0 by each new spread request.
    float spreadT = 0;
    eng::Quat defaultRotation{1, 0, 0, 0};
    bool isSpreadWorking = true;
    // Divides the frame time added to spreadT, so it must not be 0.
    float spreadSpeed = 0.2f;
    // Full turns per second.
    float rotationSpeed = 0.5f;
    bool allowRotating = true;
    // Seconds left of the current turn.
    float rotationTimer = 0;
    bool isRotating = false;
    bool spreadWhileRotating = false;
    float rotationSpread = 0;
    bool allowSpread = true;
    bool wiggle = false;
    float wiggleTimer = 0;
    std::vector<CrosshairPart> parts;

    void start() override;
    void update() override;

    void ApplyColor(bool IsFind);
    void WiggleCrosshair();
    void ChangeCursorSpread(float value);
    void rotateCursor(float seconds);
    static float AccelDecelInterpolation(float start, float end, float t);

private:
    void RestartToDefault();
    void ApplySpread();
};

}  // namespace game
