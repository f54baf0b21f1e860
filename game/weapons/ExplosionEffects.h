#pragma once
#include "engine/core/object.h"

namespace game {

// An effect from `prefab` at `at`, unturned, removed `life` seconds later; null without one.
eng::GameObject* SpawnBlastEffect(const eng::Prefab& prefab, const eng::Vec3& at, float life);

// Hides a projectile's models at its burst; the object itself goes a little later.
void HideProjectileModel(eng::GameObject& projectile);

}  // namespace game
