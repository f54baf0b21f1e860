#pragma once
#include "engine/core/object.h"
#include "game/player/Pivot.h"

namespace game {

class CrosshairManager;

// Turns the camera rig (and the followed object) from the look pads: yaw on the rig, tilt on
// the pivot for the player; both on the rig for a mounted gun, within limits.
class FreeCameraLook : public Pivot {
public:
    enum class PlayerTypes { Player = 0, VulcanGun = 1 };

    static inline eng::Registered<FreeCameraLook> myScript;
    static inline eng::Registered<FreeCameraLook> instance;

    PlayerTypes PlayerType = PlayerTypes::Player;
    float turnSpeed = 1.5f;
    float turnsmoothing = 0.1f;
    float tiltMax = 75;
    float tiltMin = 45;
    float lookMin = 45;
    float lookMax = 45;
    bool lockCursor = false;
    float lookAngle = 0;
    float tiltAngle = 0;
    float smoothX = 0;
    float smoothY = 0;
    float smoothXvelocity = 0;
    float smoothYvelocity = 10;
    float crosshairOffsetWiggle = 0.2f;
    eng::Ref<CrosshairManager> crosshairManager;
    eng::Ref<eng::GameObject> Swipe_JoyStick;
    eng::Ref<eng::GameObject> Fire_JoyStick;
    eng::Ref<eng::GameObject> Swipe_JoyStick2;
    bool Is_StartCam = false;
    float x = 0;
    float y = 0;

    void awake() override;
    void start() override;
    void update() override;

private:
    void HandleRotationMovement();
};

}  // namespace game
