/*
 * Spins the pickup around its own vertical axis and, on first contact with the player, adds Count
 * to the stock and destroys itself.
 */
#include "game/weapons/MedKitPickup.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/weapons/MedKitManager.h"

namespace game {

namespace {
bool medkit_touched_by_player(const eng::Collider& c) {
    if (c.game_object().tag == "Player") return true;
    eng::Rigidbody* rb = c.attached_rigidbody();
    return rb && rb->game_object().tag == "Player";
}
}  // namespace

void MedKitPickup::update() {
    transform().rotate({0, SpinSpeed * eng::Time::delta(), 0}, eng::Space::Self);
}

void MedKitPickup::on_trigger_enter(eng::Collider& other) {
    if (taken_ || !medkit_touched_by_player(other)) return;
    // Set before the calls so that further contacts before the object goes add nothing.
    taken_ = true;
    MedKitManager::AddMedKits(Count);
    eng::destroy(&game_object());
}

}  // namespace game
