/*
 * Turns the player's drag on the look pads into yaw and tilt once per frame. The chosen pad's
 * value is smoothed, added to two stored angles, and those angles are written to the rig as
 * absolute rotations, so a new facing must be put into lookAngle to last. In player mode the
 * followed object turns with the rig; in gun mode both turn only while the mount is active. The
 * controller's automatic run suspends all this, because it steers the rig itself.
 */
#include "game/player/FreeCameraLook.h"

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/input/touch_controls.h"
#include "game/hud/PlayAreaManager.h"
#include "game/player/TPS_Controls.h"
#include "game/player/ViewSettings.h"
#include "game/weapons/CrosshairManager.h"
#include "game/weapons/MountedGun.h"

namespace game {

namespace {

// A touch pad wins over a joystick on the same object; an unset object, or one with neither, reads
// as no input.
eng::Vec2 pad_values(const eng::Ref<eng::GameObject>& obj) {
    if (!obj) return {0, 0};
    if (auto* pad = obj->get_component<eng::TouchPad>()) return pad->value();
    if (auto* stick = obj->get_component<eng::Joystick>()) return stick->value();
    return {0, 0};
}

}  // namespace

void FreeCameraLook::awake() {
    Pivot::awake();
    myScript = this;
    instance = this;
}

void FreeCameraLook::start() {
    FollowTarget::start();
    crosshairManager = CrosshairManager::GetInstance();
}

void FreeCameraLook::update() {
    // The settings may change on the pause page; the desktop's mouse and stick read them.
    ViewSettings::Apply();
    auto* player = TPS_Controls::myScript.get();
    if (player && player->mb_CanAutoMove) return;
    if (!Is_StartCam) return;
    HandleRotationMovement();
}

void FreeCameraLook::HandleRotationMovement() {
    // A stopped clock (pause, a video, the help panel) stops the look: the smoothed input would
    // otherwise freeze at its last value and keep turning the view every frame.
    if (!(eng::Time::delta() > 0)) return;
    // While firing, the second pad steers the view. On mobile it does so only when it is
    // deflected, so the ordinary look pad still works while the fire control is merely held.
    const bool firing = PlayAreaManager::myScript && PlayAreaManager::myScript->Is_OnFireButton;
    const bool mobile =
        TPS_Controls::myScript && TPS_Controls::myScript->Controls == ControlsType::Mobile;
    eng::Vec2 second = pad_values(Swipe_JoyStick2);
    eng::Vec2 in;
    if (!mobile)
        in = firing ? second : pad_values(Swipe_JoyStick);
    else
        in = (firing && (second.x != 0 || second.y != 0)) ? second : pad_values(Swipe_JoyStick);
    x = in.x;
    y = in.y;

    const float dt = eng::Time::delta();
    if (turnsmoothing > 0) {
        smoothX = eng::smooth_damp(smoothX, x, smoothXvelocity, turnsmoothing, dt);
        smoothY = eng::smooth_damp(smoothY, y, smoothYvelocity, turnsmoothing, dt);
    } else {
        smoothX = x;
        smoothY = y;
    }

    if (PlayerType == PlayerTypes::Player) {
        lookAngle += smoothX * turnSpeed;
        // Dragging up lowers the angle, which tilts the view up. With the default limits the range
        // is -45 to 75: at 70, a smoothY of -5 and turnSpeed 1.5 ask for 77.5 and get 75.
        tiltAngle = eng::clampf(tiltAngle - smoothY * turnSpeed, -tiltMin, tiltMax);
        const eng::Quat yaw = eng::euler(0, lookAngle, 0);
        if (target) target->transform().set_rotation(yaw);
        transform().set_rotation(yaw);
        if (pivot) pivot->transform().set_local_rotation(eng::euler(tiltAngle, 0, 0));
    } else {
        eng::Transform* parent = transform().parent();
        auto* gun = parent ? parent->game_object().get_component<MountedGun>() : nullptr;
        if (gun && gun->Is_VulcanActive) {
            lookAngle = eng::clampf(lookAngle + smoothX * turnSpeed, -lookMin, lookMax);
            tiltAngle = eng::clampf(tiltAngle - smoothY * turnSpeed, -tiltMin, tiltMax);
            // Relative to the mount, so a gun placed facing any way turns about its own front.
            const eng::Quat rot = eng::euler(tiltAngle, lookAngle, 0);
            if (target) target->transform().set_local_rotation(rot);
            transform().set_local_rotation(rot);
        }
    }

    // Tested on the raw input, not the smoothed one, so the crosshair stops wiggling as soon as
    // the drag does.
    if (x > crosshairOffsetWiggle || x < -crosshairOffsetWiggle || y > crosshairOffsetWiggle ||
        y < -crosshairOffsetWiggle) {
        if (crosshairManager && crosshairManager->activeCrosshair)
            crosshairManager->activeCrosshair->WiggleCrosshair();
    }
}

}  // namespace game
