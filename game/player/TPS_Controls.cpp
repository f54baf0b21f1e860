#include "game/player/TPS_Controls.h"

namespace game {

void TPS_Controls::GotoNextWave() {}
void TPS_Controls::HitCall_IN(int) {}
void TPS_Controls::DeadCall_In() {
    PlayerState = PlayerStates::Dead;
}

}  // namespace game
