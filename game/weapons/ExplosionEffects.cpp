/*
 * Handles the visible side of a burst, apart from its damage.
 */
#include "game/weapons/ExplosionEffects.h"

#include "engine/core/mesh.h"

namespace game {

eng::GameObject* SpawnBlastEffect(const eng::Prefab& prefab, const eng::Vec3& at, float life) {
    if (!prefab) return nullptr;
    eng::GameObject* fx = eng::instantiate(prefab, at);
    // Removal is scheduled here, so callers can ignore the returned pointer.
    if (fx) eng::destroy(fx, life);
    return fx;
}

void HideProjectileModel(eng::GameObject& projectile) {
    // Only drawing stops; the projectile object itself stays until its owner destroys it.
    for (auto* m : projectile.get_components_in_children<eng::MeshRenderer>(true))
        m->visible = false;
}

}  // namespace game
