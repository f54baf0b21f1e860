/*
 * Steps a renderer's colour through a list of shades, forwards in gear 1 and backwards in gear 2,
 * at a pace set by speed.
 */
#include "game/vehicles/MoveTrackTest.h"

#include "engine/core/mesh.h"
#include "engine/core/time.h"

namespace game {

void MoveTrackTest::update() {
    if (GearStatus != 1 && GearStatus != 2) return;
    // Keeps the divisor in the time step above zero.
    if (speed < 1) speed = 1;
    const float now = eng::Time::time();
    if (now <= moveTick) return;
    const int32_t n = int32_t(trackTexturs.size());
    if (n > 0) {
        if (GearStatus == 1)
            currentTTIdx = currentTTIdx + 1 >= n ? 0 : currentTTIdx + 1;
        else
            currentTTIdx = currentTTIdx - 1 < 0 ? n - 1 : currentTTIdx - 1;
        if (currentTTIdx >= n) currentTTIdx = 0;
        eng::MeshRenderer* r =
            TrackRenderer ? TrackRenderer.get() : get_component<eng::MeshRenderer>();
        if (r) r->color = trackTexturs[size_t(currentTTIdx)];
    }
    // Time to travel 4 cm: 40 km/h is about 1111 cm/s, which gives about 0.0036 s.
    moveTick = now + 4.0f / (speed * 1000.0f / 3600.0f * 100.0f);
}

}  // namespace game
