/*
 * Checks which way generated triangles face, using the cross product of two edges taken in index
 * order. Closed shapes compare it with the direction out from the origin, the flat plane with +y.
 */
#include <gtest/gtest.h>

#include "engine/render/shapes.h"

namespace {

using eng::render::MeshData;

// Every triangle must wind the same way seen from outside, or back-face culling eats faces.
TEST(RenderShapes, ClosedShapesWindOutward) {
    struct Case {
        const char* name;
        MeshData mesh;
    };
    Case cases[] = {{"box", eng::render::make_box()},
                    {"sphere", eng::render::make_sphere(12, 8)},
                    {"cylinder", eng::render::make_cylinder(12)}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop reads indices in threes, so a leftover one would run past the end.
        ASSERT_EQ(c.mesh.indices.size() % 3, 0u);
        int bad = 0, tris = 0;
        for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
            auto& a = c.mesh.vertices[c.mesh.indices[i]];
            auto& b = c.mesh.vertices[c.mesh.indices[i + 1]];
            auto& d = c.mesh.vertices[c.mesh.indices[i + 2]];
            eng::Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(n) < 1e-6f) continue;  // the sphere's poles
            ++tris;
            eng::Vec3 centre = (a.position + b.position + d.position) / 3.0f;
            // The centre serves as the outward direction because these shapes are convex around
            // the origin; the stored normal must agree too.
            if (glm::dot(n, centre) <= 0 || glm::dot(n, a.normal) <= 0) ++bad;
        }
        // Without this, an empty mesh would pass with no bad triangles.
        EXPECT_GT(tris, 8);
        EXPECT_EQ(bad, 0);
        for (auto& v : c.mesh.vertices) {
            EXPECT_LE(std::abs(v.position.x), 0.5f + 1e-5f);
            EXPECT_LE(std::abs(v.position.y), 0.5f + 1e-5f);
        }
    }
}

TEST(RenderShapes, PlaneFacesUp) {
    MeshData m = eng::render::make_plane(4);
    // 4 x 4 cells of two triangles make 96 indices.
    ASSERT_EQ(m.indices.size(), 4u * 4u * 6u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        auto& a = m.vertices[m.indices[i]].position;
        auto& b = m.vertices[m.indices[i + 1]].position;
        auto& c = m.vertices[m.indices[i + 2]].position;
        // A zero-area triangle fails here too, as its cross product is 0.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

}  // namespace
