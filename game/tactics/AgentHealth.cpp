/*
 * Keeps an agent's health and turns the hit that empties it into death. Hits on a box go through
 * DamageSoldier to the shared AgentHealth, which records the attacker, tells the Brain and, at
 * zero, runs Die once. The highest health seen serves as full health, so Fraction also works for
 * agents given more than 100.
 */
#include "game/tactics/AgentHealth.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/tactics/AgentEvents.h"
#include "game/tactics/Brain.h"
#include "game/tactics/TeamRecord.h"

namespace game::tactics {

void AgentHealth::awake() {
    HitBoxes.clear();
    for (AgentHitBox* b : game_object().get_components_in_children<AgentHitBox>(true)) {
        b->Health = this;
        HitBoxes.emplace_back(b);
    }
}

void AgentHealth::start() {
    top_ = std::max(top_, health);
}

float AgentHealth::Fraction() const {
    float top = std::max(FullHealth(), 1e-3f);
    return std::clamp(health / top, 0.0f, 1.0f);
}

// Health is a public field, so a raise since the last hit counts here before top_ has recorded it.
float AgentHealth::FullHealth() const {
    return std::max(top_, health);
}

void AgentHealth::Damage(float amount, bool shot, TeamRecord* from) {
    if (dead_ || amount <= 0) return;
    // Must come before the subtraction: health raised to 150 and hit for 30 gives 120/150 = 0.8,
    // while a top left at 100 would clamp to 1.
    top_ = std::max(top_, health);
    health -= amount;
    last_hit_ = eng::Time::time();
    if (from) attacker_ = from;
    if (shot || from)
        if (auto* brain = get_component<Brain>()) brain->OnHit(from);
    if (health <= 0) {
        health = 0;
        Die();
    }
}

void AgentHealth::Die() {
    // Set first, so any later Damage call returns early and death cannot run twice.
    dead_ = true;
    for (auto& b : HitBoxes)
        if (b)
            if (auto* c = b->get_component<eng::Collider>()) c->set_enabled(false);
    if (auto* brain = get_component<Brain>()) brain->OnDeath();
    if (auto* nav = get_component<eng::NavAgent>()) nav->set_enabled(false);
    // The body tips over backwards and lies on the ground.
    if (eng::GameObject* model = game_object().find_child("Model")) {
        eng::tween::Options o;
        o.time = FallTime;
        o.ease = eng::tween::Ease::InQuad;
        o.local = true;
        eng::tween::rotate_to(*model, {-88, 0, 0}, o);
        eng::tween::Options s;
        s.time = FallTime * 0.5f;
        // Brings a crouched, scaled-down model back to full size in the first half of the fall.
        eng::tween::scale_to(*model, eng::vec3::one, s);
    }
    if (auto* ev = get_component<AgentEvents>()) ev->OnAgentDied();
}

float AgentHitBox::SoldierHealth() const {
    return Health ? Health->health : 0.0f;
}

float AgentHitBox::FullHealth() const {
    return Health ? Health->FullHealth() : 0.0f;
}

void AgentHitBox::DamageSoldier(float amount, bool shot) {
    // Hits from outside the agents' guns (the player's rifle) come from the human player.
    if (Health) Health->Damage(amount, shot, TeamRecord::Human());
}

// Keeps an owner already set by AgentHealth::awake, so either awake may run first.
void AgentHitBox::awake() {
    if (!Health) Health = get_component_in_parent<AgentHealth>();
}

}  // namespace game::tactics
