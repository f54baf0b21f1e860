#pragma once
#include <string>

#include "engine/core/object.h"

namespace game {

// Templates of the short effects of a fight. Each removes itself after `life` seconds.

// A flash at a muzzle: a glowing ball for a blink, a few forward sparks and a light that lights
// the shooter and the ground around for a moment.
eng::Prefab MuzzleFlashPrefab(const std::string& name, float life);
// A glowing streak that the shot moves to the point it hit.
eng::Prefab TracerPrefab(const std::string& name, float life);
// What a bullet knocks off a surface: sparks off metal (with a blink of light), dust and chips
// off concrete, earth, wood. Faces away from the surface it is spawned on.
enum class ImpactKind { Sparks, Dust, Earth, Splinters };
eng::Prefab ImpactPrefab(const std::string& name, ImpactKind kind, float life);
// A puff of blood where a soldier was hit.
eng::Prefab BloodPuffPrefab(const std::string& name, float life);

}  // namespace game
