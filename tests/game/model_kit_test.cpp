#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/mesh.h"
#include "game/scenes/ModelKit.h"
#include "support/harness.h"

namespace game {
namespace {

using eng::Vec3;

void expect_near(Vec3 a, Vec3 b, const char* what) {
    EXPECT_LT(glm::length(a - b), 1e-4f)
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// A model under a parent that stands at (1, 0, 0) turned a quarter to the right: its parts
// follow the parent's space, whichever way it faces.
class ModelKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = h.create("Model");
        root->transform().set_position({1, 0, 0});
        root->transform().set_local_euler_angles({0, 90, 0});
    }
    eng::test::Harness h;
    eng::GameObject* root = nullptr;
};

TEST_F(ModelKitTest, PlacesTurnsAndPaintsInTheParentsSpace) {
    const eng::Color paint{0.2f, 0.4f, 0.6f, 1};
    eng::GameObject* p = model::part(h.scene(), root->transform(), "Hull", eng::Shape::Box,
                                     {1, 2, 3}, {0, 0, 2}, paint, {0, 90, 0}, eng::Surface::Metal);
    EXPECT_EQ(p->transform().parent(), &root->transform());
    expect_near(p->transform().position(), {3, 0, 0}, "position");
    expect_near(p->transform().forward(), {0, 0, -1}, "forward");  // half a turn from the world's
    auto* m = p->get_component<eng::MeshRenderer>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shape, eng::Shape::Box);
    expect_near(m->size, {1, 2, 3}, "size");
    EXPECT_EQ(m->color.b, paint.b);
    EXPECT_EQ(m->surface, eng::Surface::Metal);
    EXPECT_TRUE(m->cast_shadow);
    EXPECT_FALSE(model::without_shadow(p)->get_component<eng::MeshRenderer>()->cast_shadow);

    eng::GameObject* joint = model::point(h.scene(), root->transform(), "Joint", {0, 1, 0});
    EXPECT_EQ(joint->get_component<eng::MeshRenderer>(), nullptr);
    expect_near(joint->transform().position(), {1, 1, 0}, "point");
}

// A cylinder's length runs along its own up axis; the kit lays it along the parent's x (wheels)
// or z (barrels), `length` long and `diameter` across.
TEST_F(ModelKitTest, CylindersLieAlongTheirAxis) {
    struct Case {
        const char* name;
        decltype(&model::cylinder_x) make;
        Vec3 along;  // in the parent's space
    } cases[] = {{"x", &model::cylinder_x, {1, 0, 0}}, {"z", &model::cylinder_z, {0, 0, 1}}};
    for (const Case& c : cases) {
        eng::GameObject* o = c.make(h.scene(), &root->transform(), c.name, {0, 0, 0}, 0.4f, 2, {});
        const Vec3 axis = o->transform().up();
        const Vec3 want = root->transform().transform_direction(c.along);
        EXPECT_NEAR(std::abs(glm::dot(axis, want)), 1, 1e-4f) << c.name;
        expect_near(o->get_component<eng::MeshRenderer>()->size, {0.4f, 2, 0.4f}, c.name);
    }
}

}  // namespace
}  // namespace game
