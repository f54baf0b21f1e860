/*
 * Picks a hiding place for an agent and reserves it. Find gathers raw spots around nearby blocks
 * and tagged points, keeps the nearest, moves them onto the navigation mesh and tests each against
 * the threats with sight lines. The scoring in Units then ranks them by straight distance, and
 * real path lengths settle the choice. Claims live in one list per engine, shared by the finders,
 * while claim_ mirrors this agent's own entry; Find and Release change the two together.
 */
#include "game/tactics/CoverFinder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "game/tactics/TeamRecord.h"
#include "game/tactics/Units.h"

namespace game::tactics {

namespace {

struct CoverClaim {
    eng::Vec3 spot;
    eng::Ref<CoverFinder> by;
};

// The spots taken in one run; they die with its engine.
struct TacticsCoverClaims : eng::Subsystem {
    std::vector<CoverClaim> claims;
};

// Needs a current engine, since the list is looked up there on each call.
std::vector<CoverClaim>& cover_claims() {
    return eng::Engine::current().subsystem<TacticsCoverClaims>().claims;
}

bool is_cover_block(const eng::Collider& c) {
    // Triggers stop nobody, and a block with a rigidbody may move away after it was chosen.
    if (c.is_trigger || c.attached_rigidbody()) return false;
    int layer = c.game_object().layer;
    if (layer == TeamRecord::AgentLayer()) return false;
    for (const char* body : {"Player", "Guns", "Enemy"})
        if (layer == eng::Layers::name_to_layer(body)) return false;
    eng::Bounds b = c.bounds();
    // Knee-high and up; not the ground nor a boundary wall of the whole map.
    if (b.max().y < 0.8f || b.min().y > 0.6f) return false;
    // Extents are half sizes, so a wall 30 m long (15) passes and one 50 m long (25) does not.
    return std::max(b.extents.x, b.extents.z) < 20.0f;
}

}  // namespace

std::vector<eng::Vec3> CoverFinder::SpotsAround(eng::Vec3 center, eng::Vec3 extents, float gap) {
    std::vector<eng::Vec3> out;
    float ground = center.y - extents.y;
    // Along each side, every 2 m or so, the spot stands `gap` away from the face.
    for (int axis = 0; axis < 2; ++axis) {
        float along = axis == 0 ? extents.z : extents.x;
        float across = axis == 0 ? extents.x : extents.z;
        // `along` is half the side, so the count is roughly one spot per 2 m, at least one and at
        // most four. A half side of 2 gives two spots, at -1.6 and 1.6; a half side of 10 stops at
        // four, 6.4 m apart.
        int n = std::clamp(int(std::ceil(along * 2.0f / 2.0f)), 1, 4);
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < n; ++i) {
                // The outermost spots stay 0.4 m inside the corners. A single spot goes to the
                // middle, which also avoids dividing by n - 1 = 0.
                float t =
                    n == 1 ? 0.0f : -along + 0.4f + (2.0f * along - 0.8f) * float(i) / float(n - 1);
                eng::Vec3 p = center;
                p.y = ground;
                if (axis == 0) {
                    p.x += float(side) * (across + gap);
                    p.z += t;
                } else {
                    p.z += float(side) * (across + gap);
                    p.x += t;
                }
                out.push_back(p);
            }
    }
    return out;
}

bool CoverFinder::HidesFrom(eng::Vec3 spot, eng::Vec3 threat_eye) const {
    // A hit means something solid stands between the eye and the crouched chest, so true is the
    // good answer here.
    return eng::Physics::linecast(threat_eye, spot + eng::Vec3{0, CrouchChest, 0},
                                  TeamRecord::SightMask());
}

// With no threats the loop finds nothing against the spot and it holds.
bool CoverFinder::Holds(eng::Vec3 spot, const std::vector<eng::Vec3>& threats) const {
    for (const eng::Vec3& t : threats)
        if (!HidesFrom(spot, t)) return false;
    return true;
}

bool CoverFinder::claimed_by_other(eng::Vec3 spot) const {
    // The agent's own claim is skipped so that it may choose its present spot again, and entries
    // whose owner is gone count for nothing.
    for (auto& c : cover_claims())
        if (c.by && c.by.get() != this && eng::distance(c.spot, spot) < 1.3f) return true;
    return false;
}

std::optional<eng::Vec3> CoverFinder::Claimed() const {
    return claim_;
}

void CoverFinder::Release() {
    claim_.reset();
    // Sweeps out entries of vanished finders along with this one's, so the list does not gather
    // dead claims.
    std::erase_if(cover_claims(),
                  [this](const CoverClaim& c) { return !c.by || c.by.get() == this; });
}

// When no spot is found, the claim made earlier stays in place; it is replaced only on success.
std::optional<eng::Vec3> CoverFinder::Find(const std::vector<eng::Vec3>& threats) {
    const eng::Vec3 me = transform().position();
    std::vector<eng::Vec3> spots;
    for (eng::Collider* c : eng::Physics::overlap_sphere(me, SearchRadius)) {
        if (c->game_object().compare_tag("CrouchPoint")) {
            eng::Vec3 p = c->game_object().transform().position();
            // A tagged point is taken at the foot of its collider, since the eye and chest heights
            // are added from the ground up.
            p.y = c->bounds().min().y;
            spots.push_back(p);
        } else if (is_cover_block(*c)) {
            eng::Bounds b = c->bounds();
            for (const eng::Vec3& p : SpotsAround(b.center, b.extents, 0.65f)) spots.push_back(p);
        }
    }
    // The nearest few, so the tests below stay cheap.
    std::sort(spots.begin(), spots.end(), [&](const eng::Vec3& a, const eng::Vec3& b) {
        return eng::distance(a, me) < eng::distance(b, me);
    });
    if (int(spots.size()) > MaxCandidates) spots.resize(size_t(MaxCandidates));

    std::vector<CoverOption> options;
    std::vector<eng::Vec3> places;
    for (const eng::Vec3& raw : spots) {
        eng::Vec3 p;
        // A spot with no walkable ground within 0.8 m is dropped before either list grows, so
        // options and places keep matching indices.
        if (!eng::Navigation::sample_position(raw, 0.8f, &p)) continue;
        CoverOption o;
        // Straight distance stands in for the path length until the rounds below measure it.
        o.travel = eng::distance(me, p);
        o.claimed = claimed_by_other(p);
        o.threats = int(threats.size());
        for (const eng::Vec3& t : threats) {
            o.nearest_threat = std::min(o.nearest_threat, eng::distance(t, p));
            if (HidesFrom(p, t)) {
                ++o.blocked;
                // Counted only for threats already blocked at chest height: cover that is closed
                // when crouched and open when standing.
                if (!eng::Physics::linecast(t, p + eng::Vec3{0, StandEye, 0},
                                            TeamRecord::SightMask()))
                    ++o.peekable;
            }
        }
        options.push_back(o);
        places.push_back(p);
    }
    // The walking distance of the front runners decides between them.
    for (int round = 0; round < 3; ++round) {
        int best = BestCover(options, MaxTravel);
        if (best < 0) return std::nullopt;
        eng::NavPath path;
        if (!eng::Navigation::find_path(me, places[size_t(best)], path) ||
            path.status != eng::NavPathStatus::Complete) {
            // Twice the limit makes CoverScore return 0, so an unreachable spot cannot win the
            // next round.
            options[size_t(best)].travel = MaxTravel * 2;
            continue;
        }
        float walk = path.length();
        if (walk <= options[size_t(best)].travel * 1.4f + 1.0f || round == 2) {
            options[size_t(best)].travel = walk;
            // A walk longer than MaxTravel scores 0 here, although the straight distance was
            // within it.
            if (CoverScore(options[size_t(best)], MaxTravel) <= 0) continue;
            // Must come before claim_ is set, because Release resets it; it also keeps this finder
            // to one entry in the list.
            Release();
            claim_ = places[size_t(best)];
            cover_claims().push_back(CoverClaim{*claim_, eng::Ref<CoverFinder>(this)});
            return claim_;
        }
        options[size_t(best)].travel = walk;
    }
    return std::nullopt;
}

}  // namespace game::tactics
