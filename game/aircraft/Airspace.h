#pragma once
#include <cmath>

#include "engine/core/math.h"

namespace game {

// Where an air unit still counts as in the level: within this far of the origin across and
// above this floor. Beyond it the unit has left the scene and gives up its place in its wave.
inline constexpr float kAirspaceHalfWidth = 2000.0f;
inline constexpr float kAirspaceFloor = -100.0f;

inline bool OutsideAirspace(const eng::Vec3& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return true;
    return std::fabs(p.x) > kAirspaceHalfWidth || std::fabs(p.z) > kAirspaceHalfWidth ||
           p.y < kAirspaceFloor;
}

}  // namespace game
