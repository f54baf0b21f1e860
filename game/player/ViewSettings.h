#pragma once

namespace game {

// The player's own look settings: the look speeds of the mouse and of the gamepad's right
// stick (one scale, LookSpeed, where 3 is the game's own speed), the vertical sense of looking,
// and the field of view. Each is kept in the preference store and read back through here, so a
// damaged value reads as the nearest one in range.
struct ViewSettings {
    // The walking field of view; every other view of the soldier (firing, crouching, zoomed)
    // widens or narrows with it in proportion. The scope's magnified view stays as it is.
    static constexpr float kFovMin = 40;
    static constexpr float kFovMax = 75;
    static constexpr float kFovDefault = 45;
    static constexpr float kScopeFov = 5;

    static float MouseLookSpeed();  // the store's "SensVal", which the look-speed sliders edit
    static void SetMouseLookSpeed(float v);
    static float PadLookSpeed();
    static void SetPadLookSpeed(float v);
    static bool InvertLook();
    static void SetInvertLook(bool on);
    static float FieldOfView();
    static void SetFieldOfView(float degrees);

    // A field of view the game asks for, as the camera shows it with the player's setting.
    static float Scaled(float fov);
    // Hands the look speeds and the vertical sense to the desktop's mouse and gamepad.
    static void Apply();
};

}  // namespace game
