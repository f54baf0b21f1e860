/*
 * Runs a four-step lesson as a chain of flags. start begins it on level 1 only, after hiding the
 * on-screen controls; from then on update looks at the current step, tests whether the player has
 * done what it asks, and calls that step's Hide method, which clears its flag and opens the next
 * step with the controls it needs. Two of the Show methods record the look angles and the shot
 * count from which the tests measure. A step can also be ended from outside through the same Hide
 * methods, so each checks its own flag first.
 */
#include "game/hud/HelpManager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "game/hud/HudPresentation.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"

namespace game {

namespace {

bool help_touch_controls() {
    auto* p = TPS_Controls::myScript.get();
    return p && p->Controls == ControlsType::Mobile;
}

void help_show(const eng::Ref<eng::GameObject>& o, bool on) {
    set_active(o, on);
}

}  // namespace

std::string HelpManager::HintText(int step, bool touch) {
    switch (step) {
        case 1:
            return touch ? "Swipe on the right of the screen to look around"
                         : "Move the mouse to look around";
        case 2:
            if (touch) return "Push the left stick to move";
            // A and D alone move the soldier only when the player chose to step sideways.
            if (TPS_Controls::StoredStepSideways())
                return "Press " + HudPresentation::FirstKey("MoveForward") + " " +
                       HudPresentation::FirstKey("MoveLeft") + " " +
                       HudPresentation::FirstKey("MoveBack") + " " +
                       HudPresentation::FirstKey("MoveRight") + " to move";
            return "Press " + HudPresentation::FirstKey("MoveForward") + " to walk, " +
                   HudPresentation::FirstKey("MoveBack") + " to back off";
        case 3:
            // The marker is what the player sees of the point, and stopping is what takes it.
            if (touch) return "Stop on the green marker behind the sandbags to take cover";
            return "Stop on the green marker behind the sandbags to take cover (" +
                   HudPresentation::FirstKey("Crouch") + " to get up)";
        case 4: {
            if (touch) return "Press the red button to fire";
            const std::string fire = HudPresentation::FirstKey("Fire");
            // "the left mouse button", but "F" alone.
            return fire.find("mouse") != std::string::npos ? "Press the " + fire + " to fire"
                                                           : "Press " + fire + " to fire";
        }
        default:
            return {};
    }
}

void HelpManager::awake() {
    myScript = this;
    // Off until the lesson starts, so on other levels the way on stays open.
    set_active(ColliderObj, false);
}

void HelpManager::start() {
    if (!ColliderObj) return;
    // Without a LevelManager the level counts as 0, which means no lesson.
    const int level = LevelManager::myScript ? LevelManager::myScript->SelectedLevel : 0;
    if (level != 1) {
        Is_HelpNeed = false;
        return;
    }
    Is_HelpNeed = true;
    OffAllControls();
    ShowHelp_SwipeRotate();
}

void HelpManager::OffAllControls() {
    auto* hud = PlayAreaManager::myScript.get();
    if (!hud) return;
    for (auto* o : {&hud->JoyStick_Movement, &hud->JoyStick_Fire, &hud->TouchPad, &hud->Btn_Sniper,
                    &hud->Btn_AssaultZoom, &hud->Btn_Grenade, &hud->Btn_FireBottle,
                    &hud->Btn_Bazooka, &hud->Btn_Reload, &hud->SniperScope})
        help_show(*o, false);
}

int HelpManager::CurrentStep() const {
    // The look flag goes first: during step 1 the move flag is set as well, so testing that one
    // earlier would report 2.
    if (Is_SwipeToRotHelp) return 1;
    if (Is_MoveJoyStickHelp) return 2;
    if (Is_CrocuhHelp) return 3;
    if (Is_FireHelp) return 4;
    return 0;
}

void HelpManager::ShowHint(const eng::Ref<eng::GameObject>& hint, int step) {
    // Hides all four before showing one, so the hint of the step before cannot linger beside the
    // new one.
    for (auto* o : {&SwipeToRotateHelpObj, &MoveJoyHelpObj, &CrouchHelpObj, &FireHelpObj})
        help_show(*o, false);
    if (!hint) return;
    hint->set_active(true);
    if (auto* text = hint->get_component_in_children<eng::Text>())
        text->text = HintText(step, help_touch_controls());
    eng::Log::info("tutorial: " + HintText(step, help_touch_controls()));
}

void HelpManager::ShowHelp_SwipeRotate() {
    set_active(ColliderObj, true);
    Is_SwipeToRotHelp = true;
    // Set already in step 1, because ShowHelp_MoveJoy does not set it; once the look flag clears,
    // update falls through to the move step.
    Is_MoveJoyStickHelp = true;
    if (auto* hud = PlayAreaManager::myScript.get()) {
        help_show(hud->TouchPad, true);
        for (auto* o : {&hud->JoyStick_Movement, &hud->JoyStick_Fire, &hud->Btn_Sniper,
                        &hud->Btn_AssaultZoom, &hud->Btn_Grenade, &hud->Btn_FireBottle,
                        &hud->Btn_Bazooka, &hud->Btn_Reload, &hud->SniperScope})
            help_show(*o, false);
    }
    // Where the view points now; Looked measures from here, so turning before the lesson does not
    // count.
    if (auto* look = FreeCameraLook::myScript.get()) {
        look_from_ = look->lookAngle;
        tilt_from_ = look->tiltAngle;
    }
    ShowHint(SwipeToRotateHelpObj, 1);
}

void HelpManager::HideHelp_SwipeRotate() {
    if (!Is_SwipeToRotHelp) return;
    Is_SwipeToRotHelp = false;
    if (auto* hud = PlayAreaManager::myScript.get()) help_show(hud->TouchPad, true);
    help_show(SwipeToRotateHelpObj, false);
    ShowHelp_MoveJoy();
}

void HelpManager::ShowHelp_MoveJoy() {
    if (auto* hud = PlayAreaManager::myScript.get()) {
        help_show(hud->TouchPad, true);
        help_show(hud->JoyStick_Movement, true);
    }
    ShowHint(MoveJoyHelpObj, 2);
}

void HelpManager::HideHelp_MoveJoy() {
    // The second test keeps the move step from ending while the look step still runs, when both
    // flags are set.
    if (!Is_MoveJoyStickHelp || Is_SwipeToRotHelp) return;
    Is_MoveJoyStickHelp = false;
    help_show(MoveJoyHelpObj, false);
    Is_CrocuhHelp = true;
    ShowHelp_Crouch();
}

void HelpManager::ShowHelp_Crouch() {
    ShowHint(CrouchHelpObj, 3);
}

void HelpManager::HideHelp_Crouch() {
    if (!Is_CrocuhHelp) return;
    help_show(CrouchHelpObj, false);
    Is_CrocuhHelp = false;
    Is_FireHelp = true;
    // The way opens here, before the fire step, so the player can go on without having fired.
    set_active(ColliderObj, false);
    ShowHelp_Fire();
}

void HelpManager::ShowHelp_Fire() {
    if (auto* hud = PlayAreaManager::myScript.get()) {
        // A sniper rifle fires through its scope (its own controls hide the fire stick): its
        // scope button is what this step needs, or the rifle could never fire in level 1.
        auto* p = TPS_Controls::myScript.get();
        if (p && p->SelectedWeaponType == 2) {
            help_show(hud->Btn_Sniper, true);
        } else {
            help_show(hud->JoyStick_Fire, true);
            help_show(hud->Btn_Reload, true);
        }
    }
    // Shots fired during the earlier steps are left out, as Fired asks for a count above this one.
    shots_from_ = GameManager::myScript ? GameManager::myScript->ShootedBulletCount : 0;
    ShowHint(FireHelpObj, 4);
}

void HelpManager::HideHelp_Fire() {
    if (!Is_FireHelp) return;
    // With this the last flag is clear: CurrentStep returns 0 and update finds no step to test,
    // though Is_HelpNeed stays true.
    Is_FireHelp = false;
    help_show(FireHelpObj, false);
}

bool HelpManager::Looked() const {
    auto* look = FreeCameraLook::myScript.get();
    if (!look) return false;
    // Either angle is enough, and the measure is the distance from the start, not the path: going
    // from 10 to 18 passes at 8 degrees, while swinging 5 each way does not.
    return std::fabs(look->lookAngle - look_from_) >= LookDegrees ||
           std::fabs(look->tiltAngle - tilt_from_) >= LookDegrees;
}

bool HelpManager::Moved() const {
    auto* p = TPS_Controls::myScript.get();
    if (!p) return false;
    // The length of the input counts, so a diagonal push of (0.2, 0.25) passes with 0.32 where
    // neither axis alone reaches 0.3.
    return std::hypot(p->MoveDirInput.x, p->MoveDirInput.y) >= MoveDeflection;
}

bool HelpManager::InCover() const {
    auto* p = TPS_Controls::myScript.get();
    if (!p || !p->Character) return false;
    const PlayerStates s = p->PlayerState;
    if (s != PlayerStates::Crouch && s != PlayerStates::CrouchFiring &&
        s != PlayerStates::CrouchReloading)
        return false;
    const eng::Vec3 at = p->Character->transform().position();
    for (auto* point : eng::find_all_with_tag("CrouchPoint")) {
        if (!point->active_in_hierarchy()) continue;
        const eng::Vec3 d = point->transform().position() - at;
        // Height is ignored: a point 0.9 and 0.7 away along the ground axes is 1.14 off and
        // counts, within the default reach of 1.2.
        if (std::hypot(d.x, d.z) <= CoverReach) return true;
    }
    return false;
}

bool HelpManager::Fired() const {
    auto* gm = GameManager::myScript.get();
    return gm && gm->ShootedBulletCount > shots_from_;
}

void HelpManager::update() {
    if (!Is_HelpNeed) return;
    // A level that has ended teaches nothing more: its result page shows without a hint.
    if (auto* gm = GameManager::myScript.get(); gm && (gm->CurrentGameState == GameStates::At_LC ||
                                                       gm->CurrentGameState == GameStates::At_LF)) {
        // Runs every frame while the level stays ended; the step flags are left as they are.
        for (auto* o : {&SwipeToRotateHelpObj, &MoveJoyHelpObj, &CrouchHelpObj, &FireHelpObj})
            help_show(*o, false);
        return;
    }
    // update ends at most one step a frame, so a player who is already moving when the look step
    // ends still gets the move hint first.
    if (Is_SwipeToRotHelp) {
        if (Looked()) HideHelp_SwipeRotate();
    } else if (Is_MoveJoyStickHelp) {
        if (Moved()) HideHelp_MoveJoy();
    } else if (Is_CrocuhHelp) {
        if (InCover()) HideHelp_Crouch();
    } else if (Is_FireHelp) {
        if (Fired()) HideHelp_Fire();
    }
}

}  // namespace game
