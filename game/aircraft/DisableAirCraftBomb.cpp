#include "game/aircraft/DisableAirCraftBomb.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/PlayerManager.h"
#include "game/weapons/DamagePair.h"
#include "game/weapons/ShotTargets.h"

namespace game {

namespace {

// A bomb that never meets anything (dropped off the map) does not fall for ever.
constexpr float kBombLifetime = 30.0f;

eng::Quat bomb_up_along(const eng::Vec3& normal) {
    const float len = glm::length(normal);
    return len > 1e-6f ? glm::rotation(eng::vec3::up, normal / len) : eng::kIdentity;
}

bool bomb_tag_has(const std::string& tag, const char* part) {
    return tag.find(part) != std::string::npos;
}

}  // namespace

BombBlastResult AircraftBombBlast(const eng::Vec3& centre, float radius, float force, float lift) {
    BombBlastResult out;
    const auto caught = eng::Physics::overlap_sphere(centre, radius);
    out.colliders = int(caught.size());
    for (eng::Collider* c : caught) {
        eng::GameObject& o = c->game_object();
        const std::string& tag = o.tag;
        if (tag == "Player") {
            const float d = eng::distance(centre, o.transform().position());
            out.DistanceFromPlayer = d;
            const float amount = std::trunc((radius - d) * 10.0f);
            // Reaching in from beyond the radius would heal: that is no damage.
            if (amount > 0)
                if (auto pm = PlayerManager::myScript) {
                    pm->PlayerDamage(amount);
                    out.PlayerDamage += int(amount);
                }
        }
        if (bomb_tag_has(tag, "Enemy"))
            if (auto* enemy = o.get_component_in_parent<EnemyShotTarget>())
                enemy->ApplyDamage(DamagePair{30, 50}.Draw(), 0);
        if (bomb_tag_has(tag, "Barrel_Exp"))
            if (auto* barrel = o.get_component_in_parent<BarrelTarget>()) barrel->Explosion_Call();
        if (bomb_tag_has(tag, "LandMine_Exp"))
            if (auto* mine = o.get_component_in_parent<LandMineTarget>()) mine->Explosion_Call();
        if (eng::Rigidbody* rb = c->attached_rigidbody())
            rb->add_explosion_force(force, centre, radius, lift);
    }
    return out;
}

void DisableAirCraftBomb::start() {
    invoke("BombLifetime", kBombLifetime, [this] { eng::destroy(&game_object()); });
}

void DisableAirCraftBomb::on_collision_enter(const eng::Collision& c) {
    if (exploded_) return;
    if (ExplosionPrefab) eng::instantiate(ExplosionPrefab, c.point, bomb_up_along(c.normal));
    Explode();
}

void DisableAirCraftBomb::Explode() {
    if (exploded_) return;
    exploded_ = true;
    eng::destroy(&game_object());
    game_object().tag = "None";
    DistanceFromPlayer =
        AircraftBombBlast(transform().position(), BombExp_Radius, BombExp_Effect, Bomb_ExpLift)
            .DistanceFromPlayer;
}

}  // namespace game
