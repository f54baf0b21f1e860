#pragma once
// The guns of the game as content (content/guns.json): what the upgrade page shows and sells
// and what the player's guns fire. Guns are numbered from 1 in file order; 1–10 are the assault
// rifles, 11–20 the sniper rifles.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct GunEntry {
    std::string name;
    float fire_rate = 0, range = 0, reload = 0;  // the figures on the upgrade page
    int price = 0;                               // coins
    int videos = 0;                              // rewarded videos before the coin price applies
    int magazine = 30;
    float shot_delay = 0.12f;  // seconds between shots
    float model_length = 0.75f;
    eng::Color model_color{0.16f, 0.16f, 0.18f, 1};
};

inline constexpr int kGunCount = 20;
inline bool IsSniperGun(int number) {
    return number > 10;
}

struct GunCatalogueResult {
    std::vector<GunEntry> guns;
    std::string error;  // empty: read cleanly
    explicit operator bool() const { return error.empty(); }
};

std::string gun_catalogue_path();
// Reads and checks a catalogue file; a fault names the file and field.
GunCatalogueResult read_gun_catalogue(const std::string& path);
// The catalogue of this run, read once per engine. A bad file is logged and the built-in
// figures stand in, so the menu and the player's guns still work.
const std::vector<GunEntry>& gun_catalogue();
// Gun `number` (1-based) of the run's catalogue.
const GunEntry& gun_entry(int number);

}  // namespace game
