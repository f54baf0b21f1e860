// The readability settings: the colour-vision palettes stay apart under a simulation of each
// condition, the pictures that tell things apart follow the setting, the settings are kept and
// read back soundly, captions come from what the mixer played, and the larger HUD really grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/core/camera.h"
#include "engine/core/draw_hook.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/hud/Captions.h"
#include "game/hud/CombatFeedback.h"
#include "game/hud/HudPresentation.h"
#include "game/hud/Minimap.h"
#include "game/scenes/Run.h"
#include "game/services/Services.h"
#include "game/services/SoundHolders.h"
#include "game/state/StaticVariables.h"
#include "game/ui/ColourVision.h"
#include "game/weapons/Crosshair.h"
#include "support/canvas_test.h"
#include "support/harness.h"

namespace game::access_tests {
namespace {

using V3 = std::array<double, 3>;

// ---- colour science: the simulations and the difference measure ----

enum class Condition { Normal, Protanopia, Deuteranopia, Tritanopia };

// Full-severity dichromacy in linear RGB (Machado, Oliveira and Fernandes, 2009).
const double kSimulation[4][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0.152286, 1.052583, -0.204868},
     {0.114503, 0.786281, 0.099216},
     {-0.003882, -0.048116, 1.051998}},
    {{0.367322, 0.860646, -0.227968},
     {0.280085, 0.672501, 0.047413},
     {-0.011820, 0.042940, 0.968881}},
    {{1.255528, -0.076749, -0.178779},
     {-0.078411, 0.930809, 0.147602},
     {0.004733, 0.691367, 0.303900}},
};

double access_to_linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// sRGB as seen under `cond`, in CIE L*a*b* (D65).
V3 access_lab(const eng::Color& c, Condition cond) {
    const V3 lin{access_to_linear(c.r), access_to_linear(c.g), access_to_linear(c.b)};
    // The condition's enum value picks its matrix, so the order of Condition and the order of
    // kSimulation must stay the same. Normal picks the identity matrix and leaves the colour as it
    // is.
    const auto& m = kSimulation[int(cond)];
    V3 s{};
    // The clamp is needed because the matrices have negative entries and can push a strong colour
    // out of range. Pure blue under Protanopia gives red -0.204868 and blue 1.051998, which become
    // 0 and 1.
    for (int i = 0; i < 3; ++i)
        s[size_t(i)] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    // Each row is divided by its own sum, the XYZ of white, so that white comes out as 1, 1, 1.
    // The y row already sums to 1 and needs no division.
    const double x = (0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2]) / 0.95047;
    const double y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
    const double z = (0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2]) / 1.08883;
    // Near black the cube root is replaced by a straight line, which avoids its endless steepness
    // at zero. Both forms give 6/29 at the threshold, so there is no jump.
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    // Any grey has x, y and z alike, so its a and b come out as 0. White gives a lightness of 116
    // - 16 = 100, and black, where f is 16/116, gives 0.
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 colour difference.
double access_de2000(const V3& p, const V3& q) {
    constexpr double kPi = 3.14159265358979323846;
    // The formula's constants are in degrees while the standard trigonometric functions take
    // radians, so every angle passes through one of these two.
    auto deg = [](double r) { return r * 180 / kPi; };
    auto rad = [](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    // g stretches the a axis for dull colours. With no chroma at all it is 0.5, so a grows by
    // half; with vivid colours the root nears 1 and g fades to almost nothing.
    const double cb7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cb7 / (cb7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    // Takes b before a, as atan2 does, and returns degrees from 0 up to 360: b = -1 with a = 0
    // gives -90, moved to 270. A pure grey has no hue and is given 0, which the mean hue below
    // relies on.
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
    const double dl = q[0] - p[0], dc = c2p - c1p;
    // The hue difference goes the short way round the circle: from 350 to 10 the plain result is
    // -340, which becomes 20. If either colour is grey, its hue means nothing and the difference
    // stays 0.
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dhh = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lb = (p[0] + q[0]) / 2, cbp = (c1p + c2p) / 2;
    // When one colour is grey its hue is 0, so the plain sum is already the other colour's hue.
    // Otherwise the mean must lie on the shorter arc: 350 and 10 are 340 apart and sum to 360, so
    // the last branch gives 0, where a plain average would give 180, the opposite hue.
    double hb = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hb = (h1 + h2) / 2;
        else
            hb = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hb - 30)) + 0.24 * std::cos(rad(2 * hb)) +
                     0.32 * std::cos(rad(3 * hb + 6)) - 0.20 * std::cos(rad(4 * hb - 63));
    // This and the next line feed the rotation term, which matters for strong blues: dtheta is 30
    // at a mean hue of 275 and dies away on both sides, while rc rises from 0 towards 2 with
    // chroma.
    const double dtheta = 30 * std::exp(-std::pow((hb - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cbp, 7) / (std::pow(cbp, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * (lb - 50) * (lb - 50) / std::sqrt(20 + (lb - 50) * (lb - 50));
    const double sc = 1 + 0.045 * cbp, sh = 1 + 0.015 * cbp * t;
    const double rt = -std::sin(rad(2 * dtheta)) * rc;
    // The last product joins the chroma and hue differences and carries their signs, so unlike the
    // squares it can lower the sum as well as raise it. That is why dc and dhh must keep their
    // signs up to here.
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dhh / sh, 2) +
                     rt * (dc / sc) * (dhh / sh));
}

// Reference pairs from the published CIEDE2000 test data.
TEST(AccessColourScience, DifferenceMeasureMatchesTheReferenceData) {
    // Two colours in L*a*b* and their expected difference. The first pair has a mean hue of about
    // 271 degrees, close to the peak of the rotation term, so a mistake in that term shows there.
    // The tolerance of 1e-3 leaves room for the four-decimal rounding of the data.
    struct Case {
        V3 a, b;
        double de;
    };
    for (const Case& c :
         {Case{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
          Case{{50, 2.5, 0}, {50, 0, -2.5}, 4.3065}, Case{{50, 2.5, 0}, {73, 25, -18}, 27.1492},
          Case{{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
          Case{{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441}})
        EXPECT_NEAR(access_de2000(c.a, c.b), c.de, 1e-3);
}

// ---- the palettes ----

// What a player must tell apart: a marker from the one it replaces, a friend's bar from a
// foe's, a gauge's two ends, and every kind of map dot from every other and from the ground.
std::vector<std::pair<Swatch, Swatch>> access_pairs() {
    std::vector<std::pair<Swatch, Swatch>> p = {
        {Swatch::HitMarker, Swatch::HeadShotMarker},
        {Swatch::DamageArrow, Swatch::HitMarker},
        {Swatch::EnemyHealth, Swatch::PlayerHealth},
        {Swatch::EnemyHealth, Swatch::HealthBack},
        {Swatch::PlayerHealth, Swatch::HealthBack},
        {Swatch::CrosshairIdle, Swatch::CrosshairOnTarget},
        {Swatch::CoverMarker, Swatch::GunPad},
        {Swatch::HeatCool, Swatch::HeatHot},
    };
    const Swatch map[] = {Swatch::MapGround,  Swatch::MapPlayer,   Swatch::MapSoldier,
                          Swatch::MapVehicle, Swatch::MapAircraft, Swatch::MapBomber};
    // Starting j after i takes each pair of map colours once: six swatches make 15 pairs, on top
    // of the eight listed above. A new kind of map dot must be added to the array to be checked
    // against the others.
    for (size_t i = 0; i < std::size(map); ++i)
        for (size_t j = i + 1; j < std::size(map); ++j) p.push_back({map[i], map[j]});
    return p;
}

// Clearly different at a glance: about five times the difference a trained eye notices.
constexpr double kAccessMinDifference = 20;

// A palette together with the conditions it has to serve. The red-green palette is one setting for
// two conditions, so it must pass under both.
struct VisionCase {
    ColourVision vision;
    std::vector<Condition> seen_by;
};

TEST(AccessPalette, EveryPairStaysApartUnderItsCondition) {
    const VisionCase cases[] = {
        {ColourVision::Off, {Condition::Normal}},
        {ColourVision::RedGreen, {Condition::Protanopia, Condition::Deuteranopia}},
        {ColourVision::BlueYellow, {Condition::Tritanopia}},
    };
    for (const VisionCase& vc : cases)
        for (Condition cond : vc.seen_by)
            for (auto [a, b] : access_pairs()) {
                // Both colours go through the same simulation before they are compared, because
                // what counts is the difference that player sees, not the one between the stored
                // colours.
                const double d = access_de2000(access_lab(swatch_in(vc.vision, a), cond),
                                               access_lab(swatch_in(vc.vision, b), cond));
                // An expectation rather than an assertion, so one run reports all the pairs that
                // are too close instead of stopping at the first.
                EXPECT_GE(d, kAccessMinDifference)
                    << Accessibility::VisionName(vc.vision) << " seen with condition " << int(cond)
                    << ": " << swatch_name(a) << " vs " << swatch_name(b);
            }
}

// The measure does catch what the setting is for: the game's own colours run together for a
// player with either red-green condition and for one with blue-yellow.
TEST(AccessPalette, TheGamesOwnColoursFailUnderEachCondition) {
    for (Condition cond : {Condition::Protanopia, Condition::Deuteranopia, Condition::Tritanopia}) {
        // Keeps the smallest difference, starting from a value far above any real one. One pair
        // below the limit is enough to show that the palette test can fail and does not simply
        // pass any colours.
        double worst = 1e9;
        for (auto [a, b] : access_pairs())
            worst =
                std::min(worst, access_de2000(access_lab(swatch_in(ColourVision::Off, a), cond),
                                              access_lab(swatch_in(ColourVision::Off, b), cond)));
        EXPECT_LT(worst, kAccessMinDifference) << "condition " << int(cond);
    }
}

// ---- the settings ----

TEST(AccessSettings, StoredAndReadBackSoundly) {
    eng::test::Harness h;
    EXPECT_EQ(Accessibility::Vision(), ColourVision::Off);
    EXPECT_EQ(Accessibility::HudScale(), 100);
    EXPECT_FALSE(Accessibility::Captions());  // off unless chosen

    Accessibility::SetVision(ColourVision::BlueYellow);
    Accessibility::SetHudScale(130);
    Accessibility::SetCaptions(true);
    // Reads the raw store rather than the getters, which pins the stored numbers. Reordering
    // ColourVision would change the meaning of choices already saved, and this check would notice.
    EXPECT_EQ(eng::Prefs::get_int(Accessibility::kVisionKey), 2);
    EXPECT_EQ(eng::Prefs::get_int(Accessibility::kHudScaleKey), 130);
    EXPECT_EQ(eng::Prefs::get_int(Accessibility::kCaptionsKey), 1);

    // A store written by something else reads as the nearest sound choice.
    struct Bad {
        int vision, scale;
        ColourVision read_vision;
        int read_scale;
    };
    // An unknown vision number, above or below the range, reads as Off. The scale is held between
    // 100 and 150, so 400 reads as 150 and 20 as 100, while 125 is kept although the settings page
    // steps by ten.
    for (Bad b : {Bad{7, 400, ColourVision::Off, 150}, Bad{-1, 20, ColourVision::Off, 100},
                  Bad{1, 125, ColourVision::RedGreen, 125}}) {
        eng::Prefs::set_int(Accessibility::kVisionKey, b.vision);
        eng::Prefs::set_int(Accessibility::kHudScaleKey, b.scale);
        EXPECT_EQ(Accessibility::Vision(), b.read_vision) << b.vision;
        EXPECT_EQ(Accessibility::HudScale(), b.read_scale) << b.scale;
    }
    // The setter limits the value before it is stored. The raw store is checked because HudScale()
    // limits what it reads and would give 150 even if 1000 had been written.
    Accessibility::SetHudScale(1000);
    EXPECT_EQ(eng::Prefs::get_int(Accessibility::kHudScaleKey), 150);
}

// ---- the pictures follow the setting ----

struct AccessPictures : eng::test::CanvasTest {};

TEST_F(AccessPictures, MarkersDotsBarsAndCrosshairTakeThePalette) {
    auto* cam = h.create("Camera");
    cam->tag = "MainCamera";
    cam->add_component<eng::Camera>();
    auto* fb = h.create("Feedback", &canvas->transform())->add_component<CombatFeedback>();
    auto* mapObj = h.create("Map", &canvas->transform());
    mapObj->add_component<eng::RectTransform>()->size_delta = {240, 240};
    auto* map = mapObj->add_component<Minimap>();
    auto* plane = h.create("Plane");
    plane->add_component<MinimapMarker>()->kind = Swatch::MapBomber;
    auto* crossObj = h.create("Cross", &canvas->transform());
    auto* cross = crossObj->add_component<Crosshair>();
    auto* part = h.create("Part", &crossObj->transform());
    part->add_component<eng::RectTransform>();
    cross->parts.push_back(CrosshairPart{part->add_component<eng::Image>(), {0, 1}});
    auto* barObj = h.create("Bar", &canvas->transform());
    barObj->add_component<eng::RectTransform>();
    auto* bar = barObj->add_component<eng::Image>();
    // The opacity is set before the tint, to a value other than full, so that the last check in
    // the loop can tell whether a tint overwrites it.
    bar->color.a = 0.5f;
    // The bar is tinted once, before the loop. It is not tinted again when the setting changes, so
    // the check below proves that it follows the palette by itself.
    tint(bar, Swatch::PlayerHealth);
    h.step();

    for (ColourVision v : {ColourVision::Off, ColourVision::RedGreen, ColourVision::BlueYellow}) {
        SCOPED_TRACE(Accessibility::VisionName(v));
        Accessibility::SetVision(v);
        // Reported anew in each pass, after the setting has changed. The first flag makes it a
        // head shot, which is why the head shot swatch is expected on the marker.
        CombatFeedback::ReportHit(true, false);
        cross->ApplyColor(true);
        h.step();
        eng::run_draw_hooks();
        // Leaves opacity out of the comparison. The components are compared exactly, so a picture
        // must take the swatch's colour unchanged.
        auto rgb = [](const eng::Color& c) { return std::array<float, 3>{c.r, c.g, c.b}; };
        EXPECT_EQ(rgb(fb->hit_marker_part(0)->color), rgb(swatch_in(v, Swatch::HeadShotMarker)));
        EXPECT_EQ(rgb(map->DotOf(*plane->get_component<MinimapMarker>())
                          ->get_component<eng::Image>()
                          ->color),
                  rgb(swatch_in(v, Swatch::MapBomber)));
        EXPECT_EQ(rgb(map->PlayerArrow->get_component<eng::Image>()->color),
                  rgb(swatch_in(v, Swatch::MapPlayer)));
        EXPECT_EQ(rgb(part->get_component<eng::Image>()->color),
                  rgb(swatch_in(v, Swatch::CrosshairOnTarget)));
        EXPECT_EQ(rgb(bar->color), rgb(swatch_in(v, Swatch::PlayerHealth)));
        EXPECT_EQ(bar->color.a, 0.5f);  // a tint keeps the picture's own opacity
    }
    // The palettes really differ where they must.
    EXPECT_NE(swatch_in(ColourVision::Off, Swatch::HeadShotMarker).g,
              swatch_in(ColourVision::RedGreen, Swatch::HeadShotMarker).g);
}

// ---- captions ----

struct AccessCaptions : ::testing::Test {
    eng::test::Harness h;
    Captions* cap = nullptr;
    void SetUp() override {
        // Static state outlives a single test, so what an earlier one left of its run is cleared
        // before anything is built.
        StaticVariables::ResetRunOnly();
        eng::ConstructionBatch batch;
        install_sound_holders(*h.create("services"));
        auto* cam = h.create("Main Camera");
        cam->tag = "MainCamera";
        cam->add_component<eng::Camera>();  // at the origin, looking along +z, right is +x
        auto* player = h.create("Player");
        player->tag = "Player";
        player->transform().set_position({0, 0, 2});
        cap = h.create("Captions")->add_component<Captions>();
    }
    eng::NullAudioBackend& Null() {
        // Casting to a reference throws if another backend is in use, so a wrong setup fails here
        // rather than giving empty results.
        return dynamic_cast<eng::NullAudioBackend&>(eng::Audio::system().backend());
    }
    // Copies the texts in the list's own order, oldest first, so the newest caption is the last
    // element.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& l : cap->lines()) out.push_back(l.text);
        return out;
    }
};

TEST_F(AccessCaptions, OffByDefaultThenEachSoundWithItsSide) {
    h.step();
    services::PlayBulletSound({12, 0, 0});
    h.step(2);
    EXPECT_TRUE(cap->lines().empty()) << "captions are off unless chosen";

    Accessibility::SetCaptions(true);
    h.step();  // what sounded while they were off is not news
    EXPECT_TRUE(cap->lines().empty());

    struct Case {
        std::function<void()> play;
        const char* clip;
        std::string caption;
    };
    // The camera is at the origin looking along +z, and in these cases the larger of x and z
    // decides the side: {12, 0, 1} is right, {1, 0, -8} is behind. The two explosions also differ
    // in distance: the one about 8 units off is called nearby, the one at 60 is not.
    const Case cases[] = {
        {[] {
             services::PlayBulletSound({12, 0, 1});
         },
         "gunshot", "[Gunfire, right]"},
        {[] {
             services::PlayBulletSound({-15, 0, 3});
         },
         "gunshot", "[Gunfire, left]"},
        {[] {
             services::PlayExplosionSound({1, 0, -8});
         },
         "explosion", "[Explosion nearby, behind]"},
        {[] {
             services::PlayExplosionSound({0, 0, 60});
         },
         "explosion", "[Explosion, ahead]"},
        {[] {
             services::PlayEffect("vehicle_fire", {-20, 0, 2});
         },
         "vehicle_fire", "[Vehicle firing, left]"},
        {[] {
             services::PlayEffect("grenade_land", {0.5f, 0, -6});
         },
         "grenade_land", "[Grenade landing, behind]"},
        {[] {
             // The flag is passed by reference and set once the approach has been announced. The
             // far call must leave it false, or the second call would stay silent and the case
             // would have no sound to caption.
             bool heard = false;
             services::AnnounceApproach(heard, {0, 30, 300}, {0, 0, 2});  // out of earshot
             EXPECT_FALSE(heard);
             services::AnnounceApproach(heard, {50, 30, 10}, {0, 0, 2});
             EXPECT_TRUE(heard);
         },
         "aircraft", "[Aircraft approaching, right]"},
        {[] {
             services::PlayEffect("heartbeat", {0, 0, 0});
         },
         "heartbeat", "[Low health]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Counted before playing, so the growth checked below proves that this case made a sound.
        // Otherwise the last entry could be left over from the case before.
        const size_t heard = Null().heard().size();
        c.play();
        h.step();
        // The caption agrees with what the null backend heard: the clip, and its louder ear.
        ASSERT_GT(Null().heard().size(), heard);
        const auto& v = Null().heard().back();
        EXPECT_EQ(v.clip, c.clip);
        if (c.caption.find("right") != std::string::npos) {
            EXPECT_GT(v.right, v.left);
        }
        if (c.caption.find("left") != std::string::npos) {
            EXPECT_GT(v.left, v.right);
        }
        ASSERT_FALSE(cap->lines().empty());
        EXPECT_EQ(cap->lines().back().text, c.caption);
    }
    // Eight different captions have gone in within a few frames, so the list has reached its
    // limit. This holds only while Lines is at most eight and ShowTime outlasts the loop.
    EXPECT_EQ(int(cap->lines().size()), cap->Lines) << "only the newest lines stay";

    // An aircraft is announced once an approach, however long it stays near.
    bool announced = true;
    const size_t heard = Null().heard().size();
    // This spot is nearer than the one announced above, so distance cannot explain the silence:
    // only the flag, already true, holds the sound back.
    services::AnnounceApproach(announced, {10, 30, 10}, {0, 0, 2});
    h.step();
    EXPECT_EQ(Null().heard().size(), heard);

    // The player's own gun tells nothing; footsteps neither.
    const auto before = Shown();
    h.run_for(cap->ShowTime + 0.1f);
    EXPECT_TRUE(cap->lines().empty()) << "lines go after their time";
    // The shot is about 1.2 units from the player at {0, 0, 2}, close enough to count as the
    // player's own, unlike the captioned ones 12 units or more away.
    services::PlayBulletSound({0.5f, 1, 2.5f});
    services::PlaySoundAt(services::Sound::Footstep, {5, 0, 0});
    h.step();
    EXPECT_TRUE(cap->lines().empty());
}

TEST_F(AccessCaptions, SustainedFireIsOneLineNotAFlood) {
    Accessibility::SetCaptions(true);
    h.step();
    int shots = 0;
    for (int i = 0; i < 90; ++i) {  // a burst a frame for a second and a half, from the right
        services::PlayBulletSound({20, 0, 4});
        ++shots;
        h.step();
    }
    // Only shows that the gun was heard at all. The count is left open, so the test does not
    // depend on how many of the 90 requests the mixer turns into voices.
    ASSERT_GE(eng::Audio::started_count("gunshot"), 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"[Gunfire, right]"}) << shots << " shots";
    // Fire from the other side is news; it goes on top, the first stays.
    services::PlayBulletSound({-20, 0, 4});
    h.step();
    // The extra parentheses keep the preprocessor from splitting the list at its comma into
    // separate macro arguments.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[Gunfire, right]", "[Gunfire, left]"}));
}

TEST_F(AccessCaptions, LinesShowInTheKillFeed) {
    auto* canvas = h.create("Canvas");
    canvas->add_component<eng::Canvas>();
    canvas->add_component<eng::RectTransform>();
    auto* fb = h.create("Feedback", &canvas->transform())->add_component<CombatFeedback>();
    Accessibility::SetCaptions(true);
    h.step();
    CombatFeedback::ReportHit(false, true);
    h.step();
    services::PlayBulletSound({20, 0, 4});
    h.step();
    fb->before_draw(eng::Time::time());
    EXPECT_EQ(fb->feed_line(0)->text, "[Gunfire, right]");  // newest on top
    EXPECT_EQ(fb->feed_line(1)->text, "Enemy down  #1");
    EXPECT_GT(fb->feed_line(0)->color.a, 0.9f);
}

// ---- the HUD's size ----

TEST(AccessHudSize, ControlsAndTextGrowAboutTheirCorner) {
    eng::test::Harness h;
    eng::Screen::set_size(1280, 720);
    // The run, level and help state are set before the scene is loaded, because the level is built
    // from them.
    begin_run(h.engine());
    StaticVariables::set_iHelpDone(1);
    StaticVariables::set_mi_CurrentLevel(5);
    StaticVariables::set_mi_UnlockedLevels(5);
    ASSERT_TRUE(eng::Scenes::load("1_Mud_Envi"));
    h.run_for(1.0f);
    // Looks the object up anew on each call, so it returns the rectangle as it is now. It uses an
    // expectation because an assertion cannot be used in a function that returns a value; a
    // missing object is reported by name and gives an empty rectangle.
    auto rect_of = [](const char* name) {
        eng::GameObject* o = eng::find_object(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->get_component<eng::RectTransform>()->world_rect() : eng::Rect{};
    };
    eng::run_draw_hooks();
    const eng::Rect reload = rect_of("Btn_Reload"), health = rect_of("Text_Health");
    Accessibility::SetHudScale(150);
    // No frame is stepped between the change and the measurements, so the new size must be in
    // place by the time of drawing, without waiting for the game to advance.
    eng::run_draw_hooks();
    ASSERT_NE(HudPresentation::myScript.get(), nullptr);
    EXPECT_EQ(HudPresentation::myScript->hud_scale_shown(), 150);
    const eng::Rect big = rect_of("Btn_Reload"), big_health = rect_of("Text_Health");
    EXPECT_NEAR(big.width, reload.width * 1.5f, 0.5f);
    EXPECT_NEAR(big.height, reload.height * 1.5f, 0.5f);
    EXPECT_NEAR(big_health.height, health.height * 1.5f, 0.5f);  // text is drawn to its height
    // Its distance from its corner (the bottom right) grows by the same factor.
    const float w = float(eng::Screen::width());
    // The gap runs from the button's right edge to the screen's: 40 pixels at normal size must
    // become 60. If only the button grew, its size would pass above but this would fail.
    EXPECT_NEAR(w - (big.x + big.width), (w - (reload.x + reload.width)) * 1.5f, 1.0f);
    EXPECT_NEAR(big.y, reload.y * 1.5f, 1.0f);  // screen rectangles run up from the bottom
    // And back.
    Accessibility::SetHudScale(100);
    eng::run_draw_hooks();
    // Going back must restore the first width, which shows that the scale is applied to the
    // original layout and does not build up from one change to the next.
    EXPECT_NEAR(rect_of("Btn_Reload").width, reload.width, 0.01f);
}

// ---- the page ----

TEST(AccessPage, ButtonsStepAndStoreEachSetting) {
    eng::test::Harness h;
    eng::Screen::set_size(1280, 720);
    begin_run(h.engine());
    ASSERT_TRUE(eng::Scenes::load("0_Menu"));
    h.run_for(0.8f);
    // A failed assertion in here leaves only the lambda, not the test, so later clicks still run.
    // The wait after each click gives the page time to change before the next lookup.
    auto click = [&](const char* name) {
        eng::GameObject* o = eng::find_object(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(eng::ui::click(*o->get_component<eng::Button>())) << name;
        h.run_for(0.6f);
    };
    auto caption = [](const char* name) {
        return eng::find_object(name)->get_component_in_children<eng::Text>()->text;
    };
    click("Btn_Settings");
    click("Btn_Accessibility");
    eng::GameObject* page = eng::find_object("Accessibility");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->active_in_hierarchy());
    EXPECT_EQ(caption("Btn_ColourVision"), "Off");
    click("Btn_ColourVision");
    EXPECT_EQ(Accessibility::Vision(), ColourVision::RedGreen);
    EXPECT_EQ(caption("Btn_ColourVision"), "Red-green");
    // Two more clicks pass through blue-yellow and come back to Off, so the three choices form a
    // ring.
    click("Btn_ColourVision");
    click("Btn_ColourVision");
    EXPECT_EQ(Accessibility::Vision(), ColourVision::Off);
    // The scale starts at 100 and goes up by ten with each click; the click after 150 wraps round
    // to 100.
    for (int want : {110, 120, 130, 140, 150, 100}) {
        click("Btn_HudScale");
        EXPECT_EQ(Accessibility::HudScale(), want);
        EXPECT_EQ(caption("Btn_HudScale"), std::to_string(want) + "%");
    }
    EXPECT_EQ(caption("Btn_Captions"), "OFF");
    click("Btn_Captions");
    EXPECT_TRUE(Accessibility::Captions());
    EXPECT_EQ(caption("Btn_Captions"), "ON");
    click("Btn_AccessibilityBack");
    EXPECT_FALSE(page->active_in_hierarchy());

    // Left with its settings page, it does not come back when that page opens again.
    click("Btn_Accessibility");
    ASSERT_TRUE(page->active_in_hierarchy());
    // The page is a child of the settings page, so hiding the parent hides it without clearing its
    // own active flag. Unless the page also switches itself off, it would show again as soon as
    // the parent does.
    eng::GameObject* settings = &page->transform().parent()->game_object();
    settings->set_active(false);
    settings->set_active(true);
    EXPECT_FALSE(page->active_in_hierarchy());
}

}  // namespace
}  // namespace game::access_tests
