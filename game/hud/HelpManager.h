#pragma once
#include <string>

#include "engine/core/object.h"

namespace eng {
class Text;
}

namespace game {

// The level-1 tutorial: look, move, take cover and fire, one hint at a time, with only the
// controls the current step needs. Each step ends on the player doing what its hint asks; the
// scene may also end a step through its HideHelp entry.
class HelpManager : public eng::Component {
public:
    static inline eng::Registered<HelpManager> myScript;

    bool Is_HelpNeed = false;
    eng::Ref<eng::GameObject> SwipeToRotateHelpObj, MoveJoyHelpObj, CrouchHelpObj, FireHelpObj;
    bool Is_SwipeToRotHelp = false;
    bool Is_MoveJoyStickHelp = false;
    bool Is_CrocuhHelp = false;
    bool Is_FireHelp = false;
    // Blocks the way on while the first three steps run; a scene without it has no tutorial.
    eng::Ref<eng::GameObject> ColliderObj;

    // What counts as the player's action: degrees of look, stick or key deflection, and how
    // near a cover point the crouched soldier must be.
    float LookDegrees = 8;
    float MoveDeflection = 0.3f;
    float CoverReach = 1.2f;

    void awake() override;
    void start() override;
    void update() override;

    void ShowHelp_SwipeRotate();
    void ShowHelp_MoveJoy();
    void ShowHelp_Crouch();
    void ShowHelp_Fire();
    void HideHelp_SwipeRotate();
    void HideHelp_MoveJoy();
    void HideHelp_Crouch();
    void HideHelp_Fire();
    void OffAllControls();

    // The text of a hint for the controls in use: desktop keys and mouse, or the on-screen ones.
    static std::string HintText(int step, bool touch);
    int CurrentStep() const;  // 1..4 while a hint shows, else 0

private:
    float look_from_ = 0, tilt_from_ = 0;
    int shots_from_ = 0;
    void ShowHint(const eng::Ref<eng::GameObject>& hint, int step);
    bool Looked() const;
    bool Moved() const;
    bool InCover() const;
    bool Fired() const;
};

}  // namespace game
