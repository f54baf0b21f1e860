#pragma once
// What a vehicle's shell does to what it reaches, shared by the gun truck's and the tank's shells
// and their managers.
#include "engine/core/object.h"

namespace eng {
class Collider;
}

namespace game::shell {

// A player collider: tagged "Player" itself, or part of the body of the object tagged "Player"
// (the player's capsule hangs under its tagged root).
bool IsPlayerCollider(const eng::Collider& c);

// Sets off the barrel or the land mine `obj` belongs to, by its tag ("Barrel_Exp",
// "LandMine_Exp" contained); anything else is left alone. The one seam between shells and the
// explosives.
void SetOffExplosive(eng::GameObject& obj);

// The player's health, 0 without a player.
float PlayerHealth();
// One hit on the player through the player's damage entry.
void HurtPlayer(float amount);

// Shots are skipped while the game is not being played or the player is dead.
bool ShotAllowed();

// Where a vehicle aims: the middle of the player's body (its collider), or its position.
eng::Vec3 AimPoint(eng::GameObject& player);

// An effect from `prefab` at `at`, unturned, removed `life` seconds later (never when life <= 0).
eng::GameObject* SpawnEffect(const eng::Prefab& prefab, const eng::Vec3& at, float life);

// Darkens every model of a destroyed vehicle.
void CharWreck(eng::GameObject& root);

}  // namespace game::shell
