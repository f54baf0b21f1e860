#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/harness.h"
#include "engine/core/camera.h"
#include "engine/core/mesh.h"
#include "engine/fx/particle_burst.h"
#include "engine/fx/trail.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"

namespace {

using eng::Color;
using eng::Vec3;

struct Rgb {
    int r, g, b;
};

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
    eng::test::Harness h;
    eng::OffscreenRenderer off;
    eng::Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
};

bool reddish(Rgb c) { return c.r > 120 && c.g < 60 && c.b < 60; }

TEST_F(RenderTest, RedBoxAtTheCentreOverSky) {
    add(eng::Shape::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    render();
    EXPECT_TRUE(reddish(at(W / 2, H / 2)));
    Rgb corner = at(2, 2);  // sky above the horizon
    EXPECT_GT(corner.b, corner.r);
    EXPECT_FALSE(reddish(at(W / 4, H / 2)));
}

}  // namespace
