/*
 * Fires an agent's rifle, throws its grenades and moves the pooled bullet and grenade objects.
 * FireAt settles a shot at once with a ray, applies damage, and then launches a TacticalBullet
 * that only shows the path. A grenade works the other way: ThrowGrenade launches it, its update
 * flies it through arc and fuse, and Explode deals the damage at the end. TeamRecord decides who
 * counts as an enemy, and damage goes to AgentHealth for agents and to PlayerManager for the
 * human.
 */
#include "game/tactics/AgentGun.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/level/PlayerManager.h"
#include "game/tactics/AgentHealth.h"
#include "game/tactics/AgentParts.h"
#include "game/tactics/TeamRecord.h"
#include "game/weapons/Poolmanager.h"

namespace game::tactics {

namespace {

// Climbs the parents from the part, so the root itself counts as its own part and a null part
// gives false.
bool gun_part_of(const eng::GameObject* part, const eng::GameObject* root) {
    for (const eng::Transform* t = part ? &part->transform() : nullptr; t; t = t->parent())
        if (&t->game_object() == root) return true;
    return false;
}

// Returns the nearest object tagged "Player" at or above the part, or null when the chain has
// none.
eng::GameObject* gun_human_root_of(eng::GameObject* part) {
    for (eng::Transform* t = part ? &part->transform() : nullptr; t; t = t->parent())
        if (t->game_object().compare_tag("Player")) return &t->game_object();
    return nullptr;
}

}  // namespace

eng::Vec3 AgentGun::MuzzlePosition() const {
    if (Muzzle) return Muzzle->transform().position();
    // Without a muzzle object the shot starts 0.6 ahead of the agent's origin and 1.35 above it.
    return transform().position() + transform().forward() * 0.6f + eng::Vec3{0, 1.35f, 0};
}

bool AgentGun::FireAt(eng::Vec3 point, float error_deg) {
    if (!is_active_and_enabled()) return false;
    const eng::Vec3 from = MuzzlePosition();
    eng::Vec3 dir = point - from;
    // A target on top of the muzzle gives no usable direction; leaving here keeps the shot out of
    // ShotsFired and plays no sound.
    if (glm::length(dir) < 1e-3f) return false;
    dir = Scatter(dir, error_deg, eng::Random::value(), eng::Random::value());
    ++ShotsFired;
    if (auto* s = get_component<AgentSound>()) s->PlayShot(from);
    if (auto* a = get_component<AnimationDriver>()) a->Fired();

    auto* me = get_component<TeamRecord>();
    eng::Vec3 end = from + dir * Range;
    bool struck_enemy = false;
    eng::LayerMask mask = eng::Layers::kDefaultRaycast;
    // The muzzle is clear of the agent's own body, so the nearest hit usually decides; only a
    // shot that starts inside the agent's own hit boxes needs every hit along the ray.
    std::vector<eng::RaycastHit> hits;
    eng::RaycastHit first;
    if (eng::Physics::raycast(from, dir, Range, mask, &first)) {
        // The loop below stops at the first hit that is not the agent's own, so it relies on the
        // full list being ordered nearest first.
        if (gun_part_of(first.game_object, &game_object()))
            hits = eng::Physics::raycast_all(from, dir, Range, mask);
        else
            hits.push_back(first);
    }
    for (const eng::RaycastHit& hit : hits) {
        if (!hit.game_object || gun_part_of(hit.game_object, &game_object())) continue;
        // The visible bullet ends where the ray struck; with no hit it flies the full Range.
        end = hit.point;
        if (auto* box = hit.game_object->get_component<AgentHitBox>()) {
            AgentHealth* h = box->Health.get();
            auto* other = h ? h->get_component<TeamRecord>() : nullptr;
            // A shot into an ally stops there and hurts no one.
            if (h && other && me && me->IsEnemyOf(*other)) {
                // A head box doubles the damage: 10 becomes 20.
                h->Damage(box->IsHead ? DamageToAgents * 2.0f : DamageToAgents, true, me);
                struck_enemy = true;
            }
        } else if (gun_human_root_of(hit.game_object)) {
            TeamRecord* human = TeamRecord::Human();
            if (human && me && me->IsEnemyOf(*human) && PlayerManager::myScript) {
                PlayerManager::myScript->PlayerDamage(DamageToPlayer);
                struck_enemy = true;
            }
        }
        // One shot affects one object at most, so a wall or an ally shields whatever stands behind
        // it.
        break;
    }
    if (struck_enemy) ++ShotsHit;
    // Damage is already done, so a missing pool or no free bullet costs only the visual.
    if (auto pool = Poolmanager::Obj.ref())
        if (eng::GameObject* b = pool->GetPoolobject(BulletIndex)) {
            if (auto* tb = b->get_component<TacticalBullet>())
                tb->Launch(from, end);
            else
                b->transform().set_position(from);
        }
    return struck_enemy;
}

bool AgentGun::ThrowGrenade(eng::Vec3 point) {
    if (!is_active_and_enabled() || Grenades <= 0) return false;
    auto* me = get_component<TeamRecord>();
    auto pool = Poolmanager::Obj.ref();
    if (!me || !pool) return false;
    eng::GameObject* g = pool->GetPoolobject(GrenadeIndex);
    auto* tg = g ? g->get_component<TacticalGrenade>() : nullptr;
    if (!tg) return false;
    // The grenade is counted as used only once the pool has supplied one, so a failed throw costs
    // nothing.
    --Grenades;
    tg->Launch(MuzzlePosition(), point, *me, GrenadeDamage, GrenadeRadius);
    return true;
}

void TacticalBullet::Launch(eng::Vec3 from, eng::Vec3 to) {
    to_ = to;
    transform().set_position(from);
    // Start and end at the same point give no direction to look along, so the old rotation stays.
    if (glm::length(to - from) > 1e-3f) transform().set_rotation(eng::look_rotation(to - from));
}

void TacticalBullet::update() {
    eng::Vec3 p = eng::move_towards(transform().position(), to_, Speed * eng::Time::delta());
    transform().set_position(p);
    // Deactivating the bullet on arrival ends its flight; move_towards does not overshoot, so the
    // end point is reached exactly.
    if (eng::distance(p, to_) < 1e-3f) game_object().set_active(false);
}

// Every flight field is set again because the object is reused from the pool, including the scale
// its last blast enlarged. Team and enemies are copied, so the blast can pick its targets without
// the thrower.
void TacticalGrenade::Launch(eng::Vec3 from, eng::Vec3 to, const TeamRecord& thrower, float damage,
                             float radius) {
    from_ = from;
    to_ = to;
    t_ = 0;
    damage_ = damage;
    radius_ = radius;
    team_ = thrower.MyTeam;
    enemies_ = thrower.EnemyTeams;
    thrower_ = const_cast<TeamRecord*>(&thrower);
    exploded_ = false;
    transform().set_position(from);
    transform().set_local_scale(eng::Vec3{1, 1, 1});
}

void TacticalGrenade::update() {
    t_ += eng::Time::delta();
    if (exploded_) {
        // The blast shows briefly as a growing ball.
        float k = std::min(1.0f, (t_ - FlightTime - FuseAfterLanding) / 0.35f);
        // With radius 4 the scale grows from 1 to 9 over 0.35 s, then the object is switched off.
        transform().set_local_scale(eng::Vec3{1, 1, 1} * (1.0f + k * radius_ * 2.0f));
        if (k >= 1.0f) game_object().set_active(false);
        return;
    }
    float u = std::min(1.0f, t_ / FlightTime);
    eng::Vec3 p = glm::mix(from_, to_, u);
    // The factor 4u(1 - u) is 0 at both ends and 1 halfway. A 20-unit throw therefore peaks 5
    // above the straight line, and a 4-unit throw uses the minimum of 2.
    p.y += 4.0f * u * (1.0f - u) * std::max(2.0f, eng::distance(from_, to_) * 0.25f);
    transform().set_position(p);
    // After FlightTime u stays at 1, so the grenade rests on its target until the fuse runs out.
    if (t_ >= FlightTime + FuseAfterLanding) Explode();
}

void TacticalGrenade::Explode() {
    // Sends later updates into the blast branch, so the damage below is dealt once per launch.
    exploded_ = true;
    // The blast point is lifted 0.3 above the landing point for both the distance and the wall
    // test.
    const eng::Vec3 at = to_ + eng::Vec3{0, 0.3f, 0};
    for (auto& r : TeamRecord::All()) {
        TeamRecord* t = r.get();
        if (!t || !t->Alive()) continue;
        if (std::find(enemies_.begin(), enemies_.end(), t->MyTeam) == enemies_.end()) continue;
        float d = eng::distance(t->ChestPoint(), at);
        if (d > radius_) continue;
        // Walls between the blast and the body take it.
        if (eng::Physics::linecast(at, t->ChestPoint(), TeamRecord::SightMask())) continue;
        // Damage falls off linearly to 0 at the edge: 100 damage with radius 5 gives 60 at
        // distance 2, of which the human takes a quarter, 15.
        float amount = damage_ * (1.0f - d / radius_);
        if (t->IsHuman) {
            if (PlayerManager::myScript) PlayerManager::myScript->PlayerDamage(amount * 0.25f);
        } else if (auto* h = t->get_component<AgentHealth>()) {
            h->Damage(amount, true, thrower_.get());
        }
    }
}

}  // namespace game::tactics
