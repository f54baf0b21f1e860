#include "game/ui/ColourVision.h"

#include <algorithm>
#include <array>

#include "engine/core/mesh.h"
#include "engine/fx/particle_burst.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"

namespace game {

namespace {

using Rgb = std::array<float, 3>;
using Table = std::array<Rgb, size_t(Swatch::Count)>;

// Off keeps the game's own colours. Red-green trades every red against green for orange
// against blue, and gives the map's dots lightness steps as well; blue-yellow keeps the reds
// and greens and moves the map dots off the blue-green and yellow-pink axes. The tests check
// every pair a player must tell apart under a simulation of each condition.
constexpr Table kOff = {{
    {1, 1, 1},                                 // HitMarker
    {1, 0.2f, 0.15f},                          // HeadShotMarker
    {0.9f, 0.1f, 0.05f},                       // DamageArrow
    {0.9f, 0.15f, 0.1f},                       // EnemyHealth
    {0, 0, 0},                                 // HealthBack
    {0.2f, 0.85f, 0.25f},                      // PlayerHealth
    {1, 1, 1},                                 // CrosshairIdle
    {1, 0, 0},                                 // CrosshairOnTarget
    {0.3f, 1, 0.4f},                           // CoverMarker
    {0.95f, 0.75f, 0.2f},                      // GunPad
    {0.95f, 0.8f, 0.2f},                       // HeatCool
    {0.95f, 0.15f, 0.1f},                      // HeatHot
    {0.1375f, 0.165f, 0.121f},                 // MapGround
    {0.3f, 0.85f, 1},                          // MapPlayer
    {0.95f, 0.9f, 0.3f},                       // MapSoldier
    {0.75f, 0.45f, 1},                         // MapVehicle
    {240 / 255.0f, 60 / 255.0f, 40 / 255.0f},  // MapAircraft
    {1, 150 / 255.0f, 40 / 255.0f},            // MapBomber
}};

constexpr Table kRedGreen = {{
    {1, 1, 1},                  // HitMarker
    {1, 0.8f, 0},               // HeadShotMarker
    {1, 0.55f, 0},              // DamageArrow
    {1, 0.55f, 0},              // EnemyHealth
    {0, 0, 0},                  // HealthBack
    {0.25f, 0.6f, 1},           // PlayerHealth
    {1, 1, 1},                  // CrosshairIdle
    {1, 0.55f, 0},              // CrosshairOnTarget
    {0.3f, 0.75f, 1},           // CoverMarker
    {1, 0.85f, 0.1f},           // GunPad
    {0.3f, 0.7f, 1},            // HeatCool
    {1, 0.5f, 0},               // HeatHot
    {0.1375f, 0.165f, 0.121f},  // MapGround
    {0.25f, 0.6f, 1},           // MapPlayer
    {1, 0.95f, 0.3f},           // MapSoldier
    {0.55f, 0.55f, 0.55f},      // MapVehicle
    {0.85f, 0.3f, 0},           // MapAircraft
    {1, 1, 1},                  // MapBomber
}};

constexpr Table kBlueYellow = {{
    {1, 1, 1},                  // HitMarker
    {1, 0.2f, 0.15f},           // HeadShotMarker
    {0.9f, 0.1f, 0.05f},        // DamageArrow
    {0.9f, 0.15f, 0.1f},        // EnemyHealth
    {0, 0, 0},                  // HealthBack
    {0.2f, 0.85f, 0.25f},       // PlayerHealth
    {1, 1, 1},                  // CrosshairIdle
    {1, 0, 0},                  // CrosshairOnTarget
    {0.3f, 1, 0.4f},            // CoverMarker
    {0.95f, 0.75f, 0.2f},       // GunPad
    {0.95f, 0.8f, 0.2f},        // HeatCool
    {0.95f, 0.15f, 0.1f},       // HeatHot
    {0.1375f, 0.165f, 0.121f},  // MapGround
    {0.3f, 0.85f, 1},           // MapPlayer
    {1, 1, 0.45f},              // MapSoldier
    {0.2f, 0.5f, 0.45f},        // MapVehicle
    {0.95f, 0.15f, 0.1f},       // MapAircraft
    {1, 0.75f, 0.85f},          // MapBomber
}};

constexpr const char* kSwatchNames[] = {
    "hit marker",    "head-shot marker", "damage arrow",        "enemy health", "health back",
    "player health", "crosshair",        "crosshair on target", "cover marker", "gun pad",
    "heat cool",     "heat hot",         "map ground",          "map player",   "map soldier",
    "map vehicle",   "map aircraft",     "map bomber"};
static_assert(std::size(kSwatchNames) == size_t(Swatch::Count));

const Table& table_of(ColourVision v) {
    switch (v) {
        case ColourVision::RedGreen:
            return kRedGreen;
        case ColourVision::BlueYellow:
            return kBlueYellow;
        case ColourVision::Off:
            break;
    }
    return kOff;
}

}  // namespace

ColourVision Accessibility::Vision() {
    const int v = eng::Prefs::get_int(kVisionKey, 0);
    return v == 1 ? ColourVision::RedGreen : v == 2 ? ColourVision::BlueYellow : ColourVision::Off;
}

void Accessibility::SetVision(ColourVision v) {
    eng::Prefs::set_int(kVisionKey, int(v));
}

int Accessibility::HudScale() {
    const int p = eng::Prefs::get_int(kHudScaleKey, kMinHudScale);
    return std::clamp(p, kMinHudScale, kMaxHudScale);
}

void Accessibility::SetHudScale(int percent) {
    eng::Prefs::set_int(kHudScaleKey, std::clamp(percent, kMinHudScale, kMaxHudScale));
}

bool Accessibility::Captions() {
    return eng::Prefs::get_int(kCaptionsKey, 0) == 1;
}

void Accessibility::SetCaptions(bool on) {
    eng::Prefs::set_int(kCaptionsKey, on ? 1 : 0);
}

const char* Accessibility::VisionName(ColourVision v) {
    switch (v) {
        case ColourVision::RedGreen:
            return "Red-green";
        case ColourVision::BlueYellow:
            return "Blue-yellow";
        case ColourVision::Off:
            break;
    }
    return "Off";
}

eng::Color swatch_in(ColourVision v, Swatch s, float a) {
    const size_t i = std::min(size_t(s), size_t(Swatch::Count) - 1);
    const Rgb& c = table_of(v)[i];
    return {c[0], c[1], c[2], a};
}

eng::Color swatch(Swatch s, float a) {
    return swatch_in(Accessibility::Vision(), s, a);
}

const char* swatch_name(Swatch s) {
    return kSwatchNames[std::min(size_t(s), size_t(Swatch::Count) - 1)];
}

void SwatchTint::before_draw(float) {
    const eng::Color c = game::swatch(swatch);
    auto keep_alpha = [&](eng::Color& target) { target = {c.r, c.g, c.b, target.a}; };
    if (auto* i = image.get()) keep_alpha(i->color);
    if (auto* m = mesh.get()) keep_alpha(m->color);
    if (auto* b = burst.get()) {
        keep_alpha(b->color);
        keep_alpha(b->end_color);
    }
}

namespace {
template <class T>
SwatchTint* tint_of(T* picture, Swatch s, eng::Ref<T> SwatchTint::*slot) {
    if (!picture) return nullptr;
    auto* t = picture->game_object().template add_component<SwatchTint>();
    t->swatch = s;
    t->*slot = picture;
    t->before_draw(0);  // right from the first frame, drawn or not
    return t;
}
}  // namespace

SwatchTint* tint(eng::Image* image, Swatch s) {
    return tint_of(image, s, &SwatchTint::image);
}
SwatchTint* tint(eng::MeshRenderer* mesh, Swatch s) {
    return tint_of(mesh, s, &SwatchTint::mesh);
}
SwatchTint* tint(eng::ParticleBurst* burst, Swatch s) {
    return tint_of(burst, s, &SwatchTint::burst);
}

}  // namespace game
