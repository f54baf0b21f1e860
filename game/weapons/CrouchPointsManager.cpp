/*
 * Sizes a cover point's particle marker by the player's distance. The target and the particle list
 * are settled once in start(), and update() does nothing if no player was found then. Hiding means
 * size 0, so the marker's objects stay active.
 */
#include "game/weapons/CrouchPointsManager.h"

#include "engine/fx/particle_burst.h"

namespace game {

void CrouchPointsManager::awake() {
    myScript = this;
    game_object().tag = "CrouchPoint";
}

void CrouchPointsManager::start() {
    TempTarget = eng::find_with_tag("Player");
    // A collider child's local position is relative to its parent, so the parent is measured
    // instead.
    if (TempTarget && TempTarget->name == "PlayerCollider" && TempTarget->transform().parent())
        Target_ = &TempTarget->transform().parent()->game_object();
    else
        Target_ = TempTarget;
    if (obj.empty())
        for (auto* p : game_object().get_components_in_children<eng::ParticleBurst>(true))
            obj.emplace_back(p);
}

void CrouchPointsManager::SetMarkerSize(float size) {
    for (auto& p : obj) {
        if (!p) continue;
        p->size = size;
        p->end_size = size;
    }
}

void CrouchPointsManager::update() {
    if (!Target_) return;
    // Local positions, each relative to its own parent, as the level lays them out.
    DistanceIs = eng::distance(transform().local_position(), Target_->transform().local_position());
    if (DistanceIs <= DistanceMax) {
        game_object().tag = "CrouchPoint";
        // With the defaults, a distance of 0.8 hides the marker and 5 shows it at 0.15.
        SetMarkerSize(DistanceIs <= kHideWithin ? 0.0f : kMarkerSize);
    } else {
        SetMarkerSize(0);
    }
}

}  // namespace game
