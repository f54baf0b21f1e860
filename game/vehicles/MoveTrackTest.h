#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class MeshRenderer;
}

namespace game {

// Animates a tank track: while the vehicle drives (gear 1 forward, 2 reverse) the track's look
// steps through its frames, one frame per 4 cm of travel at `speed` km/h. Our tracks are drawn
// in plain colours, so a frame is a shade of the track band.
class MoveTrackTest : public eng::Component {
public:
    int32_t currentTTIdx = 0;
    std::vector<eng::Color> trackTexturs;
    float speed = 40.0f;    // km/h
    float moveTick = 0.1f;  // scene time of the next frame change
    int32_t GearStatus = 0;
    eng::Ref<eng::MeshRenderer> TrackRenderer;  // the track band; this object's when unset

    void update() override;
};

}  // namespace game
