#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/app/application.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/fx/particle_burst.h"
#include "engine/fx/trail.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

namespace {

using eng::Color;
using eng::Vec3;

struct Rgb {
    int r, g, b;
};

bool reddish(Rgb c) {
    return c.r > 120 && c.g < 60 && c.b < 60;
}
bool greenish(Rgb c) {
    return c.g > 150 && c.r < 80 && c.b < 80;
}
bool whitish(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int W = 320, H = 240;
    void SetUp() override {
        std::string err;
        if (!off.open(W, H, &err)) GTEST_SKIP() << "no GL context here: " << err;
        auto* cam = h.create("Camera");
        cam->tag = "MainCamera";
        cam->transform().set_position({0, 0, -5});
        camera = cam->add_component<eng::Camera>();
    }
    eng::MeshRenderer* add(eng::Shape s, Vec3 pos, Vec3 size, Color c) {
        auto* o = h.create("Mesh");
        o->transform().set_position(pos);
        auto* mr = o->add_component<eng::MeshRenderer>();
        mr->shape = s;
        mr->size = size;
        mr->color = c;
        return mr;
    }
    void render() {
        h.step();
        pixels = off.render();
    }
    // x, y from the top left.
    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * W + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // A canvas laid out for `ref` pixels and scaled to the picture.
    eng::GameObject* canvas(eng::Vec2 ref) {
        auto* o = h.create("Canvas");
        auto* c = o->add_component<eng::Canvas>();
        c->reference_resolution = ref;
        c->scale_with_screen = true;
        o->add_component<eng::RectTransform>();
        return o;
    }
    template <class G>
    G* element(eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
        auto* o = h.create("Element", &parent->transform());
        auto* rt = o->add_component<eng::RectTransform>();
        rt->anchor_min = rt->anchor_max = rt->pivot = anchor;
        rt->set_anchored_position(pos);
        rt->size_delta = size;
        return o->add_component<G>();
    }
    int count(int x0, int y0, int x1, int y1, bool (*pred)(Rgb)) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(at(x, y));
        return n;
    }
    eng::test::Harness h;
    eng::OffscreenRenderer off;
    eng::Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(RenderTest, RedBoxAtTheCentreOverSky) {
    add(eng::Shape::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    render();
    EXPECT_TRUE(reddish(at(W / 2, H / 2)));
    Rgb corner = at(2, 2);  // sky above the horizon
    EXPECT_GT(corner.b, corner.r);
    EXPECT_FALSE(reddish(at(W / 4, H / 2)));
}

// A small scene of every shape, a see-through box, effects and the sky, written to a PNG for
// people to look at; checks that each part shows up where it should.
TEST_F(RenderTest, TestSceneOfEveryShape) {
    camera->transform().set_position({0, 2.5f, -7});
    camera->transform().look_at(Vec3{0, 0.5f, 0});
    add(eng::Shape::Plane, {0, 0, 0}, {14, 1, 14}, {0.3f, 0.55f, 0.25f, 1});
    add(eng::Shape::Box, {0, 0.5f, 0}, {1, 1, 1}, {0.85f, 0.1f, 0.1f, 1});
    add(eng::Shape::Sphere, {-2.2f, 0.6f, 0.5f}, {1.2f, 1.2f, 1.2f}, {0.2f, 0.4f, 0.9f, 1});
    add(eng::Shape::Capsule, {2.2f, 1, 0.5f}, {0.8f, 2, 0.8f}, {0.9f, 0.8f, 0.2f, 1});
    add(eng::Shape::Cylinder, {-1, 0.4f, 3}, {1, 0.8f, 1}, {0.6f, 0.6f, 0.6f, 1});
    add(eng::Shape::Box, {1.1f, 0.75f, -1.5f}, {0.8f, 1.5f, 0.3f}, {0.3f, 0.9f, 1, 0.4f});
    auto* hud = canvas({W, H});
    auto* bar = element<eng::Image>(hud, {0, 1}, {8, -8}, {120, 14});
    bar->color = {0.1f, 0.85f, 0.2f, 1};
    bar->type = eng::Image::Type::Filled;
    bar->fill_method = eng::Image::FillMethod::Horizontal;
    bar->set_fill_amount(0.75f);
    auto* label = element<eng::Text>(hud, {0.5f, 0}, {0, 6}, {200, 30});
    label->text = "STRIKEPOINT";
    label->font_size = 22;
    auto* fx = h.create("Sparks");
    fx->transform().set_position({0, 1.2f, -0.6f});
    auto* burst = fx->add_component<eng::ParticleBurst>();
    burst->count = 40;
    burst->speed = 1.5f;
    burst->lifetime = 2;
    burst->additive = true;
    auto* tracer = h.create("Tracer");
    tracer->transform().set_position({-3, 2, -2});
    auto* trail = tracer->add_component<eng::Trail>();
    trail->width = 0.08f;
    trail->time = 5;
    for (int i = 0; i < 20; ++i) {
        tracer->transform().translate({0.25f, 0, 0.1f}, eng::Space::World);
        h.step();
    }
    render();
    EXPECT_GT(burst->particles().size(), 0u);
    EXPECT_GT(off.renderer().stats().particles, 0);
    std::string err;
    // Next to the test program (the build folder), never in the source tree.
    auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(eng::write_png((dir / "test_scene.png").string(), W, H, pixels, &err)) << err;
    EXPECT_TRUE(reddish(at(W / 2, H / 2 + 10)));
    Rgb top = at(W / 2, 2);
    EXPECT_GT(top.b, top.r);  // sky
    Rgb bottom = at(8, H - 2);
    EXPECT_GT(bottom.g, bottom.b);  // the green ground plane
    // The bar fills three quarters of its 120 pixels from the left; the label sits at the bottom.
    EXPECT_TRUE(greenish(at(8 + 20, 8 + 7)));
    EXPECT_TRUE(greenish(at(8 + 85, 8 + 7)));
    EXPECT_FALSE(greenish(at(8 + 100, 8 + 7)));
    EXPECT_GT(count(W / 2 - 100, H - 36, W / 2 + 100, H - 6, whitish), 60);
}

// Canvas elements keep their anchors and scale with the picture: a layout made for twice the
// size draws at half size, still in its corner; text draws inside its box only.
TEST_F(RenderTest, CanvasScalesWithTheScreenAndKeepsAnchors) {
    auto* hud = canvas({W * 2, H * 2});
    auto* corner = element<eng::Image>(hud, {1, 0}, {-20, 20}, {80, 60});
    corner->color = {0.1f, 0.9f, 0.1f, 1};
    auto* label = element<eng::Text>(hud, {0, 1}, {20, -20}, {300, 80});
    label->text = "Level 1";
    label->font_size = 60;
    label->alignment = eng::Text::Alignment::UpperLeft;
    render();
    // 80 x 60 units at 0.5 px per unit, 10 px from the bottom-right corner.
    EXPECT_EQ(count(W - 60, H - 50, W, H, greenish), 40 * 30);
    EXPECT_GT(count(10, 10, 10 + 150, 10 + 40, whitish), 50);
    EXPECT_EQ(count(10 + 150, 0, W, 60, whitish), 0);
    EXPECT_EQ(count(0, 60, W, H - 60, whitish), 0);
    // Switching the label off removes it from the next picture.
    label->game_object().set_active(false);
    render();
    EXPECT_EQ(count(10, 10, 10 + 150, 10 + 40, whitish), 0);
}

// Elements that cannot show cost nothing: clear, switched off, off the picture, masked out
// whole, or under a plain page in full colour over the whole picture (which also hides the 3D
// view, so that is not drawn either).
TEST_F(RenderTest, HiddenHudElementsAreNotDrawn) {
    add(eng::Shape::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    auto* hud = canvas({W, H});
    auto* shown = element<eng::Image>(hud, {0, 0}, {10, 10}, {40, 40});
    shown->color = {0.1f, 0.9f, 0.1f, 1};
    element<eng::Image>(hud, {0, 0}, {60, 10}, {40, 40})->color = {1, 1, 1, 0};
    auto* off_image = element<eng::Image>(hud, {0, 0}, {110, 10}, {40, 40});
    off_image->set_enabled(false);
    element<eng::Image>(hud, {0, 0}, {160, 10}, {40, 40})->game_object().set_active(false);
    element<eng::Image>(hud, {0, 0}, {-100, 10}, {40, 40});  // left of the picture
    element<eng::Image>(hud, {1, 1}, {200, 200}, {40, 40});  // beyond the top right
    auto* mask = element<eng::Image>(hud, {0.5f, 0.5f}, {0, 0}, {40, 40});
    mask->color = {1, 1, 1, 0};
    mask->game_object().add_component<eng::RectMask>();
    auto* masked = h.create("Masked", &mask->transform());
    auto* mrt = masked->add_component<eng::RectTransform>();
    mrt->set_anchored_position({100, 0});
    mrt->size_delta = {20, 20};
    masked->add_component<eng::Image>();
    render();
    auto& st = off.renderer().stats();
    EXPECT_EQ(st.ui_quads, 1);
    EXPECT_GT(st.meshes, 0);
    EXPECT_TRUE(reddish(at(W / 2, H / 2)));

    // A page over everything: only it is drawn, and the box behind it is not.
    auto* page = element<eng::Image>(hud, {0.5f, 0.5f}, {0, 0}, {W + 10, H + 10});
    page->color = {0.2f, 0.2f, 0.8f, 1};
    auto* title = element<eng::Image>(hud, {0.5f, 0.5f}, {0, 0}, {40, 40});
    title->color = {0.1f, 0.9f, 0.1f, 1};
    render();
    EXPECT_EQ(st.ui_quads, 2);
    EXPECT_EQ(st.meshes, 0);
    EXPECT_TRUE(greenish(at(W / 2, H / 2)));
    EXPECT_EQ(at(5, 5).b, at(W - 5, H - 5).b);
    EXPECT_GT(at(5, 5).b, 150);

    // A page that lets something through (see-through, short of an edge, turned) hides nothing.
    struct Case {
        const char* name;
        std::function<void()> change, undo;
    } cases[] = {
        {"see-through", [&] { page->color.a = 0.9f; }, [&] { page->color.a = 1; }},
        {"short of the top",
         [&] {
             page->rect_transform()->set_anchored_position({0, -20});
         },
         [&] {
             page->rect_transform()->set_anchored_position({0, 0});
         }},
        {"turned",
         [&] {
             page->transform().set_local_euler_angles({0, 0, 5});
         },
         [&] {
             page->transform().set_local_euler_angles({0, 0, 0});
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        render();
        EXPECT_GT(st.meshes, 0);
        EXPECT_GE(st.ui_quads, 3);
        c.undo();
    }
}

// Radial and vertical fills cover the share of the element that fill_amount asks for.
TEST_F(RenderTest, FilledImagesCoverTheirShare) {
    struct Case {
        eng::Image::FillMethod method;
        float fill;
    };
    for (Case c : {Case{eng::Image::FillMethod::Radial360, 0.25f},
                   Case{eng::Image::FillMethod::Radial360, 0.5f},
                   Case{eng::Image::FillMethod::Vertical, 0.3f},
                   Case{eng::Image::FillMethod::Radial90, 1.0f}}) {
        SCOPED_TRACE(c.fill);
        auto* hud = canvas({W, H});
        auto* ring = element<eng::Image>(hud, {0.5f, 0.5f}, {0, 0}, {100, 100});
        ring->color = {0.1f, 0.9f, 0.1f, 1};
        ring->type = eng::Image::Type::Filled;
        ring->fill_method = c.method;
        ring->set_fill_amount(c.fill);
        render();
        int n = count(W / 2 - 50, H / 2 - 50, W / 2 + 50, H / 2 + 50, greenish);
        EXPECT_NEAR(double(n) / 10000.0, double(c.fill), 0.03);
        eng::destroy(hud);
        h.step();
    }
}

// A turned element is drawn turned about its pivot: a flat bar at 90 degrees stands upright.
TEST_F(RenderTest, TurnedElementsAreDrawnTurned) {
    auto* hud = canvas({W, H});
    auto* bar = element<eng::Image>(hud, {0.5f, 0.5f}, {0, 0}, {120, 10});
    bar->color = {0.1f, 0.9f, 0.1f, 1};
    render();
    EXPECT_GT(count(W / 2 - 60, H / 2 - 4, W / 2 + 60, H / 2 + 4, greenish), 800);
    bar->transform().set_local_euler_angles({0, 0, 90});
    render();
    EXPECT_LT(count(W / 2 - 60, H / 2 - 4, W / 2 - 10, H / 2 + 4, greenish), 10);
    EXPECT_GT(count(W / 2 - 4, H / 2 - 60, W / 2 + 4, H / 2 + 60, greenish), 800);
}

// Switching an object off or destroying it removes it from the very next picture.
TEST_F(RenderTest, InactiveDestroyedOrHiddenObjectsDisappear) {
    auto* box = add(eng::Shape::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    render();
    ASSERT_TRUE(reddish(at(W / 2, H / 2)));
    box->game_object().set_active(false);
    pixels = off.render();
    EXPECT_FALSE(reddish(at(W / 2, H / 2)));
    box->game_object().set_active(true);
    box->visible = false;
    pixels = off.render();
    EXPECT_FALSE(reddish(at(W / 2, H / 2)));
    box->visible = true;
    eng::destroy(&box->game_object());
    render();
    EXPECT_FALSE(reddish(at(W / 2, H / 2)));
}

// Camera space is left-handed: +x is to the right of the picture and +y up, looking along +z.
TEST_F(RenderTest, AxesAndFieldOfView) {
    add(eng::Shape::Box, {1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0, 1});
    add(eng::Shape::Box, {0, 1.2f, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1, 1});
    render();
    auto find_x = [&](auto pred) {
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                if (pred(at(x, y))) return Vec3{float(x), float(y), 1};
        return Vec3{0, 0, 0};
    };
    Vec3 red = find_x(reddish);
    Vec3 blue = find_x([](Rgb c) { return c.b > 120 && c.r < 60 && c.g < 60; });
    ASSERT_EQ(red.z, 1);
    ASSERT_EQ(blue.z, 1);
    EXPECT_GT(red.x, W / 2);
    EXPECT_LT(blue.y, H / 2);
    // Where the engine's own projection says the red box is.
    eng::Vec2 sp = camera->world_to_screen_point({1.5f, 0, 0});
    EXPECT_TRUE(reddish(at(int(sp.x), H - 1 - int(sp.y))));
    // A narrower view magnifies: the box's edge moves outward.
    camera->field_of_view = 30;
    pixels = off.render();
    EXPECT_GT(find_x(reddish).x, red.x);
}

TEST_F(RenderTest, TransparentObjectsBlendOverOpaqueOnes) {
    add(eng::Shape::Box, {0, 0, 1}, {1, 1, 1}, {1, 0, 0, 1});
    add(eng::Shape::Box, {0, 0, -1}, {1, 1, 0.1f}, {0, 0, 1, 0.5f});
    render();
    Rgb c = at(W / 2, H / 2);
    EXPECT_GT(c.r, 60);
    EXPECT_GT(c.b, 60);
}

// The sun's shadow darkens the ground beside a box on the side away from the sun, and the
// quality levels without shadows leave that ground lit.
TEST_F(RenderTest, ShadowsDarkenTheGroundUnderABoxAndLowQualityDropsThem) {
    h.scene().light_direction = {-0.4f, -1.0f, 0.3f};
    camera->transform().set_position({0, 7, -6});
    camera->transform().look_at(Vec3{0, 0, 0});
    add(eng::Shape::Plane, {0, 0, 0}, {30, 1, 30}, {0.6f, 0.6f, 0.6f, 1});
    add(eng::Shape::Box, {0, 1, 0}, {1, 2, 1}, {0.2f, 0.3f, 0.8f, 1});
    // The shadow falls along the light: 2 m up, so about 0.8 m to -x and 0.6 m to +z per metre.
    auto brightness = [&](Vec3 p) {
        eng::Vec2 sp = camera->world_to_screen_point(p);
        Rgb c = at(int(sp.x), H - 1 - int(sp.y));
        return c.r + c.g + c.b;
    };
    const Vec3 shaded{-0.9f, 0, 0.9f}, lit{0.9f, 0, -0.9f};
    const int before = eng::Quality::level();
    eng::Quality::set_level(3);
    render();
    EXPECT_LT(brightness(shaded), brightness(lit) * 0.7f);
    eng::Quality::set_level(0);
    pixels = off.render();
    EXPECT_GT(brightness(shaded), brightness(lit) * 0.9f);
    eng::Quality::set_level(before);
}

// The ground under the camera shades nothing that stands on it, so it stays out of the sun's map
// (which it would fill) until something it could shade reaches below its top beside it.
TEST_F(RenderTest, TheFloorUnderTheCameraCastsOnlyOntoWhatReachesBelowItBesideIt) {
    h.scene().light_direction = {-0.4f, -1.0f, 0.3f};
    camera->transform().set_position({0, 7, -6});
    camera->transform().look_at(Vec3{0, 0, 0});
    add(eng::Shape::Box, {0, -0.5f, 0}, {30, 1, 30}, {0.6f, 0.6f, 0.6f, 1});
    add(eng::Shape::Box, {0, 1, 0}, {1, 2, 1}, {0.2f, 0.3f, 0.8f, 1});
    add(eng::Shape::Box, {3, 0, 2}, {1, 1, 1}, {0.8f, 0.3f, 0.2f, 1});  // half sunk, within it
    auto brightness = [&](Vec3 p) {
        eng::Vec2 sp = camera->world_to_screen_point(p);
        Rgb c = at(int(sp.x), H - 1 - int(sp.y));
        return c.r + c.g + c.b;
    };
    const int before = eng::Quality::level();
    eng::Quality::set_level(3);
    render();
    EXPECT_EQ(off.renderer().stats().shadow_casters, 2);
    EXPECT_LT(brightness({-0.9f, 0, 0.9f}), brightness({0.9f, 0, -0.9f}) * 0.7f);
    // A post beyond the ground's edge, standing lower than its top: the ground casts again.
    eng::MeshRenderer* post = add(eng::Shape::Box, {0, 0, 16}, {1, 3, 1}, {0.5f, 0.5f, 0.5f, 1});
    render();
    EXPECT_EQ(off.renderer().stats().shadow_casters, 4);
    EXPECT_LT(brightness({-0.9f, 0, 0.9f}), brightness({0.9f, 0, -0.9f}) * 0.7f);
    // From beside the ground the camera may see under it: it casts.
    post->visible = false;
    render();
    EXPECT_EQ(off.renderer().stats().shadow_casters, 2);
    camera->transform().set_position({20, 7, -6});
    camera->transform().look_at(Vec3{0, 0, 0});
    render();
    EXPECT_EQ(off.renderer().stats().shadow_casters, 3);
    eng::Quality::set_level(before);
}

// A low quality draws the 3D view smaller and scales it up; the HUD over it keeps every pixel.
TEST_F(RenderTest, LowQualityDrawsTheViewSmallerAndKeepsTheHudSharp) {
    add(eng::Shape::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    auto* hud = canvas({W * 2, H * 2});
    element<eng::Image>(hud, {1, 0}, {-20, 20}, {80, 60})->color = {0.1f, 0.9f, 0.1f, 1};
    const int before = eng::Quality::level();
    for (int level : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(level);
        eng::Quality::set_level(level);
        render();
        const float scale = eng::Renderer::settings_for(level).render_scale;
        EXPECT_EQ(off.renderer().stats().view_width, int(std::lround(W * scale)));
        EXPECT_EQ(off.renderer().stats().view_height, int(std::lround(H * scale)));
        EXPECT_TRUE(reddish(at(W / 2, H / 2)));  // the view fills the picture at any scale
        EXPECT_FALSE(reddish(at(W / 4, H / 2)));
        EXPECT_EQ(count(W - 60, H - 50, W, H, greenish), 40 * 30);  // not a pixel blurred
        EXPECT_EQ(count(W - 62, H - 52, W, H, greenish), 40 * 30);
    }
    EXPECT_LT(eng::Renderer::settings_for(0).render_scale, 1.0f);
    EXPECT_EQ(eng::Renderer::settings_for(5).render_scale, 1.0f);
    eng::Quality::set_level(before);
}

// At the default quality the view gives up pixels while frames are slow (here a clock that says
// every frame took 50 ms), never below its floor, and the HUD stays at full size; with the
// adaptive scale off, or at a quality without it, the view keeps its size.
TEST_F(RenderTest, SlowFramesDrawTheViewSmallerButNeverTheHud) {
    add(eng::Shape::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    auto* hud = canvas({W * 2, H * 2});
    element<eng::Image>(hud, {1, 0}, {-20, 20}, {80, 60})->color = {0.1f, 0.9f, 0.1f, 1};
    const int before = eng::Quality::level();
    eng::Quality::set_level(3);
    const auto set = eng::Renderer::settings_for(3);
    ASSERT_LT(set.min_render_scale, set.render_scale);
    double now = 0;
    auto& r = off.renderer();
    r.set_clock([&] { return now += 0.05; });
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) off.render_only();
        render();
    };
    frames(60);
    EXPECT_EQ(r.stats().view_width, W);  // off unless asked for
    r.set_adaptive_scale(true);
    eng::Log::capture(true);
    frames(400);
    EXPECT_TRUE(eng::Log::contains("3D view scale 0.50"));  // each step is logged
    eng::Log::capture(false);
    EXPECT_LT(r.stats().view_width, W);
    EXPECT_EQ(r.stats().view_width, int(std::lround(W * set.min_render_scale)));
    EXPECT_TRUE(reddish(at(W / 2, H / 2)));
    EXPECT_EQ(count(W - 60, H - 50, W, H, greenish), 40 * 30);  // not a pixel blurred
    EXPECT_EQ(count(W - 62, H - 52, W, H, greenish), 40 * 30);
    // Still slow at the smallest view: the sun's map is drawn every other frame.
    auto casters_in_two_frames = [&] {
        off.render_only();
        const int a = r.stats().shadow_casters;
        off.render_only();
        return std::pair{a, r.stats().shadow_casters};
    };
    auto [a, b] = casters_in_two_frames();
    EXPECT_EQ(std::min(a, b), 0);
    EXPECT_GT(std::max(a, b), 0);
    EXPECT_TRUE(reddish(at(W / 2, H / 2)));
    eng::Quality::set_level(5);  // a quality with a fixed scale
    frames(60);
    EXPECT_EQ(r.stats().view_width, W);
    std::tie(a, b) = casters_in_two_frames();
    EXPECT_GT(std::min(a, b), 0);
    eng::Quality::set_level(3);
    r.set_adaptive_scale(false);
    frames(1);
    EXPECT_EQ(r.stats().view_width, W);
    r.set_clock(nullptr);
    eng::Quality::set_level(before);
}

}  // namespace
