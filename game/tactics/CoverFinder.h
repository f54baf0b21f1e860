#pragma once
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/layers.h"

namespace game::tactics {

// Finds a place to hide: spots beside the level's low walls, crates and other static blocks
// (and any object tagged "CrouchPoint"), moved onto the navigation mesh and scored by how well
// they hide a crouching agent from the enemies it knows of and how far away they are. The spot
// chosen is claimed so that allies spread out.
class CoverFinder : public eng::Component {
public:
    float SearchRadius = 24.0f;
    float MaxTravel = 32.0f;
    float CrouchChest = 0.75f;  // height of a crouching agent's chest above the ground
    float StandEye = 1.55f;     // height from which a standing agent peeks
    int MaxCandidates = 20;

    // Best spot against `threats` (eye positions), claimed for this agent; none when no spot
    // within reach hides the agent from any of them.
    std::optional<eng::Vec3> Find(const std::vector<eng::Vec3>& threats);
    // Whether the spot hides a crouching agent from every one of the threats.
    bool Holds(eng::Vec3 spot, const std::vector<eng::Vec3>& threats) const;
    bool HidesFrom(eng::Vec3 spot, eng::Vec3 threat_eye) const;
    std::optional<eng::Vec3> Claimed() const;
    void Release();

    void on_disable() override { Release(); }
    void on_destroy() override { Release(); }

    // Spots around one static block, as Find considers them (before the navigation mesh).
    static std::vector<eng::Vec3> SpotsAround(eng::Vec3 center, eng::Vec3 extents, float gap);

private:
    bool claimed_by_other(eng::Vec3 spot) const;
    std::optional<eng::Vec3> claim_;
};

}  // namespace game::tactics
