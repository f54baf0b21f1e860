/*
 * Builds indexed triangle meshes, one vertex holding a position and a unit normal, in a unit-sized
 * space around the origin. Box, plane, sphere and cylinder span -0.5 to 0.5 on the axes they fill,
 * so a scale gives the final size directly. Triangles wind counter-clockwise seen from the side
 * their normals point to. The functions share no state, and each call returns a new mesh.
 */
#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>

namespace eng::render {

namespace {
// Appends a flat face centred on c, with t1 and t2 as half-edges. Its four vertices are its own,
// so neighbouring faces keep separate normals and edges stay hard.
void quad(MeshData& m, Vec3 c, Vec3 t1, Vec3 t2, Vec3 n) {
    auto base = uint32_t(m.vertices.size());
    m.vertices.push_back({c - t1 - t2, n});
    m.vertices.push_back({c + t1 - t2, n});
    m.vertices.push_back({c + t1 + t2, n});
    m.vertices.push_back({c - t1 + t2, n});
    // cross(t1, t2) should point along n; flip the order otherwise.
    bool ok = glm::dot(glm::cross(t1, t2), n) > 0;
    if (ok)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}
}  // namespace

MeshData make_box() {
    MeshData m;
    const float h = 0.5f;
    // Here cross(t1, t2) is (-0.25, 0, 0), against the normal, so quad() flips the order; the -x
    // face below uses the same half-edges unflipped.
    quad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    quad(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0}, {-1, 0, 0});
    quad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    quad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
    quad(m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
    quad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    return m;
}

MeshData make_plane(int divisions) {
    // A grid rather than one quad, so values computed per vertex (fog) follow the distance.
    MeshData m;
    // Zero or negative divisions become a single cell, which also keeps the divisions by n valid.
    int n = std::max(1, divisions);
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            m.vertices.push_back(
                {{float(j) / float(n) - 0.5f, 0, float(i) / float(n) - 0.5f}, {0, 1, 0}});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Rows hold n + 1 vertices: with n = 2, cell i = 1, j = 0 uses 3, 4, 6 and 7.
            auto a = uint32_t(i * (n + 1) + j), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
            // Going +x then +z: cross((1,0,0), (0,0,1)) = -y, so (a, c, b) faces up.
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

namespace {
// theta_max sets how far down from the +y pole the surface reaches. Slices and stacks must be at
// least 1, as both are divisors.
MeshData sphere_part(int slices, int stacks, float theta_max) {
    MeshData m;
    for (int i = 0; i <= stacks; ++i) {
        float v = float(i) / float(stacks);
        float theta = v * theta_max;  // from +y down
        // The last column repeats the first one's position, so quads never wrap their indices.
        for (int j = 0; j <= slices; ++j) {
            float u = float(j) / float(slices);
            float phi = u * 2.0f * kPi;
            Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                   std::sin(theta) * std::sin(phi)};
            m.vertices.push_back({n * 0.5f, n});
        }
    }
    int row = slices + 1;
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            uint32_t a = uint32_t(i * row + j), b = a + 1, c = uint32_t((i + 1) * row + j),
                     d = c + 1;
            // Going down the stacks and around +phi: (a, c, b) winds outward-positive.
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
    return m;
}
}  // namespace

MeshData make_sphere(int slices, int stacks) {
    return sphere_part(slices, stacks, kPi);
}

// Stops at the equator, y = 0, and leaves the underside open.
MeshData make_hemisphere(int slices, int stacks) {
    return sphere_part(slices, stacks, kPi * 0.5f);
}

MeshData make_cylinder(int slices, bool caps) {
    MeshData m;
    for (int j = 0; j <= slices; ++j) {
        float phi = float(j) / float(slices) * 2.0f * kPi;
        Vec3 n{std::cos(phi), 0, std::sin(phi)};
        m.vertices.push_back({n * 0.5f + Vec3{0, -0.5f, 0}, n});
        m.vertices.push_back({n * 0.5f + Vec3{0, 0.5f, 0}, n});
    }
    for (int j = 0; j < slices; ++j) {
        // Vertices alternate bottom, top, so a and b form one vertical edge, c and d the next.
        uint32_t a = uint32_t(2 * j), b = a + 1, c = a + 2, d = a + 3;
        m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
    }
    for (int cap = 0; caps && cap < 2; ++cap) {
        float y = cap ? 0.5f : -0.5f;
        Vec3 n{0, cap ? 1.0f : -1.0f, 0};
        // Taken before the push, so it indexes the centre vertex; the rim follows from centre + 1.
        // The rim is duplicated because caps need vertical normals, not the side's radial ones.
        auto centre = uint32_t(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, n});
        for (int j = 0; j <= slices; ++j) {
            float phi = float(j) / float(slices) * 2.0f * kPi;
            m.vertices.push_back({{0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, n});
        }
        for (int j = 0; j < slices; ++j) {
            uint32_t a = centre + 1 + uint32_t(j), b = a + 1;
            if (cap)
                m.indices.insert(m.indices.end(), {centre, b, a});
            else
                m.indices.insert(m.indices.end(), {centre, a, b});
        }
    }
    return m;
}

}  // namespace eng::render
