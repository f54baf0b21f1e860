#pragma once
// The colours that tell things apart on the battlefield and the HUD, and the three settings
// that make the game readable for more players: a colour-vision palette, the HUD and text size,
// and captions for sounds that carry information. All three live in the preference store.
#include <string>

#include "engine/core/draw_hook.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class Image;
class MeshRenderer;
class ParticleBurst;
}  // namespace eng

namespace game {

enum class ColourVision { Off = 0, RedGreen = 1, BlueYellow = 2 };

// Every colour that must be told from another. A palette gives each one a colour per setting.
enum class Swatch {
    HitMarker,
    HeadShotMarker,
    DamageArrow,
    EnemyHealth,  // the bars over soldiers and the last-hit bar
    HealthBack,   // behind those bars
    PlayerHealth,
    CrosshairIdle,
    CrosshairOnTarget,
    CoverMarker,
    GunPad,
    HeatCool,
    HeatHot,
    MapGround,
    MapPlayer,
    MapSoldier,
    MapVehicle,
    MapAircraft,
    MapBomber,
    Count
};

struct Accessibility {
    static constexpr const char* kVisionKey = "ColourVision";
    static constexpr const char* kHudScaleKey = "HudScale";
    static constexpr const char* kCaptionsKey = "SoundCaptions";
    static constexpr int kMinHudScale = 100, kMaxHudScale = 150, kHudScaleStep = 10;

    // A stored value outside the choices reads as the nearest sound one (off, 100%).
    static ColourVision Vision();
    static void SetVision(ColourVision v);
    static int HudScale();  // percent
    static void SetHudScale(int percent);
    static bool Captions();  // off unless chosen
    static void SetCaptions(bool on);

    static const char* VisionName(ColourVision v);  // "Off", "Red-green", "Blue-yellow"
};

// The colour of `s` in the stored setting (or in `v`), with alpha `a`.
eng::Color swatch(Swatch s, float a = 1);
eng::Color swatch_in(ColourVision v, Swatch s, float a = 1);
const char* swatch_name(Swatch s);

// Keeps a picture's colour on its swatch, keeping the picture's own opacity: an image, a mesh
// or a particle burst (its birth and end colours). Applied when a frame is drawn, so a change
// of the setting shows at once.
class SwatchTint : public eng::DrawHook {
public:
    Swatch swatch = Swatch::HitMarker;
    eng::Ref<eng::Image> image;
    eng::Ref<eng::MeshRenderer> mesh;
    eng::Ref<eng::ParticleBurst> burst;

    void before_draw(float scene_time) override;
};

// Puts a tint on the object of whichever picture is given.
SwatchTint* tint(eng::Image* image, Swatch s);
SwatchTint* tint(eng::MeshRenderer* mesh, Swatch s);
SwatchTint* tint(eng::ParticleBurst* burst, Swatch s);

}  // namespace game
