/*
 * Each frame goes through the current touches and turns the drag of one finger into look angles,
 * measured from the point where that finger came down.
 */
#include "game/weapons/CamTouchInput.h"

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace game {

void CamTouchInput::update() {
    if (Is_TouchedAnother || eng::Input::touch_count() == 0) return;
    for (int i = 0; i < eng::Input::touch_count(); ++i) {
        eng::Touch t = eng::Input::get_touch(i);
        switch (t.phase) {
            case eng::TouchPhase::Began:
                // Holds the touch's index when it began on a UI element and -1 otherwise.
                TouchCountNo = eng::ui::hit(t.position) != nullptr ? i : -1;
                FingerId = float(t.id);
                FirstTouchPoint = eng::Vec3{t.position, 0};
                break;
            case eng::TouchPhase::Moved:
                // Only the finger that came down last steers; moves of other fingers are ignored.
                if (float(t.id) != FingerId) break;
                SecondTouchPoint = eng::Vec3{t.position, 0};
                TempValues = SecondTouchPoint - FirstTouchPoint;
                // Dividing by the screen size makes the angle independent of resolution: 480
                // pixels on a 1920 wide screen give 480 x 180 / 1920 = 45 degrees.
                TocuhValue.x = TempValues.x * 180.0f / float(eng::Screen::width());
                TocuhValue.y = TempValues.y * 90.0f / float(eng::Screen::height());
                break;
            case eng::TouchPhase::Ended:
            case eng::TouchPhase::Stationary:
                invoke("UpdateZero", 0.0025f, [this] { UpdateZero(); });
                break;
        }
    }
}

}  // namespace game
