/*
 * Links vehicle shells and their managers to the player, the explosives and the game state. A
 * shell's Strike asks it whether a collider is the player and sets off what explodes; a manager
 * asks whether and where to shoot, and later has its wreck darkened. It keeps no state of its own
 * and tests the shared myScript references for null before using them.
 */
#include "game/vehicles/ShellStrike.h"

#include <string>

#include "engine/core/mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerManager.h"
#include "game/player/TPS_Controls.h"
#include "game/weapons/ShotTargets.h"

namespace game::shell {

namespace {
bool shell_tag_has(const std::string& tag, const char* text) {
    return tag.find(text) != std::string::npos;
}
}  // namespace

bool IsPlayerCollider(const eng::Collider& c) {
    if (c.game_object().tag == "Player") return true;
    // A collider on a child object may carry another tag, so the body it is attached to decides.
    eng::Rigidbody* rb = c.attached_rigidbody();
    return rb && rb->game_object().tag == "Player";
}

void SetOffExplosive(eng::GameObject& obj) {
    const std::string& tag = obj.tag;
    if (shell_tag_has(tag, "Barrel_Exp"))
        if (auto* b = obj.get_component_in_parent<BarrelTarget>()) b->Explosion_Call();
    // The barrel may have changed the tag as it went off.
    if (shell_tag_has(obj.tag, "LandMine_Exp"))
        if (auto* m = obj.get_component_in_parent<LandMineTarget>()) m->Explosion_Call();
}

float PlayerHealth() {
    auto* pm = PlayerManager::myScript.get();
    // With no PlayerManager the health reads 0, the same as a dead player, so a caller testing for
    // more than 0 does nothing.
    return pm ? pm->PlayerHealth : 0.0f;
}

void HurtPlayer(float amount) {
    if (auto* pm = PlayerManager::myScript.get()) pm->PlayerDamage(amount);
}

bool ShotAllowed() {
    // Only a manager that exists can refuse the shot; without a GameManager or TPS_Controls, shots
    // are allowed.
    if (auto* gm = GameManager::myScript.get(); gm && gm->CurrentGameState != GameStates::At_InGame)
        return false;
    auto* pc = TPS_Controls::myScript.get();
    return !pc || pc->PlayerState != PlayerStates::Dead;
}

eng::Vec3 AimPoint(eng::GameObject& player) {
    if (auto* c = player.get_component_in_children<eng::Collider>()) return c->bounds().center;
    return player.transform().position();
}

eng::GameObject* SpawnEffect(const eng::Prefab& prefab, const eng::Vec3& at, float life) {
    if (!prefab) return nullptr;
    eng::GameObject* fx = eng::instantiate(prefab, at, eng::kIdentity);
    if (fx && life > 0) eng::destroy(fx, life);
    return fx;
}

void CharWreck(eng::GameObject& root) {
    for (auto* m : root.get_components_in_children<eng::MeshRenderer>(true)) {
        const eng::Color c = m->color;
        // White becomes (0.33, 0.31, 0.29), a slightly warm dark grey, and alpha is kept. A second
        // call would darken the result again.
        m->color = {c.r * 0.3f + 0.03f, c.g * 0.28f + 0.03f, c.b * 0.26f + 0.03f, c.a};
    }
}

}  // namespace game::shell
