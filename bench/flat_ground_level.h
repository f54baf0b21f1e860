#pragma once
// A level document for benches: one wave of `enemies` on a flat 160 m ground, the player at the
// middle facing +z, ten minutes on the clock.
#include <nlohmann/json.hpp>

inline nlohmann::json flat_ground_level(const char* scene, nlohmann::json enemies) {
    return {{"scene", scene},
            {"geometry",
             {{{"name", "Ground"},
               {"shape", "box"},
               {"position", {0, -0.5f, 0}},
               {"size", {160, 1, 160}},
               {"tag", "Road"},
               {"walkable", true}}}},
            {"levels",
             {{{"level", 1},
               {"time", 600},
               {"reward", {1, 100}},
               {"start", {{"position", {0, 0, 0}}, {"yaw", 0}}},
               {"enemy_waves", {{{"name", "All"}, {"enemies", std::move(enemies)}}}}}}}};
}
