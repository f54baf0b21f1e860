#pragma once
// What the reward pages share: crediting coins, the confirmation toast, and their entrance and
// button animations.
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game::reward_detail {

// Adds `coins` to the balance through the coin credit service.
void Credit(int coins);
// "<RewardToWatchAnotherVideo + coins> coins added successfully".
std::string AddedText(int coins);
void ToastAdded(int coins);
// The ad runner's amounts, or their shipped values when it is absent.
int DailyBonus();
int OfflineBonusHour();
// Puts `o` at its origin and slides it in from `from` (local units) over 0.4 s.
void SlideIn(const eng::Ref<eng::GameObject>& o, eng::Vec3 from, eng::Vec3 origin = {0, 0, 0});
// Stops `o`'s tweens, and grows it from nothing to full size over 0.5 s after `delay`.
void GrowIn(const eng::Ref<eng::GameObject>& o, float delay);
void ParticlesCamera(bool on);

}  // namespace game::reward_detail
