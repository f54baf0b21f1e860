#pragma once
// Keyboard and gamepad focus for canvas pages. A page opts in with a FocusScope on its root:
// while it is the newest open scope, the arrow keys (a gamepad's d-pad presses them) move a
// visible focus between the page's controls by where they sit on the screen, Return (the
// gamepad's A) presses the focused control as a mouse click would (the scope's `first`, its
// default, even before the focus ring shows), and Escape, Backspace or
// the gamepad's B press the scope's cancel button. Left and right change a focused slider.
// Pages without a scope (the play-area HUD) never take the keys.
//
// The focus ring shows from the first navigation key and hides when the mouse moves or
// presses, so a player with a mouse never sees it. A focused control inside a scroll view is
// scrolled into view.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/controls.h"
#include "engine/ui/event.h"

namespace eng {

class FocusScope : public Component {
public:
    Ref<Selectable> first;  // the default: focused when the scope opens (empty: the top left)
    Ref<Button> cancel;     // pressed by the back keys; empty: they only call on_cancel
    // Whether the control focused when the scope opens is scrolled into view. A page that
    // places its own scroll position when it opens turns this off so the focus keeps it.
    bool reveal_first = true;
    // A modal scope (a question that must be answered, an advert) owns the keys while it is
    // open, back keys included, even over scopes opened after it and before it holds a
    // control that can take the focus. The newest open modal scope wins.
    bool modal = false;
    Event<> on_cancel;  // after the back keys (and the cancel press, if any)

    void awake() override;
    void on_enable() override;
    uint64_t opened() const { return opened_; }  // newer scopes have larger numbers
    int64_t opened_frame() const { return opened_frame_; }

private:
    uint64_t opened_ = 0;
    int64_t opened_frame_ = -1;
};

namespace ui {

// The focused control of the open scope, or null.
Selectable* focused();
// Focuses `s` (when it belongs to the open scope) and shows the ring.
bool set_focus(Selectable* s);
bool focus_visible();
// The newest open modal scope, else the newest open scope that holds a control that can take
// the focus, or null.
FocusScope* open_focus_scope();
// The controls the focus may move between: navigable, interactable and shown, in the open scope.
std::vector<Selectable*> focus_candidates();

}  // namespace ui
}  // namespace eng
