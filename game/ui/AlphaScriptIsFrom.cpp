/*
 * Fades from the fixed IsFrom opacity, whatever the present alpha, through the shared
 * RunAlphaFade.
 */
#include "game/ui/AlphaScriptIsFrom.h"

#include "game/ui/AlphaScript.h"

namespace game {

void AlphaScriptIsFrom::on_enable() {
    if (IsOnStart) AlphFade();
}

void AlphaScriptIsFrom::AlphFade() {
    RunAlphaFade(*this, IsText, IsFrom, AlphaValue, TimeInSec, Delay, IsNeedImageFalse);
}

}  // namespace game
