#pragma once
// The engine side of the canvas UI: the pointer event dispatch that runs after late_update each
// frame, and the canvases and receivers it serves. Components use ui.h.
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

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

}  // namespace eng
