/*
 * Translates surfaces to and from their names through one table, and works out how a point light
 * fades from the scene time at which it awoke.
 */
#include "engine/core/mesh.h"

#include <algorithm>

#include "engine/core/time.h"

namespace eng {

namespace {
struct SurfaceNameEntry {
    const char* name;
    Surface surface;
};
constexpr SurfaceNameEntry kSurfaceNames[] = {
    {"plain", Surface::Plain},       {"mud", Surface::Mud},         {"grass", Surface::Grass},
    {"concrete", Surface::Concrete}, {"asphalt", Surface::Asphalt}, {"metal", Surface::Metal},
    {"sandbags", Surface::Sandbags}, {"wood", Surface::Wood},       {"cloth", Surface::Cloth},
    {"skin", Surface::Skin}};
}  // namespace

bool surface_from_name(const std::string& name, Surface& out) {
    for (const auto& e : kSurfaceNames)
        if (name == e.name) {
            out = e.surface;
            return true;
        }
    // An unknown name leaves out untouched, so the caller's default survives.
    return false;
}

const char* surface_name(Surface s) {
    for (const auto& e : kSurfaceNames)
        if (e.surface == s) return e.name;
    return "plain";
}

void PointLight::awake() {
    born_ = Time::time();
}

float PointLight::intensity_at(float scene_time) const {
    if (fade <= 0) return intensity;
    // With intensity 2 and fade 0.5, the light gives 1.5 after 0.125 s and 0 from 0.5 s on.
    return intensity * std::clamp(1.0f - (scene_time - born_) / fade, 0.0f, 1.0f);
}

}  // namespace eng
