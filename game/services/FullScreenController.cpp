/*
 * Leaves full screen at the start and enters it a second later, unless the "EnableFullScreen"
 * preference is already nonzero.
 */
#include "game/services/FullScreenController.h"

#include "engine/app/application.h"
#include "engine/prefs/prefs.h"

namespace game {

void FullScreenController::awake() {
    if (eng::Prefs::get_int("EnableFullScreen", 0) != 0) return;
    eng::Application::set_full_screen(false);
    invoke("ShowFullScreen", 1.0f, [this] { ShowFullScreen(); });
}

void FullScreenController::ShowFullScreen() {
    eng::Application::set_full_screen(true);
    // Stored only after the switch, so a launch that ends within the first second repeats it next
    // time.
    eng::Prefs::set_int("EnableFullScreen", 1);
}

}  // namespace game
