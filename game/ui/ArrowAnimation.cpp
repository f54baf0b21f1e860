/*
 * Runs an endless routine that lights the arrows in list order, provided there are exactly 3 or 5.
 */
#include "game/ui/ArrowAnimation.h"

namespace game {

void ArrowAnimation::start() {
    int n = int(Arrows.size());
    if (n != 5 && n != 3) return;
    start_routine("RunArrows", RunArrows(n));
}

eng::Routine ArrowAnimation::RunArrows(int count) {
    for (;;) {
        for (int i = 0; i < count; ++i) {
            co_await eng::wait_seconds(0.1f);
            // Checked again because the list may change after start.
            if (i < int(Arrows.size()) && Arrows[size_t(i)]) Arrows[size_t(i)]->set_active(true);
        }
    }
}

}  // namespace game
