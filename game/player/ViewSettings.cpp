/*
 * Keeps the look and field-of-view settings in the preference store and turns them into what the
 * input layer and the camera use. Values are bounded both when written and when read, so an
 * out-of-range stored number does no harm. The setters only store; Apply copies the look settings
 * into the shared look tuning, so a change to them needs an Apply afterwards.
 */
#include "game/player/ViewSettings.h"

#include <algorithm>

#include "engine/input/actions.h"
#include "engine/prefs/prefs.h"
#include "game/hud/LookSpeed.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace {
constexpr const char* kViewPadLookKey = "PadLookSpeed";
constexpr const char* kViewInvertKey = "InvertLook";
constexpr const char* kViewFovKey = "FieldOfView";
constexpr float kViewNeutralSpeed = 3.0f;  // the stored speed at which looking is the game's own
}  // namespace

float ViewSettings::MouseLookSpeed() {
    return LookSpeed::Clamp(StaticVariables::_fSensVal());
}

void ViewSettings::SetMouseLookSpeed(float v) {
    StaticVariables::set_fSensVal(LookSpeed::Clamp(v));
}

float ViewSettings::PadLookSpeed() {
    return LookSpeed::Clamp(eng::Prefs::get_float(kViewPadLookKey, kViewNeutralSpeed));
}

void ViewSettings::SetPadLookSpeed(float v) {
    eng::Prefs::set_float(kViewPadLookKey, LookSpeed::Clamp(v));
}

bool ViewSettings::InvertLook() {
    return eng::Prefs::get_int(kViewInvertKey, 0) != 0;
}

void ViewSettings::SetInvertLook(bool on) {
    eng::Prefs::set_int(kViewInvertKey, on ? 1 : 0);
}

float ViewSettings::FieldOfView() {
    const float v = eng::Prefs::get_float(kViewFovKey, kFovDefault);
    // Only NaN differs from itself; std::clamp would let it through, so it becomes the default.
    return v == v ? std::clamp(v, kFovMin, kFovMax) : kFovDefault;
}

void ViewSettings::SetFieldOfView(float degrees) {
    eng::Prefs::set_float(kViewFovKey,
                          degrees == degrees ? std::clamp(degrees, kFovMin, kFovMax) : kFovDefault);
}

float ViewSettings::Scaled(float fov) {
    // At a setting of 60, a requested 30 becomes 30 * 60 / 45 = 40, while 5 or less passes
    // unchanged.
    if (fov <= kScopeFov) return fov;
    return fov * FieldOfView() / kFovDefault;
}

void ViewSettings::Apply() {
    eng::LookTuning& t = eng::Actions::look();
    // A stored 3 gives a factor of 1.
    t.mouse = MouseLookSpeed() / kViewNeutralSpeed;
    t.pad = PadLookSpeed() / kViewNeutralSpeed;
    t.invert_y = InvertLook();
}

}  // namespace game
