/*
 * Keeps the overlay's opened flag in step with its game object's active state, starting out
 * closed.
 */
#include "game/ads/AdBreakPopHandler.h"

namespace game {

void AdBreakPopHandler::awake() {
    AdPopUpPage::awake();
    Instance = this;
    Close();
}

void AdBreakPopHandler::Open(double) {
    opened_ = true;
    game_object().set_active(true);
}

void AdBreakPopHandler::Close() {
    opened_ = false;
    game_object().set_active(false);
}

}  // namespace game
