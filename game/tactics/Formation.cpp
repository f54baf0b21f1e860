/*
 * Rebuilds a leader's follower list, linking each follower back to the leader and numbering the
 * slots.
 */
#include "game/tactics/Formation.h"

namespace game::tactics {

void SquadLeader::SetFollowers(const std::vector<eng::Ref<FormationFollower>>& followers) {
    Followers.clear();
    int slot = 0;
    for (auto& f : followers) {
        // Skipped entries use up no number, so slots run 0, 1, 2 without gaps.
        if (!f || f.get()->game_object().get_component<SquadLeader>() == this) continue;
        f->Leader = this;
        f->Slot = slot++;
        Followers.push_back(f);
    }
}

}  // namespace game::tactics
