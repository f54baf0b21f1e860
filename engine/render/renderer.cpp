#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/core/scenes.h"
#include "engine/fx/particle_burst.h"
#include "engine/fx/trail.h"
#include "engine/render/canvas_painter.h"
#include "engine/render/gl.h"
#include "engine/render/gl_util.h"
#include "engine/render/shapes.h"

namespace eng {
using namespace eng::gl;

namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
layout(location = 6) in vec4 i_color;
uniform mat4 u_view_proj;
uniform vec3 u_cam_pos;
uniform float u_fog_density;
out vec3 v_normal;
out float v_fog;
out vec4 v_color;
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 w = m * vec4(a_pos, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix without a matrix inverse.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    v_normal = mat3(m) * (a_normal / max(s2, vec3(1e-8)));
    // Fog per vertex: the shapes are small next to the distances where it shows.
    v_fog = 1.0 - exp(-length(w.xyz - u_cam_pos) * u_fog_density);
    v_color = i_color;
    gl_Position = u_view_proj * w;
}
)";

const char* kMeshFs = R"(#version 330 core
in vec3 v_normal;
in float v_fog;
in vec4 v_color;
uniform vec3 u_light_dir;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_ambient;
uniform vec3 u_horizon;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -u_light_dir), 0.0);
    vec3 hemi = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    vec3 c = v_color.rgb * (u_ambient + hemi * 0.35 + vec3(0.8) * diffuse);
    o_color = vec4(mix(c, u_horizon, v_fog), v_color.a);
}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inv_view_proj;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_horizon;
out vec4 o_color;
void main() {
    vec4 a = u_inv_view_proj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(u_horizon, u_sky, pow(dir.y, 0.45))
                          : mix(u_horizon, u_ground, pow(-dir.y, 0.3));
    o_color = vec4(c, 1.0);
}
)";

const char* kFxVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_uvk;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec3 v_uvk;
out vec4 v_color;
void main() {
    v_uvk = a_uvk;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_pos, 1.0);
}
)";

const char* kFxFs = R"(#version 330 core
in vec3 v_uvk;
in vec4 v_color;
out vec4 o_color;
void main() {
    // Round soft dots for particles (k = 1), soft-edged ribbons for trails (k = 0).
    float r = v_uvk.z > 0.5 ? length(v_uvk.xy) : abs(v_uvk.x);
    float a = clamp(1.0 - r * r, 0.0, 1.0);
    o_color = vec4(v_color.rgb, v_color.a * a);
}
)";

struct Instance {
    float m[16];
    float color[4];
};
static_assert(sizeof(Instance) == 80);

struct FxVertex {
    Vec3 pos;
    Vec3 uvk;
    Color color;
};

// Spheres and capsule ends come in two levels of detail, chosen by their size on screen: the
// software renderer's vertex stage is the cost that grows with the scene.
enum MeshKind {
    kBox,
    kSphereHi,
    kSphereLo,
    kCylinder,
    kTubeHi,
    kTubeLo,
    kHemiHi,
    kHemiLo,
    kPlane,
    kMeshKinds
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
};

Vec3 rgb(const Color& c) {
    return Vec3{c.r, c.g, c.b};
}

}  // namespace

struct Renderer::Impl {
    GLuint mesh_prog = 0, sky_prog = 0, fx_prog = 0;
    GLuint sky_vao = 0;
    GLuint instance_vbo = 0;
    size_t instance_capacity = 0;
    GLuint fx_vao = 0, fx_vbo = 0;
    size_t fx_capacity = 0;
    GpuMesh meshes[kMeshKinds];
    render::CanvasPainter canvas;

    // Uniform locations
    GLint m_vp = -1, m_light = -1, m_sky = -1, m_ground = -1, m_ambient = -1, m_horizon = -1,
          m_cam = -1, m_fog = -1;
    GLint s_inv = -1, s_sky = -1, s_ground = -1, s_horizon = -1;
    GLint f_vp = -1;

    // Per-frame scratch, kept to avoid reallocating.
    struct Sorted {
        float dist;
        int kind;
        Instance inst;
    };
    std::vector<Sorted> opaque[kMeshKinds];
    std::vector<Sorted> transparent;
    std::vector<Instance> upload;
    std::vector<FxVertex> fx_alpha, fx_add;

    ~Impl() {
        if (!gl::loaded()) return;
        for (auto& m : meshes) {
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
            glDeleteVertexArrays(1, &m.vao);
        }
        glDeleteBuffers(1, &instance_vbo);
        glDeleteBuffers(1, &fx_vbo);
        glDeleteVertexArrays(1, &fx_vao);
        glDeleteVertexArrays(1, &sky_vao);
        glDeleteProgram(mesh_prog);
        glDeleteProgram(sky_prog);
        glDeleteProgram(fx_prog);
    }

    void upload_mesh(MeshKind k, const render::MeshData& d) {
        GpuMesh& g = meshes[k];
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(render::MeshVertex)),
                     d.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(render::MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(render::MeshVertex),
                              reinterpret_cast<void*>(sizeof(Vec3)));
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(uint32_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        g.index_count = GLsizei(d.indices.size());
        for (int i = 2; i <= 6; ++i) {
            glEnableVertexAttribArray(GLuint(i));
            glVertexAttribDivisor(GLuint(i), 1);
        }
        glBindVertexArray(0);
    }

    // Points the per-instance attributes of a mesh at `first` in the instance buffer.
    void draw_instances(MeshKind k, size_t first, size_t count, Stats& st) {
        if (count == 0) return;
        GpuMesh& g = meshes[k];
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        auto base = first * sizeof(Instance);
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + size_t(c) * 16));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + 64));
        if (k == kPlane) glDisable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr,
                                GLsizei(count));
        if (k == kPlane) glEnable(GL_CULL_FACE);
        ++st.draw_calls;
    }

    static Instance make_instance(const Mat4& m, const Color& c) {
        Instance in;
        std::memcpy(in.m, &m[0][0], sizeof in.m);
        in.color[0] = c.r;
        in.color[1] = c.g;
        in.color[2] = c.b;
        in.color[3] = c.a;
        return in;
    }

    // A capsule is an open tube between two half-spheres, drawn as separate instances. `detail`
    // tells from a centre and a diameter whether a round part is big enough on screen for the
    // finer mesh.
    template <class Detail, class Sink>
    static void expand(const MeshRenderer& mr, const Mat4& world, Detail&& detail, Sink&& sink) {
        Vec3 s = mr.size;
        Vec3 centre{world[3]};
        switch (mr.shape) {
            case Shape::Box:
                sink(kBox, glm::scale(world, s));
                break;
            case Shape::Sphere:
                sink(detail(centre, s.x) ? kSphereHi : kSphereLo,
                     glm::scale(world, Vec3{s.x, s.x, s.x}));
                break;
            case Shape::Cylinder:
                sink(kCylinder, glm::scale(world, Vec3{s.x, s.y, s.x}));
                break;
            case Shape::Plane:
                sink(kPlane, glm::scale(world, Vec3{s.x, 1, s.z}));
                break;
            case Shape::Capsule: {
                float d = s.x, body = std::max(0.0f, s.y - s.x);
                bool fine = detail(centre, d);
                if (body > 0) sink(fine ? kTubeHi : kTubeLo, glm::scale(world, Vec3{d, body, d}));
                MeshKind hemi = fine ? kHemiHi : kHemiLo;
                Mat4 top = glm::translate(world, Vec3{0, body * 0.5f, 0});
                sink(hemi, glm::scale(top, Vec3{d, d, d}));
                // The lower end is the upper one turned over (a rotation keeps the winding).
                Mat4 bottom = glm::rotate(glm::translate(world, Vec3{0, -body * 0.5f, 0}), kPi,
                                          Vec3{1, 0, 0});
                sink(hemi, glm::scale(bottom, Vec3{d, d, d}));
                break;
            }
        }
    }

    // Fresh storage each frame, so the upload never waits for the last frame's draws.
    void ensure_instances(size_t n) {
        instance_capacity = std::max(n, instance_capacity);
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instance_capacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }

    void add_billboard(std::vector<FxVertex>& out, const Vec3& c, const Vec3& right, const Vec3& up,
                       float half, const Color& col) {
        Vec3 r = right * half, u = up * half;
        FxVertex v[4] = {{c - r - u, {-1, -1, 1}, col},
                         {c + r - u, {1, -1, 1}, col},
                         {c + r + u, {1, 1, 1}, col},
                         {c - r + u, {-1, 1, 1}, col}};
        out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }

    void add_trail(std::vector<FxVertex>& out, const Trail& t, const Vec3& cam_pos) {
        const auto& pts = t.points();
        if (pts.empty()) return;
        // The head follows the object even between recorded points.
        std::vector<std::pair<Vec3, float>> p;
        p.reserve(pts.size() + 1);
        for (const auto& q : pts) p.emplace_back(q.position, t.freshness(q));
        Vec3 head = t.transform().position();
        if (t.emitting && glm::distance(head, p.back().first) > 1e-4f) p.emplace_back(head, 1.0f);
        if (p.size() < 2) return;
        float hw = t.width * 0.5f;
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            Vec3 a = p[i].first, b = p[i + 1].first;
            Vec3 seg = b - a;
            if (glm::dot(seg, seg) < 1e-10f) continue;
            Vec3 side = glm::cross(seg, cam_pos - (a + b) * 0.5f);
            float len = glm::length(side);
            if (len < 1e-8f) continue;
            side *= hw / len;
            Color ca = t.color, cb = t.color;
            ca.a *= p[i].second;
            cb.a *= p[i + 1].second;
            FxVertex v[4] = {{a - side, {-1, 0, 0}, ca},
                             {a + side, {1, 0, 0}, ca},
                             {b + side, {1, 0, 0}, cb},
                             {b - side, {-1, 0, 0}, cb}};
            out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        }
    }

    // Both effect lists go up in one upload, then draw with their own blending.
    void draw_fx(Stats& st) {
        size_t n = fx_alpha.size() + fx_add.size();
        glBindVertexArray(fx_vao);
        glBindBuffer(GL_ARRAY_BUFFER, fx_vbo);
        fx_capacity = std::max(n, fx_capacity);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(fx_capacity * sizeof(FxVertex)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(fx_alpha.size() * sizeof(FxVertex)),
                        fx_alpha.data());
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(fx_alpha.size() * sizeof(FxVertex)),
                        GLsizeiptr(fx_add.size() * sizeof(FxVertex)), fx_add.data());
        if (!fx_alpha.empty()) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(fx_alpha.size()));
            ++st.draw_calls;
        }
        if (!fx_add.empty()) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDrawArrays(GL_TRIANGLES, GLint(fx_alpha.size()), GLsizei(fx_add.size()));
            ++st.draw_calls;
        }
    }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::init(std::string* error) {
    if (!gl::loaded()) {
        const char* missing = gl::load();
        if (*missing) {
            if (error) *error = std::string("OpenGL entry point missing: ") + missing;
            return false;
        }
    }
    auto im = std::make_unique<Impl>();
    im->mesh_prog = render::make_program(kMeshVs, kMeshFs, error);
    im->sky_prog = render::make_program(kSkyVs, kSkyFs, error);
    im->fx_prog = render::make_program(kFxVs, kFxFs, error);
    if (!im->mesh_prog || !im->sky_prog || !im->fx_prog) return false;

    GLuint p = im->mesh_prog;
    im->m_vp = glGetUniformLocation(p, "u_view_proj");
    im->m_light = glGetUniformLocation(p, "u_light_dir");
    im->m_sky = glGetUniformLocation(p, "u_sky");
    im->m_ground = glGetUniformLocation(p, "u_ground");
    im->m_ambient = glGetUniformLocation(p, "u_ambient");
    im->m_horizon = glGetUniformLocation(p, "u_horizon");
    im->m_cam = glGetUniformLocation(p, "u_cam_pos");
    im->m_fog = glGetUniformLocation(p, "u_fog_density");
    p = im->sky_prog;
    im->s_inv = glGetUniformLocation(p, "u_inv_view_proj");
    im->s_sky = glGetUniformLocation(p, "u_sky");
    im->s_ground = glGetUniformLocation(p, "u_ground");
    im->s_horizon = glGetUniformLocation(p, "u_horizon");
    im->f_vp = glGetUniformLocation(im->fx_prog, "u_view_proj");

    glGenBuffers(1, &im->instance_vbo);
    im->upload_mesh(kBox, render::make_box());
    im->upload_mesh(kSphereHi, render::make_sphere(20, 12));
    im->upload_mesh(kSphereLo, render::make_sphere(10, 6));
    im->upload_mesh(kCylinder, render::make_cylinder(16));
    // Tube and end caps share their slices, so the seams close.
    im->upload_mesh(kTubeHi, render::make_cylinder(20, false));
    im->upload_mesh(kTubeLo, render::make_cylinder(10, false));
    im->upload_mesh(kHemiHi, render::make_hemisphere(20, 6));
    im->upload_mesh(kHemiLo, render::make_hemisphere(10, 3));
    im->upload_mesh(kPlane, render::make_plane());
    glGenVertexArrays(1, &im->sky_vao);

    glGenVertexArrays(1, &im->fx_vao);
    glBindVertexArray(im->fx_vao);
    glGenBuffers(1, &im->fx_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, im->fx_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                          reinterpret_cast<void*>(offsetof(FxVertex, uvk)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                          reinterpret_cast<void*>(offsetof(FxVertex, color)));
    glBindVertexArray(0);

    if (!im->canvas.init(error)) return false;
    impl_ = std::move(im);
    return true;
}

void Renderer::wait_for_assets() {
    if (impl_) impl_->canvas.font().wait();
}

void Renderer::render(int width, int height) {
    stats_ = {};
    if (!impl_ || width <= 0 || height <= 0) return;
    Impl& im = *impl_;
    Scene& scene = Engine::current().scenes().active();

    // Camera: x right, y up, z forward (left-handed), so the view looks down +z.
    Camera* cam = Camera::main();
    Vec3 cam_pos{0, 1, -10};
    Quat cam_rot = kIdentity;
    float fov = 60, near_clip = 0.1f, far_clip = 1000;
    if (cam) {
        cam_pos = cam->transform().position();
        cam_rot = cam->transform().rotation();
        fov = std::clamp(cam->field_of_view, 1.0f, 179.0f);
        near_clip = std::max(cam->near_clip, 1e-3f);
        far_clip = std::max(cam->far_clip, near_clip * 2);
    }
    Mat4 view = glm::inverse(glm::translate(Mat4(1), cam_pos) * glm::mat4_cast(cam_rot));
    Mat4 proj =
        glm::perspectiveLH_NO(fov * kDeg2Rad, float(width) / float(height), near_clip, far_clip);
    Mat4 vp = proj * view;
    Mat4 inv_vp = glm::inverse(vp);

    Vec3 sky = rgb(scene.sky_color), ground = rgb(scene.ground_color);
    Vec3 horizon = glm::mix(sky, Vec3{1, 1, 1}, 0.3f);
    Vec3 light = scene.light_direction;
    light = glm::length(light) > 1e-6f ? glm::normalize(light) : Vec3{0, -1, 0};

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Gather meshes: opaque by shape and near to far (so hidden pixels are rejected early),
    // transparent far to near.
    for (auto& l : im.opaque) l.clear();
    im.transparent.clear();
    float px_per_unit = float(height) / (2.0f * std::tan(fov * 0.5f * kDeg2Rad));
    auto detail = [&](const Vec3& centre, float diameter) {
        float dist = std::max(glm::distance(centre, cam_pos), 1e-3f);
        return diameter * px_per_unit / dist > 48.0f;
    };
    for (MeshRenderer* mr : find_objects_of_type<MeshRenderer>()) {
        if (!mr->visible || !mr->is_active_and_enabled() || mr->game_object().is_destroying())
            continue;
        if (mr->color.a <= 0.0f) continue;
        Mat4 world = mr->transform().local_to_world();
        ++stats_.meshes;
        float d = glm::distance(Vec3(world[3]), cam_pos);
        bool opaque = mr->color.a >= 0.999f;
        Impl::expand(*mr, world, detail, [&](MeshKind k, const Mat4& m) {
            Impl::Sorted s{d, k, Impl::make_instance(m, mr->color)};
            if (opaque)
                im.opaque[k].push_back(s);
            else
                im.transparent.push_back(s);
        });
    }
    auto near_first = [](const Impl::Sorted& a, const Impl::Sorted& b) { return a.dist < b.dist; };
    for (auto& l : im.opaque) std::sort(l.begin(), l.end(), near_first);
    std::stable_sort(im.transparent.begin(), im.transparent.end(),
                     [](const Impl::Sorted& a, const Impl::Sorted& b) { return a.dist > b.dist; });

    im.upload.clear();
    size_t first[kMeshKinds];
    for (int k = 0; k < kMeshKinds; ++k) {
        first[k] = im.upload.size();
        for (auto& o : im.opaque[k]) im.upload.push_back(o.inst);
    }
    size_t first_transparent = im.upload.size();
    for (auto& s : im.transparent) im.upload.push_back(s.inst);
    if (!im.upload.empty()) {
        im.ensure_instances(im.upload.size());
        glBindBuffer(GL_ARRAY_BUFFER, im.instance_vbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(im.upload.size() * sizeof(Instance)),
                        im.upload.data());
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glUseProgram(im.mesh_prog);
    glUniformMatrix4fv(im.m_vp, 1, GL_FALSE, &vp[0][0]);
    glUniform3fv(im.m_light, 1, &light[0]);
    glUniform3fv(im.m_sky, 1, &sky[0]);
    glUniform3fv(im.m_ground, 1, &ground[0]);
    Vec3 amb = rgb(scene.ambient);
    glUniform3fv(im.m_ambient, 1, &amb[0]);
    glUniform3fv(im.m_horizon, 1, &horizon[0]);
    glUniform3fv(im.m_cam, 1, &cam_pos[0]);
    glUniform1f(im.m_fog, 2.5f / far_clip);
    for (int k = 0; k < kMeshKinds; ++k)
        im.draw_instances(MeshKind(k), first[k], im.opaque[k].size(), stats_);

    // Sky above the horizon, ground tint below it: drawn after the opaque meshes, at the far
    // plane, so it shades only the pixels they left.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(im.sky_prog);
    glUniformMatrix4fv(im.s_inv, 1, GL_FALSE, &inv_vp[0][0]);
    glUniform3fv(im.s_sky, 1, &sky[0]);
    glUniform3fv(im.s_ground, 1, &ground[0]);
    glUniform3fv(im.s_horizon, 1, &horizon[0]);
    glBindVertexArray(im.sky_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
    glUseProgram(im.mesh_prog);

    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);

    if (!im.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        size_t i = 0;
        while (i < im.transparent.size()) {
            size_t j = i + 1;
            while (j < im.transparent.size() && im.transparent[j].kind == im.transparent[i].kind)
                ++j;
            im.draw_instances(MeshKind(im.transparent[i].kind), first_transparent + i, j - i,
                              stats_);
            i = j;
        }
        glDepthMask(GL_TRUE);
    }

    // Effects: camera-facing quads, blended over the scene without writing depth.
    im.fx_alpha.clear();
    im.fx_add.clear();
    Vec3 right = cam_rot * vec3::right, up = cam_rot * vec3::up;
    for (ParticleBurst* pb : find_objects_of_type<ParticleBurst>()) {
        if (!pb->is_active_and_enabled()) continue;
        auto& out = pb->additive ? im.fx_add : im.fx_alpha;
        for (const Particle& p : pb->particles()) {
            im.add_billboard(out, p.position, right, up, pb->size_of(p) * 0.5f, pb->color_of(p));
            ++stats_.particles;
        }
    }
    for (Trail* t : find_objects_of_type<Trail>())
        if (t->is_active_and_enabled()) im.add_trail(im.fx_alpha, *t, cam_pos);
    if (!im.fx_alpha.empty() || !im.fx_add.empty()) {
        glEnable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(im.fx_prog);
        glUniformMatrix4fv(im.f_vp, 1, GL_FALSE, &vp[0][0]);
        im.draw_fx(stats_);
        glDepthMask(GL_TRUE);
    }

    // Canvases on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    im.canvas.draw(width, height);
    stats_.draw_calls += im.canvas.draw_calls();
    stats_.ui_quads = im.canvas.quads();
    glBindVertexArray(0);
}

}  // namespace eng
