#pragma once
// The canvas UI: layout (canvas.h), graphics (graphic.h), controls (controls.h), and the
// queries and clicks over what the canvases show. The pointer dispatch is in ui_system.h.
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace eng {

namespace ui {

// Graphics of active canvases in drawing order (back to front), with their screen rectangles.
// Only graphics on objects with a RectTransform are listed.
struct DrawItem {
    Graphic* graphic = nullptr;
    Rect rect;
    bool clipped = false;  // inside a RectMask: only the part within `clip` shows
    Rect clip;
};
std::vector<DrawItem> draw_items();
std::vector<Graphic*> draw_list();
// Raycast-target graphics under a screen point, front to back (masked parts are not hit).
std::vector<Graphic*> raycast(Vec2 screen);
// The top raycast-target graphic at a point, or null.
Graphic* hit(Vec2 screen);

// Clicks a control the way a mouse would: a press and a release at its centre, injected into
// the input for the next frame, so covering elements take the click as they would a mouse's.
// Returns whether the element is the top hit at its centre now.
bool click(const Component& element, int pointer_id = 0);
// Screen centre of an element (of its RectTransform), or (0, 0) without one.
Vec2 screen_center(const Component& element);

}  // namespace ui
}  // namespace eng
