#pragma once
// The canvas UI: layout (canvas.h), graphics (graphic.h), controls (controls.h), and the
// pointer event dispatch that runs after late_update each frame.
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace eng {

class UiSystem : public Subsystem {
public:
    static UiSystem& get();  // of the current engine, created on first use
    void run(Phase phase, float dt) override;

    void add_canvas(Canvas* c) { canvases_.emplace_back(c); }
    void add_receiver(PointerReceiver* r) { receivers_.emplace_back(r); }

    // Canvases that draw, by sort order (ties: creation order).
    std::vector<Canvas*> canvases();

private:
    struct Press {
        int id = 0;
        Ref<GameObject> press_target;
        Ref<GameObject> drag_target;
        Vec2 press_position{0, 0};
        Vec2 last_position{0, 0};
        bool dragging = false;
        bool click_allowed = true;
    };
    void pointer_down(int id, Vec2 pos);
    void pointer_move(int id, Vec2 pos);
    void pointer_up(int id, Vec2 pos);
    Press* find(int id);
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<PointerReceiver>> receivers_;
    std::vector<Press> presses_;
};

namespace ui {

// Graphics of active canvases in drawing order (back to front), with their screen rectangles.
// Only graphics on objects with a RectTransform are listed.
struct DrawItem {
    Graphic* graphic = nullptr;
    Rect rect;
};
std::vector<DrawItem> draw_items();
std::vector<Graphic*> draw_list();
// Raycast-target graphics under a screen point, front to back.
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
