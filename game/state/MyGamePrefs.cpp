/*
 * Builds the numbered preference keys once at program start: slot i of an array holds the stem
 * followed by i + 1, so UnlckGuns_Sniper[9] is "UnlckGuns_Sniper10".
 */
#include "game/state/MyGamePrefs.h"

namespace game {

namespace {
template <size_t N>
std::array<std::string, N> numbered(const std::string& stem) {
    std::array<std::string, N> out;
    for (size_t i = 0; i < N; ++i) out[i] = stem + std::to_string(i + 1);
    return out;
}
}  // namespace

const std::array<std::string, 50> MyGamePrefs::StarCount = numbered<50>(Progress::StarKeyStem);
const std::array<std::string, 10> MyGamePrefs::UnlckGuns_Sniper = numbered<10>("UnlckGuns_Sniper");
const std::array<std::string, 10> MyGamePrefs::UnlckGuns_Assaults =
    numbered<10>("UnlckGuns_Assaults");

}  // namespace game
