/*
 * Applies explosions: a sphere query finds the colliders in range, and each goes through the
 * checks the blast lists, in their order, with the outcome gathered in a report. Hits are dealt
 * per collider, so a body with several colliders in range can be hit several times. BlastChain
 * keeps detonations in sequence: one handed to Run while another is resolving waits in a queue,
 * whereas a direct call of Explode within a chain runs at once.
 */
#include "game/weapons/Blast.h"

#include <string>
#include <unordered_map>

#include "engine/physics/physics.h"
#include "game/level/PlayerManager.h"
#include "game/weapons/ShotTargets.h"

namespace game {

namespace {

bool blast_tag_has(const std::string& tag, const char* text) {
    return tag.find(text) != std::string::npos;
}

// The vehicle component on the collider's own object, then the one on it or its nearest
// ancestor: a hull that carries the component itself is hit by both lookups.
template <class Target>
void blast_hit_vehicle(eng::GameObject& obj, const DamagePair& damage) {
    if (auto* own = obj.get_component<Target>(); own && own->Alive()) {
        own->TakeDamage(Hit{damage.Draw(), HitPart::Hull});
        ShowHealthBar(*own);
    }
    // Alive is asked again because the first hit may have ended the vehicle. Each hit draws its
    // own damage, and a part below the component takes only this one.
    if (auto* up = obj.get_component_in_parent<Target>(); up && up->Alive()) {
        up->TakeDamage(Hit{damage.Draw(), HitPart::Mount});
        ShowHealthBar(*up);
    }
}

// The component found on the way up from an object, remembered for every object passed: the
// colliders of one body (a soldier's hit boxes) share the search of their root.
template <class T, class Usable>
T* blast_find_up(std::unordered_map<const eng::GameObject*, T*>& memo, const eng::GameObject& start,
                 Usable usable) {
    const eng::GameObject* passed[16];
    int n = 0;
    T* found = nullptr;
    for (const eng::Transform* t = &start.transform(); t; t = t->parent()) {
        const eng::GameObject* o = &t->game_object();
        if (auto it = memo.find(o); it != memo.end()) {
            // A remembered null counts too: it ends the climb, since everything above was already
            // searched in vain.
            found = it->second;
            break;
        }
        // Only the first 16 objects are remembered; a deeper climb still searches on but does not
        // store the rest.
        if (n < 16) passed[n++] = o;
        for (auto& comp : o->components())
            if (auto* c = dynamic_cast<T*>(comp.get()); c && !c->is_destroyed() && usable(*c)) {
                found = c;
                break;
            }
        if (found) break;
    }
    for (int i = 0; i < n; ++i) memo[passed[i]] = found;
    return found;
}

}  // namespace

// Falls off linearly and is cut to a whole number: radius 4, distance 1.5 and 10 per unit give 25,
// while a distance of 3.95 gives 0.5 and so 0. The distance can exceed the radius, as it is
// measured to the object's origin while the query catches its collider; that gives 0 too.
int PlayerBlastDamage(float radius, float distance, float per_unit) {
    const float amount = (radius - distance) * per_unit;
    return amount > 0 ? int(amount) : 0;
}

bool BlastChain::Resolving() {
    return resolving_;
}

void BlastChain::Run(std::function<void()> detonation) {
    if (!detonation) return;
    auto& queue = queue_.get();
    if (resolving_) {
        queue.push_back(std::move(detonation));
        return;
    }
    resolving_ = true;
    detonation();
    // Detonations queued meanwhile may queue more; the list grows while it is worked through.
    for (size_t i = 0; i < queue.size(); ++i) {
        // Moved out before the call, since next may push to the queue and a reallocation would
        // leave a reference into it dangling.
        auto next = std::move(queue[i]);
        next();
    }
    // The flag falls only after the queue is worked through, so detonations raised during the loop
    // join this chain.
    queue.clear();
    resolving_ = false;
}

BlastReport Explode(const Blast& b) {
    BlastReport report;
    if (!BlastChain::Resolving()) {
        // Nothing is resolving yet, so Run calls the lambda before it returns: the references to b
        // and report still hold, and report is filled. Queued follow-ups finish too, but their
        // results are not in it.
        BlastChain::Run([&] { report = Explode(b); });
        return report;
    }
    const std::vector<eng::Collider*> caught =
        eng::Physics::overlap_sphere(b.centre, b.radius, b.mask);
    report.colliders = int(caught.size());
    std::unordered_map<const eng::GameObject*, eng::Rigidbody*> bodies;
    std::unordered_map<const eng::GameObject*, EnemyShotTarget*> soldiers;
    for (eng::Collider* col : caught) {
        eng::GameObject& obj = col->game_object();
        for (BlastCheck check : b.checks) {
            // Checks before this one may have changed the tag (a barrel that went off).
            const std::string& tag = obj.tag;
            switch (check) {
                case BlastCheck::RigidBody:
                    if (eng::Rigidbody* rb = blast_find_up(bodies, obj, [](eng::Rigidbody& r) {
                            return r.is_active_and_enabled();
                        }))
                        rb->add_explosion_force(b.force, b.centre, b.radius, b.lift);
                    break;
                case BlastCheck::Enemy:
                    if (blast_tag_has(tag, "Enemy"))
                        if (auto* enemy =
                                blast_find_up(soldiers, obj, [](EnemyShotTarget&) { return true; }))
                            enemy->TakeDamage(Hit{b.enemy.Draw(), HitPart::Torso});
                    break;
                case BlastCheck::Barrel:
                    if (blast_tag_has(tag, "Barrel_Exp"))
                        if (auto* barrel = obj.get_component_in_parent<BarrelTarget>())
                            barrel->TakeDamage(Hit{});
                    break;
                case BlastCheck::LandMine:
                    if (blast_tag_has(tag, "LandMine_Exp"))
                        if (auto* mine = obj.get_component_in_parent<LandMineTarget>())
                            mine->TakeDamage(Hit{});
                    break;
                case BlastCheck::Player:
                    if (tag == "Player") {
                        report.DistanceFromPlayer =
                            glm::length(obj.transform().position() - b.centre);
                        const int damage = PlayerBlastDamage(b.radius, report.DistanceFromPlayer,
                                                             b.player_per_unit);
                        if (damage > 0) {
                            auto* pm = obj.get_component_in_parent<PlayerManager>();
                            // A player object with no manager on it or above it falls back to the
                            // registered one.
                            if (!pm) pm = PlayerManager::myScript.get();
                            if (pm) pm->PlayerDamage(float(damage));
                            report.PlayerDamage += damage;
                        }
                    }
                    break;
                case BlastCheck::SquadHitBox:
                    // With squad_tag_contains set, a tag such as "HitBox_Head" matches; without it
                    // only "HitBox" itself does.
                    if (b.squad_tag_contains ? blast_tag_has(tag, "HitBox") : tag == "HitBox")
                        if (auto* box = obj.get_component_in_parent<SquadHitBoxTarget>())
                            box->TakeDamage(Hit{b.squad, HitPart::Torso, b.squad_shot});
                    break;
                case BlastCheck::Panzer:
                    if (tag == "Panzer") blast_hit_vehicle<PanzerTarget>(obj, b.vehicle);
                    break;
                case BlastCheck::GunTruck:
                    if (tag == "GunTruck_Ammo") blast_hit_vehicle<GunTruckTarget>(obj, b.vehicle);
                    break;
            }
        }
    }
    return report;
}

}  // namespace game
