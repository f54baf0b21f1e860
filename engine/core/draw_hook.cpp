/*
 * Reads the scene time once, so all hooks of a drawn frame get the same value.
 */
#include "engine/core/draw_hook.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace eng {

void run_draw_hooks() {
    const float now = Time::time();
    for (DrawHook* h : find_objects_of_type<DrawHook>())
        if (h->is_active_and_enabled()) h->before_draw(now);
}

}  // namespace eng
