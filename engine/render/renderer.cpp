/*
 * Draws one frame of the active scene: shadow map, lit meshes, sky, see-through meshes, effects,
 * then the canvases on top. Each frame fills a Frame that the passes hand along, while Impl keeps
 * the GL objects and the lists reused between frames. Components are gathered, sorted into
 * per-shape lists and packed into one instance buffer, whose run offsets the shadow, opaque and
 * transparent passes draw from. The 3D view may go to a smaller target that is stretched into the
 * framebuffer bound by the caller. init must succeed, with a GL context current, before render
 * draws anything.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/app/application.h"
#include "engine/core/camera.h"
#include "engine/core/draw_hook.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/fx/particle_burst.h"
#include "engine/fx/trail.h"
#include "engine/render/canvas_painter.h"
#include "engine/render/gl.h"
#include "engine/render/gl_util.h"
#include "engine/render/render_target.h"
#include "engine/render/shapes.h"
#include "engine/render/view_scale.h"

namespace eng {
using namespace eng::gl;

namespace {

// Attributes 2 to 5 are the columns of the instance's matrix, 6 its colour and 7 its params, in
// the layout of Instance. For a matrix of rotation times scale, dividing the normal by the squared
// scale and multiplying by the matrix leaves rotation times inverse scale, which is what normals
// need. The floor of 1e-8 avoids dividing by zero on a flattened axis.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_params;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_local;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_params;
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 w = m * vec4(a_pos, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix without a matrix inverse.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    v_normal = mat3(m) * (a_normal / max(s2, vec3(1e-8)));
    v_world = w.xyz;
    v_local = a_pos * sqrt(s2);  // metres across the part, for patterns that move with it
    v_color = i_color;
    v_params = i_params;
    gl_Position = u_view_proj * w;
}
)";

// Light is the sum of ambient, a sky-to-ground blend by the normal's height, the sun times its
// shadow, and up to four point lights. A point light fades with the square of a = 1 - distance /
// range: at 5 units of a range of 10, a is 0.5, so a surface facing it gets 0.25 + 0.3 * 0.25 =
// 0.325 of its colour. Full glow replaces the lit colour by 1.2 times the plain one and switches
// fog off. Back faces flip their normal, so a plane is lit from both sides.
const char* kMeshFs = R"(#version 330 core
in vec3 v_world;
in vec3 v_local;
in vec3 v_normal;
in vec4 v_color;
in vec4 v_params;
uniform vec3 u_light_dir;
uniform vec3 u_sun;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_ambient;
uniform vec3 u_horizon;
uniform vec3 u_cam_pos;
uniform vec2 u_fog;  // start, density
uniform int u_detail;
uniform int u_shadow_taps;  // 0: no shadows
uniform mat4 u_shadow_mat;
uniform vec4 u_shadow_area;  // centre xz, radius, world size of a texel
uniform sampler2DShadow u_shadow_map;
uniform int u_light_count;
uniform vec4 u_light_pos[4];  // xyz, range
uniform vec4 u_light_color[4];
out vec4 o_color;
// The program is built twice: with the procedural surfaces, and with SURFACES 0 for plain parts
// (a software renderer runs every branch of a shader for every pixel, so plain parts would pay
// for all the surfaces' code).
#ifndef SURFACES
#define SURFACES 1
#endif

float hash12(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
float vnoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash12(i), hash12(i + vec2(1, 0)), u.x),
               mix(hash12(i + vec2(0, 1)), hash12(i + vec2(1, 1)), u.x), u.y);
}

// Procedural surfaces; `gloss` is how shiny the spot is. A software renderer runs every branch
// of a pixel's code whatever the pixel's surface, so the surfaces share four noise lookups and
// a hash (each surface picks where they read) instead of each making its own.
vec3 surface(int kind, vec3 base, vec3 n, out float gloss) {
    gloss = 0.0;
    vec3 an = abs(n);
    bool top = an.y > 0.6;
    vec2 pw = top ? v_world.xz : (an.x > an.z ? v_world.zy : v_world.xy);
    vec2 pl = top ? v_local.xz : (an.x > an.z ? v_local.zy : v_local.xy);
    vec2 q = an.x > an.z || top ? pw.yx : pw;  // wood: along the planks
    float plank = floor(q.y / 0.2);
    vec2 pa = pw * 0.35, pb = pw * 1.9, pc = pw * 11.0, pd = pw * 0.3 + 7.0;  // mud
    vec2 ph = floor(pw * 45.0);
    if (kind == 2) {
        pa = pw * 0.7;
        pb = pw * 17.0;
        pd = pw * 0.25 + 3.0;
    } else if (kind == 3) {
        pa = pw * 2.3;
        pb = pw * 19.0;
    } else if (kind == 4) {
        pa = pw * 0.5;
    } else if (kind == 5) {
        pa = vec2(pl.x * 3.0, pl.y * 45.0);
    } else if (kind == 6) {
        pa = pw * 30.0;
    } else if (kind == 7) {
        pa = vec2(q.x * 0.6, q.y * 9.0);
        ph = vec2(plank, 1.7);
    } else if (kind == 8) {
        pa = pl * 5.0 + v_params.w;
        pb = pl * 60.0;
    }
    float na = vnoise(pa), nb = vnoise(pb), nc = vnoise(pc), nd = vnoise(pd), h = hash12(ph);
    if (kind == 1) {  // mud: blotches, clods, wet dark patches on flat ground
        vec3 c = base * (0.78 + 0.3 * na + 0.16 * nb);
        c += (nc - 0.5) * 0.06;
        float wet = top ? smoothstep(0.62, 0.72, nd) : 0.0;
        gloss = wet * 0.45;
        return mix(c, base * 0.7, wet);
    }
    if (kind == 2) {  // grass: patches of lighter and drier blades
        vec3 c = base * (0.75 + 0.4 * na) * (0.8 + 0.35 * nb);
        return mix(c, c * vec3(1.25, 1.1, 0.6), nd * 0.6);
    }
    if (kind == 3) {  // concrete: grain, stains and slab joints
        vec3 c = base * (0.86 + 0.18 * na + 0.08 * nb);
        vec2 g = abs(fract(pw / 3.0 + 0.5) - 0.5) * 3.0;
        float joint = 1.0 - smoothstep(0.015, 0.04, min(g.x, g.y));
        return c * (1.0 - 0.35 * joint);
    }
    if (kind == 4) {  // asphalt: dark speckled grit
        gloss = 0.08;
        return base * (0.78 + 0.32 * h) * (0.9 + 0.2 * na);
    }
    if (kind == 5) {  // metal: brushed streaks, glossy
        gloss = 0.8;
        return base * (0.85 + 0.2 * na);
    }
    if (kind == 6) {  // sandbags: staggered rows of bulging bags
        float row = floor(v_world.y / 0.22);
        vec2 cell = vec2(pw.x / 0.55 + 0.5 * mod(row, 2.0), v_world.y / 0.22);
        if (top) cell = pw / vec2(0.55, 0.3);
        vec2 f = abs(fract(cell) * 2.0 - 1.0);
        float bulge = (1.0 - pow(f.x, 4.0)) * (1.0 - pow(f.y, 3.0));
        return base * (0.55 + 0.5 * bulge) * (0.92 + 0.12 * na);
    }
    if (kind == 7) {  // wood: planks of slightly different tone with grain
        float grain = sin(q.x * 2.5 + na * 9.0) * 0.5 + 0.5;
        float seam = 1.0 - smoothstep(0.0, 0.06, abs(fract(q.y / 0.2) - 0.5) * 2.0 - 0.9);
        return base * (0.8 + 0.3 * h) * (0.88 + 0.12 * grain) * (1.0 - 0.3 * clamp(seam, 0.0, 1.0));
    }
    if (kind == 8) {  // cloth: soft camouflage blotches and weave
        float tone = mix(0.8, 1.12, smoothstep(0.35, 0.65, na));
        return base * tone * (0.93 + 0.1 * nb);
    }
    if (kind == 9) {  // skin
        gloss = 0.15;
        return base;
    }
    return base;
}

float sun_visibility(vec3 n) {
    if (u_shadow_taps == 0) return 1.0;
    vec2 off = v_world.xz - u_shadow_area.xy;
    float edge = max(abs(off.x), abs(off.y)) / u_shadow_area.z;
    if (edge > 1.0) return 1.0;
    // Pushed out along the normal by a texel or two against self-shadowing.
    vec4 p = u_shadow_mat * vec4(v_world + n * u_shadow_area.w * 1.5, 1.0);
    vec3 c = p.xyz / p.w;
    if (c.z > 1.0) return 1.0;
    float lit;
    if (u_shadow_taps == 1) {
        lit = texture(u_shadow_map, c);
    } else {
        vec2 t = vec2(0.75) / vec2(textureSize(u_shadow_map, 0));
        lit = 0.25 * (texture(u_shadow_map, c + vec3(-t.x, -t.y * 0.5, 0)) +
                      texture(u_shadow_map, c + vec3(t.x, t.y * 0.5, 0)) +
                      texture(u_shadow_map, c + vec3(-t.x * 0.5, t.y, 0)) +
                      texture(u_shadow_map, c + vec3(t.x * 0.5, -t.y, 0)));
    }
    return mix(lit, 1.0, smoothstep(0.85, 1.0, edge));
}

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 to_cam = u_cam_pos - v_world;
    float dist = length(to_cam);
    vec3 v = to_cam / max(dist, 1e-4);
    int kind = SURFACES != 0 ? int(v_params.x + 0.5) : 0;
    float gloss = 0.0;
    vec3 albedo = (u_detail != 0 && kind != 0) ? surface(kind, v_color.rgb, n, gloss) : v_color.rgb;

    float ndl = max(dot(n, -u_light_dir), 0.0);
    float sun = ndl > 0.0 ? sun_visibility(n) : 0.0;
    vec3 hemi = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    vec3 light = u_ambient * 0.6 + hemi * 0.5 + u_sun * (0.85 * ndl * sun);
    for (int i = 0; i < u_light_count; ++i) {
        vec3 d = u_light_pos[i].xyz - v_world;
        float l = length(d);
        float a = clamp(1.0 - l / u_light_pos[i].w, 0.0, 1.0);
        light += u_light_color[i].rgb * (a * a * max(dot(n, d / max(l, 1e-4)), 0.0) + a * a * 0.3);
    }
    vec3 c = albedo * light;
    if (gloss > 0.0) {
        vec3 h = normalize(v - u_light_dir);
        c += u_sun * (gloss * sun * pow(max(dot(n, h), 0.0), 40.0));
    }
    // Silhouettes catch the sky's light, so figures stand out from what is behind them.
    float rim = v_params.y * pow(1.0 - max(dot(n, v), 0.0), 2.5);
    c += rim * (u_sky * 0.6 + vec3(0.35));
    c = mix(c, v_color.rgb * 1.2, v_params.z);
    float fog = 1.0 - exp(-max(dist - u_fog.x, 0.0) * u_fog.y);
    o_color = vec4(mix(c, u_horizon, fog * (1.0 - v_params.z)), v_color.a);
}
)";

// Reads the position and matrix attributes at the same locations as kMeshVs, so the same vertex
// arrays and instance buffer serve both programs.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
uniform mat4 u_light_view_proj;
void main() {
    gl_Position = u_light_view_proj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0));
}
)";

// There is no colour to write; the depth that the rasterizer stores is the whole result.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// Makes one triangle from the vertex number alone: (-1,-1), (3,-1) and (-1,3), which covers the
// whole view. With z equal to w its depth is 1, the value the depth buffer is cleared to.
const char* kSkyVs = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes the pixel's near and far points back to world space; their difference is the view
// direction, whatever the camera's position. The two powers of the angle to the sun make a small
// disc and a wide, faint halo.
const char* kSkyFs = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inv_view_proj;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_horizon;
uniform vec3 u_light_dir;
uniform vec3 u_sun;
out vec4 o_color;
void main() {
    vec4 a = u_inv_view_proj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(u_horizon, u_sky, pow(dir.y, 0.45))
                          : mix(u_horizon, u_ground, pow(-dir.y, 0.3));
    float s = max(dot(dir, -u_light_dir), 0.0);
    c += u_sun * (pow(s, 600.0) * 1.5 + pow(s, 12.0) * 0.12);
    o_color = vec4(c, 1.0);
}
)";

// Effect vertices are already in world space, so only the camera's matrix is applied.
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

// Opacity falls with the square of the distance from the middle: halfway out it is 1 - 0.25 =
// 0.75, and at the edge 0, so the corners of a particle's quad vanish.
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

// One drawn part as it lies in the instance buffer: matrix columns at byte 0, colour at 64, params
// at 80. draw_instances uses these offsets, so a changed layout must be changed there and in both
// vertex shaders.
struct Instance {
    float m[16];
    float color[4];
    float params[4];  // surface kind, rim, glow, pattern seed
};
// 16 + 4 + 4 floats of 4 bytes make 96; padding would shift every instance after the first.
static_assert(sizeof(Instance) == 96);

// In uvk, x and y run from -1 to 1 over the quad and z tells kFxFs the kind: 1 for a particle, 0
// for a trail. The colour is read as four floats in a row.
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
    // Not a shape but their number: it sizes the per-shape arrays and ends the loops over them. A
    // kind added before it needs its own upload_mesh call in init.
    kMeshKinds
};

// The index count stays 0 until upload_mesh fills the entry.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
};

// Drops the alpha, which the light and sky colours have no use for.
Vec3 rgb(const Color& c) {
    return Vec3{c.r, c.g, c.b};
}

// Must equal the length of the light arrays in kMeshFs, since set_mesh_uniforms uploads this many
// entries.
constexpr int kMaxPointLights = 4;

}  // namespace

// Starts from the defaults of Settings and changes only what a level needs, so a field that a case
// does not mention keeps its default.
Renderer::Settings Renderer::settings_for(int quality_level) {
    Settings s;
    // Levels outside 0 to 5 take the nearest end: 9 becomes 5 and lands in the default branch.
    switch (std::clamp(quality_level, 0, 5)) {
        case 0:  // flat colours, no shadows, coarse round parts, a quarter of the pixels
            s.shadows = false;
            s.detail = false;
            s.max_lights = 0;
            s.fine_mesh_pixels = 120;
            s.render_scale = 0.5f;
            break;
        case 1:
            s.shadows = false;
            s.max_lights = 1;
            s.fine_mesh_pixels = 80;
            // A 1920 × 1080 picture gets a 1344 × 756 view here, about half the pixels.
            s.render_scale = 0.7f;
            break;
        case 2:
            s.shadow_size = 1024;
            s.shadow_taps = 1;
            s.max_lights = 2;
            s.render_scale = 0.85f;
            break;
        case 3:  // the default: the view gives up pixels before the frame rate drops
            s.shadow_size = 2048;
            s.shadow_taps = 1;
            // A minimum below the normal scale is what lets pick_view_scale adapt; with the two
            // equal the scale stays fixed.
            s.min_render_scale = 0.5f;
            break;
        case 4:
            s.shadow_size = 2048;
            s.shadow_taps = 4;
            break;
        default:
            s.shadow_size = 4096;
            s.shadow_taps = 4;
            s.shadow_radius = 60;
            break;
    }
    return s;
}

// Everything that outlives a frame: GL objects, the adaptive scale's state and lists whose storage
// is reused. It is created by init and needs the GL context current when destroyed.
struct Renderer::Impl {
    // The lit mesh program and its uniforms; `plain` is built without the surface patterns.
    struct MeshProgram {
        GLuint prog = 0;
        GLint vp = -1, light = -1, sun = -1, sky = -1, ground = -1, ambient = -1, horizon = -1,
              cam = -1, fog = -1, detail = -1, taps = -1, shadow_mat = -1, shadow_area = -1,
              shadow_map = -1, light_count = -1, light_pos = -1, light_color = -1;
        // Uniforms that the compiler drops, as it may in the build without surfaces, get location
        // -1. GL ignores writes to -1, so set_mesh_uniforms can treat both programs alike.
        bool make(const char* defines, std::string* error) {
            prog = render::make_program(kMeshVs, kMeshFs, error, defines);
            if (!prog) return false;
            vp = glGetUniformLocation(prog, "u_view_proj");
            light = glGetUniformLocation(prog, "u_light_dir");
            sun = glGetUniformLocation(prog, "u_sun");
            sky = glGetUniformLocation(prog, "u_sky");
            ground = glGetUniformLocation(prog, "u_ground");
            ambient = glGetUniformLocation(prog, "u_ambient");
            horizon = glGetUniformLocation(prog, "u_horizon");
            cam = glGetUniformLocation(prog, "u_cam_pos");
            fog = glGetUniformLocation(prog, "u_fog");
            detail = glGetUniformLocation(prog, "u_detail");
            taps = glGetUniformLocation(prog, "u_shadow_taps");
            shadow_mat = glGetUniformLocation(prog, "u_shadow_mat");
            shadow_area = glGetUniformLocation(prog, "u_shadow_area");
            shadow_map = glGetUniformLocation(prog, "u_shadow_map");
            light_count = glGetUniformLocation(prog, "u_light_count");
            light_pos = glGetUniformLocation(prog, "u_light_pos");
            light_color = glGetUniformLocation(prog, "u_light_color");
            return true;
        }
    };
    MeshProgram detailed, plain;
    // The sky program is built last of the view's three, so a non-zero sky_prog means that all of
    // them are ready.
    GLuint sky_prog = 0, fx_prog = 0, depth_prog = 0;
    // Set once a build fails, so a broken shader is not compiled and logged again every frame.
    bool fx_failed = false, depth_failed = false;
    GLuint sky_vao = 0;
    GLuint instance_vbo = 0;
    // Counted in instances, not bytes; it only grows.
    size_t instance_capacity = 0;
    GLuint fx_vao = 0, fx_vbo = 0;
    size_t fx_capacity = 0;
    GpuMesh meshes[kMeshKinds];
    render::CanvasPainter canvas;
    GLuint shadow_fbo = 0, shadow_tex = 0;
    // 0 while there is no usable map, which makes the next request build one.
    int shadow_tex_size = 0;
    // The map as last drawn: with the view at its smallest and frames still slow, every other
    // frame reads it again instead of drawing it (its cost is the casters' vertices, which no
    // view scale reduces).
    bool map_drawn_last = false;
    // The matrix and region that belong to the stored map. A frame that reuses the map must look
    // it up with these, not with those of its own camera.
    Mat4 drawn_shadow_mat{1};
    Vec4 drawn_shadow_area{0, 0, 1, 0};
    std::unique_ptr<RenderTarget> view_target;  // the 3D view when drawn below full size
    render::ViewScaler scaler;
    // Negative means that no frame has been timed yet.
    double last_frame = -1;  // clock seconds at the last frame's start
    // Summed by note_idle and taken off the frame time by pick_view_scale, so waiting does not
    // count as work.
    double idle = 0;         // seconds the caller waited since the last frame
    // One query per pass bit, created on the first count; a non-zero first name shows that they
    // exist.
    GLuint sample_queries[7] = {};

    // Uniform locations
    GLint s_inv = -1, s_sky = -1, s_ground = -1, s_horizon = -1, s_light = -1, s_sun = -1;
    GLint f_vp = -1;
    GLint d_vp = -1;

    // Per-frame scratch, kept to avoid reallocating.
    struct Sorted {
        // Distance from the camera to the object's centre, shared by all parts of one object.
        float dist;
        int kind;
        bool detailed;  // drawn with the surface patterns
        Instance inst;
    };
    // Opaque instances by shape: casters out of the camera's sight (for the shadow map only),
    // casters in sight, and the rest in sight.
    std::vector<Sorted> shadow_only[kMeshKinds], casters[kMeshKinds], others[kMeshKinds];
    std::vector<Sorted> transparent;
    // World boxes of the meshes in sight, and the floors under the camera held back until
    // they are known to cast (sort_meshes).
    struct Box {
        Vec3 lo, hi;
    };
    // The pointer is there only so that a floor can recognise its own box in the list.
    struct SeenBox {
        const MeshRenderer* mr;
        Box box;
    };
    // Keeps all that expand and make_instance need, so a held-back floor can be finished after
    // every other mesh has been seen.
    struct Floor {
        MeshRenderer* mr;
        Mat4 world;
        Box box;
        float dist, seed;
        bool detailed;
    };
    std::vector<SeenBox> seen_boxes;
    std::vector<Floor> floors;
    // The CPU copy of the instance buffer, in the order that upload_instances lays down.
    std::vector<Instance> upload;
    std::vector<FxVertex> fx_alpha, fx_add;
    // Borrowed pointers to live components, refilled by gather each frame.
    std::vector<MeshRenderer*> frame_meshes;
    std::vector<ParticleBurst*> frame_bursts;
    std::vector<Trail*> frame_trails;
    std::vector<PointLight*> frame_lights;
    std::vector<DrawHook*> frame_hooks;

    ~Impl() {
        // Without loaded entry points no GL object can exist. Otherwise names still at 0, as after
        // an init that stopped halfway, are ignored by the delete calls.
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
        glDeleteFramebuffers(1, &shadow_fbo);
        glDeleteTextures(1, &shadow_tex);
        glDeleteProgram(detailed.prog);
        glDeleteProgram(plain.prog);
        glDeleteProgram(sky_prog);
        glDeleteProgram(fx_prog);
        glDeleteProgram(depth_prog);
        if (sample_queries[0]) glDeleteQueries(7, sample_queries);
    }

    // Counts the samples of one pass when asked (Stats::samples), else does nothing.
    struct SampleCount {
        Impl& im;
        bool on;
        int index;
        // Turns a pass bit into its position: for pass 8 the loop steps over 1, 2 and 4 and stops
        // at index 3. The query begins here and must be ended by read before another count starts,
        // since GL allows one active query per target.
        SampleCount(Impl& i, bool count, unsigned pass) : im(i), on(count), index(0) {
            while ((1u << index) < pass) ++index;
            if (!on) return;
            if (!im.sample_queries[0]) glGenQueries(7, im.sample_queries);
            glBeginQuery(GL_SAMPLES_PASSED, im.sample_queries[index]);
        }
        void read(Stats& st) {
            if (!on) return;
            glEndQuery(GL_SAMPLES_PASSED);
            GLint64 n = 0;
            // Asking for the result waits until the GPU has finished the pass, so counting slows
            // the frame down.
            glGetQueryObjecti64v(im.sample_queries[index], GL_QUERY_RESULT, &n);
            st.samples[index] += n;
            // A second read then does nothing.
            on = false;
        }
    };

    // Records the mesh's vertex layout and index buffer in a vertex array, so a draw has to bind
    // only that and point the instance attributes.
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
        // The normal starts right after the position in each vertex.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(render::MeshVertex),
                              reinterpret_cast<void*>(sizeof(Vec3)));
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(uint32_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        g.index_count = GLsizei(d.indices.size());
        // Attributes 2 to 7 advance once per instance instead of once per vertex. Where they read
        // from is left to draw_instances, because it changes with every run.
        for (int i = 2; i <= 7; ++i) {
            glEnableVertexAttribArray(GLuint(i));
            glVertexAttribDivisor(GLuint(i), 1);
        }
        // The index buffer binding belongs to the bound vertex array; unbinding it keeps the next
        // mesh's set-up from altering this one.
        glBindVertexArray(0);
    }

    // The effect and shadow programs are compiled on first use: a start screen draws neither,
    // and each costs the first frame milliseconds on a software renderer. One that fails says
    // so once and its pass is left out.
    bool ensure_program(GLuint& prog, bool& failed, GLint& view_proj, const char* vs,
                        const char* fs, const char* view_proj_name) {
        if (prog) return true;
        if (failed) return false;
        std::string err;
        prog = render::make_program(vs, fs, &err);
        if (!prog) {
            failed = true;
            Log::error("renderer: " + err);
            return false;
        }
        // Looked up once per build; the location holds for as long as the program exists.
        view_proj = glGetUniformLocation(prog, view_proj_name);
        return true;
    }
    // The 3D view's programs, likewise on the first frame that shows the view.
    bool view_failed = false;
    bool ensure_view_programs() {
        if (sky_prog) return true;
        if (view_failed) return false;
        std::string err;
        // Stops at the first failure, so err holds that build's reason. The sky program comes last
        // because its name doubles as the ready flag above.
        if (!detailed.make(nullptr, &err) || !plain.make("#define SURFACES 0\n", &err) ||
            !(sky_prog = render::make_program(kSkyVs, kSkyFs, &err))) {
            view_failed = true;
            Log::error("renderer: " + err);
            return false;
        }
        s_inv = glGetUniformLocation(sky_prog, "u_inv_view_proj");
        s_sky = glGetUniformLocation(sky_prog, "u_sky");
        s_ground = glGetUniformLocation(sky_prog, "u_ground");
        s_horizon = glGetUniformLocation(sky_prog, "u_horizon");
        s_light = glGetUniformLocation(sky_prog, "u_light_dir");
        s_sun = glGetUniformLocation(sky_prog, "u_sun");
        return true;
    }
    bool ensure_fx_program() {
        return ensure_program(fx_prog, fx_failed, f_vp, kFxVs, kFxFs, "u_view_proj");
    }
    bool ensure_depth_program() {
        return ensure_program(depth_prog, depth_failed, d_vp, kDepthVs, kDepthFs,
                              "u_light_view_proj");
    }

    // A depth texture the sun's view is drawn into; compared in the lookup, filtered 2 × 2.
    bool ensure_shadow_map(int size) {
        // The usual case: the map is rebuilt only when the quality asks for another size.
        if (shadow_tex && shadow_tex_size == size) return true;
        if (!shadow_fbo) glGenFramebuffers(1, &shadow_fbo);
        if (!shadow_tex) glGenTextures(1, &shadow_tex);
        glBindTexture(GL_TEXTURE_2D, shadow_tex);
        // Gives the same texture name new storage, so no second texture is left behind when the
        // size changes.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Linear filtering together with the compare mode below blends the results of four depth
        // tests, not four depths.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
        // The framebuffer has no colour image; without these two calls desktop GL may report it as
        // incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // A failed map records size 0, so it is not taken for a finished one and is tried again on
        // the next request.
        shadow_tex_size = ok ? size : 0;
        return ok;
    }

    // Points the per-instance attributes of a mesh at `first` in the instance buffer.
    void draw_instances(MeshKind k, size_t first, size_t count, Stats& st) {
        // An empty run makes no draw call and leaves the GL state as it was.
        if (count == 0) return;
        GpuMesh& g = meshes[k];
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        // GL 3.3 has no draw call that starts at a given instance, so the attribute pointers are
        // moved instead. For first = 10 the matrix starts at byte 960, the colour at 1024 and the
        // params at 1040.
        auto base = first * sizeof(Instance);
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + size_t(c) * 16));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + 64));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + 80));
        // A plane is a single sheet and must show from both sides. Culling is on afterwards
        // whatever it was before, so a pass that wants it off must switch it off again.
        if (k == kPlane) glDisable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr,
                                GLsizei(count));
        if (k == kPlane) glEnable(GL_CULL_FACE);
        ++st.draw_calls;
    }

    // How many of a sorted list's instances are plain (they come first).
    static size_t plain_count(const std::vector<Sorted>& list) {
        // A binary search, valid only on a list sorted with the plain parts first, as sort_meshes
        // leaves the casters and the others.
        return size_t(std::partition_point(list.begin(), list.end(),
                                           [](const Sorted& s) { return !s.detailed; }) -
                      list.begin());
    }

    // The frame's light, shadow and fog for one of the mesh programs.
    static void set_mesh_uniforms(const MeshProgram& p, const Frame& f);

    static Instance make_instance(const Mat4& m, const MeshRenderer& mr, float seed) {
        Instance in;
        // Copies the 16 floats column by column, the order in which kMeshVs rebuilds the matrix.
        std::memcpy(in.m, &m[0][0], sizeof in.m);
        in.color[0] = mr.color.r;
        in.color[1] = mr.color.g;
        in.color[2] = mr.color.b;
        in.color[3] = mr.color.a;
        // Sent as a float and rounded back in kMeshFs. The enum's values must match the kind
        // numbers tested there.
        in.params[0] = float(int(mr.surface));
        in.params[1] = mr.rim;
        // The shader blends by glow and scales the fog by 1 - glow; a value above 1 would make the
        // fog negative.
        in.params[2] = std::clamp(mr.glow, 0.0f, 1.0f);
        in.params[3] = seed;
        return in;
    }

    // A capsule is an open tube between two half-spheres, drawn as separate instances. `detail`
    // tells from a centre and a diameter whether a round part is big enough on screen for the
    // finer mesh.
    template <class Detail, class Sink>
    static void expand(const MeshRenderer& mr, const Mat4& world, Detail&& detail, Sink&& sink) {
        // Calls sink once per drawn part with its kind and its own matrix: once for most shapes,
        // two or three times for a capsule.
        Vec3 s = mr.size;
        Vec3 centre{world[3]};
        switch (mr.shape) {
            case Shape::Box:
                sink(kBox, glm::scale(world, s));
                break;
            case Shape::Sphere:
                // Only the x size counts for a sphere; y and z are ignored.
                sink(detail(centre, s.x) ? kSphereHi : kSphereLo,
                     glm::scale(world, Vec3{s.x, s.x, s.x}));
                break;
            case Shape::Cylinder:
                sink(kCylinder, glm::scale(world, Vec3{s.x, s.y, s.x}));
                break;
            case Shape::Plane:
                // The y scale stays 1: a zero would flatten the matrix and wipe out the normal
                // that kMeshVs computes.
                sink(kPlane, glm::scale(world, Vec3{s.x, 1, s.z}));
                break;
            case Shape::Capsule: {
                // For size 0.5 × 1.8 the tube is 1.3 long and the half-spheres sit at 0.65 above
                // and below the centre. If the height is no more than the diameter, the body is 0,
                // the tube is left out and the two halves meet as a ball.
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
        // Keeps the largest size so far, so the storage asked for does not shrink and grow with
        // the scene. The old contents are dropped; the caller must fill in the whole run that it
        // will draw.
        instance_capacity = std::max(n, instance_capacity);
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instance_capacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }

    // Builds a square facing the camera from the camera's own right and up directions; `half` is
    // half its side. The corner coordinates from -1 to 1 let kFxFs cut a round dot out of it.
    void add_billboard(std::vector<FxVertex>& out, const Vec3& c, const Vec3& right, const Vec3& up,
                       float half, const Color& col) {
        Vec3 r = right * half, u = up * half;
        FxVertex v[4] = {{c - r - u, {-1, -1, 1}, col},
                         {c + r - u, {1, -1, 1}, col},
                         {c + r + u, {1, 1, 1}, col},
                         {c - r + u, {-1, 1, 1}, col}};
        // Two triangles sharing the diagonal from corner 0 to corner 2.
        out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }

    // Turns the recorded points into a ribbon, one quad per segment, each turned towards the
    // camera. Neighbouring quads do not share corners, so their edges may differ slightly at a
    // bend.
    void add_trail(std::vector<FxVertex>& out, const Trail& t, const Vec3& cam_pos) {
        const auto& pts = t.points();
        if (pts.empty()) return;
        // The head follows the object even between recorded points.
        std::vector<std::pair<Vec3, float>> p;
        p.reserve(pts.size() + 1);
        for (const auto& q : pts) p.emplace_back(q.position, t.freshness(q));
        Vec3 head = t.transform().position();
        // The current position is added only while emitting and only when it is away from the
        // newest point, so no segment of zero length arises. It is fully fresh.
        if (t.emitting && glm::distance(head, p.back().first) > 1e-4f) p.emplace_back(head, 1.0f);
        if (p.size() < 2) return;
        float hw = t.width * 0.5f;
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            Vec3 a = p[i].first, b = p[i + 1].first;
            Vec3 seg = b - a;
            // Compares the squared length: segments under about 0.00001 units have no usable
            // direction.
            if (glm::dot(seg, seg) < 1e-10f) continue;
            // The cross product is at right angles to both the segment and the line to the camera,
            // so the ribbon shows its full width.
            Vec3 side = glm::cross(seg, cam_pos - (a + b) * 0.5f);
            float len = glm::length(side);
            // The camera looks straight along the segment, so it has no sideways direction;
            // dividing by this length would blow up.
            if (len < 1e-8f) continue;
            // With a width of 0.2, side becomes 0.1 long and the quad reaches that far to each
            // side.
            side *= hw / len;
            Color ca = t.color, cb = t.color;
            // Each end fades by its own freshness, and the rasterizer blends the alpha between
            // them.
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
        // Leaves the additive blend mode set when there were additive vertices; draw_canvases sets
        // its own mode afterwards.
        size_t n = fx_alpha.size() + fx_add.size();
        glBindVertexArray(fx_vao);
        glBindBuffer(GL_ARRAY_BUFFER, fx_vbo);
        fx_capacity = std::max(n, fx_capacity);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(fx_capacity * sizeof(FxVertex)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(fx_alpha.size() * sizeof(FxVertex)),
                        fx_alpha.data());
        // The additive vertices follow the blended ones directly, so their draw starts at the
        // index fx_alpha.size().
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(fx_alpha.size() * sizeof(FxVertex)),
                        GLsizeiptr(fx_add.size() * sizeof(FxVertex)), fx_add.data());
        if (!fx_alpha.empty()) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(fx_alpha.size()));
            ++st.draw_calls;
        }
        if (!fx_add.empty()) {
            // Adds light to the colour and keeps the target's alpha unchanged.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDrawArrays(GL_TRIANGLES, GLint(fx_alpha.size()), GLsizei(fx_add.size()));
            ++st.draw_calls;
        }
    }

    // The six planes of a view's volume (inward normals), from its view-projection matrix.
    struct Frustum {
        Vec4 planes[6];
        // In clip space a point is inside when x, y and z each lie between -w and w. The condition
        // -w <= x reads as (row 3 + row 0) · point >= 0, so each sum or difference of rows is one
        // plane.
        explicit Frustum(const Mat4& vp) {
            // GLM indexes by column first, so a row gathers the same component from all four
            // columns.
            const Vec4 r0{vp[0][0], vp[1][0], vp[2][0], vp[3][0]};
            const Vec4 r1{vp[0][1], vp[1][1], vp[2][1], vp[3][1]};
            const Vec4 r2{vp[0][2], vp[1][2], vp[2][2], vp[3][2]};
            const Vec4 r3{vp[0][3], vp[1][3], vp[2][3], vp[3][3]};
            const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
            for (int i = 0; i < 6; ++i) {
                // With a normal of length 1, the plane equation gives a true distance that touches
                // can compare with a radius.
                const float len = glm::length(Vec3(p[i]));
                // A plane without a direction becomes one that rejects nothing.
                planes[i] = len > 0 ? p[i] / len : Vec4{0, 0, 0, 1};
            }
        }
        // Rejects a sphere only if it lies wholly behind one plane. One near a corner may pass
        // although it is out of sight, which costs a draw but loses nothing visible.
        bool touches(const Vec3& c, float radius) const {
            for (const Vec4& p : planes)
                if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
            return true;
        }
    };

    // Fine and coarse versions take the same instance matrix, so one can stand in for the other;
    // other kinds come back unchanged.
    static MeshKind coarse(MeshKind k) {
        return k == kSphereHi ? kSphereLo : k == kTubeHi ? kTubeLo : k == kHemiHi ? kHemiLo : k;
    }

    // A sphere about the part's centre that holds all of its shape.
    // The shape's extent in its own space (round shapes: the box around them).
    static Vec3 local_extent(const MeshRenderer& mr) {
        // Sizes may be negative; an extent may not.
        Vec3 s = glm::abs(mr.size);
        switch (mr.shape) {
            case Shape::Sphere:
                return Vec3{s.x};
            case Shape::Cylinder:
                return Vec3{s.x, s.y, s.x};
            case Shape::Capsule:
                // The height is at least the diameter, as in expand, where the two caps remain
                // even without a tube.
                return Vec3{s.x, std::max(s.x, s.y), s.x};
            case Shape::Plane:
                return Vec3{s.x, 0, s.z};
            case Shape::Box:
                break;
        }
        return s;
    }

    // The world box around a mesh.
    static Box world_box(const MeshRenderer& mr, const Mat4& world) {
        // Adds up how far each half-axis reaches along the world's axes. A 2 × 1 × 4 box turned a
        // quarter about y has half-sizes 1, 0.5 and 2, which come out as 2, 0.5 and 1.
        const Vec3 e = local_extent(mr) * 0.5f;
        Vec3 half{0};
        for (int j = 0; j < 3; ++j) half += glm::abs(Vec3(world[j])) * e[j];
        const Vec3 c{world[3]};
        return {c - half, c + half};
    }

    // A level box or plane, not tilted and square to the axes (so its box is its own shape),
    // whose top the camera is above and within.
    static bool is_floor_under(const MeshRenderer& mr, const Mat4& w, const Box& box,
                               const Vec3& cam) {
        if (mr.shape != Shape::Box && mr.shape != Shape::Plane) return false;
        // The tolerance grows with the object's scale, so rounding in the matrix of a large floor
        // does not make it count as tilted.
        const float eps = 1e-5f * (glm::length(Vec3(w[0])) + glm::length(Vec3(w[2])) + 1.0f);
        auto zero = [eps](float v) { return std::fabs(v) <= eps; };
        const bool upright = zero(w[0].y) && zero(w[2].y) && zero(w[1].x) && zero(w[1].z);
        // Either the axes line up with the world's or x and z have changed places by a quarter
        // turn; both fill their world box exactly.
        const bool square = (zero(w[0].z) && zero(w[2].x)) || (zero(w[0].x) && zero(w[2].z));
        return upright && square && cam.y > box.hi.y && cam.x > box.lo.x && cam.x < box.hi.x &&
               cam.z > box.lo.z && cam.z < box.hi.z;
    }

    static float bounding_radius(const MeshRenderer& mr, const Mat4& world) {
        Vec3 s = glm::abs(mr.size);
        switch (mr.shape) {
            case Shape::Sphere:
                s = Vec3{s.x};
                break;
            case Shape::Cylinder:
                s = Vec3{s.x, s.y, s.x};
                break;
            case Shape::Capsule:
                s = Vec3{s.x, std::max(s.x, s.y), s.x};
                break;
            case Shape::Plane:
                s.y = 0;
                break;
            case Shape::Box:
                break;
        }
        // Half the diagonal of the scaled box around the shape. For a sphere of diameter 1 this
        // gives 0.87 rather than 0.5: larger than needed, so culling errs towards drawing.
        const Vec3 axes = s * Vec3{glm::length(Vec3(world[0])), glm::length(Vec3(world[1])),
                                   glm::length(Vec3(world[2]))};
        return 0.5f * glm::length(axes);
    }

    // The quality's scale, or the adaptive one fed with the time since the last frame.
    float pick_view_scale(const Settings& set, bool adaptive, double now) {
        // The first frame has nothing to measure from and counts as 0, which keeps it out of the
        // scaler below.
        const double since = last_frame < 0 ? 0.0 : now - last_frame;
        last_frame = now;
        // With 16 ms since the last frame and 10 ms of them noted as idle, the scaler is told 6
        // ms.
        const double spent = since - idle;
        // Cleared even when the scale is fixed, so old waiting time is not charged to a later
        // frame.
        idle = 0;
        const float fixed = std::clamp(set.render_scale, 0.25f, 1.0f);
        if (!adaptive || set.min_render_scale >= fixed) return fixed;
        // The range changes with the quality level. The scaler then starts afresh, and this
        // frame's time, measured under the old settings, is not fed to it.
        if (scaler.ceiling() != fixed || scaler.floor() != set.min_render_scale) {
            scaler.set_range(std::clamp(set.min_render_scale, 0.25f, fixed), fixed);
            scaler.reset();
            return scaler.scale();
        }
        const float was = scaler.scale();
        // The call to frame is what moves the scale; the comparison only limits the log to actual
        // changes.
        if (since > 0 && scaler.frame(spent) != was) {
            char line[64];
            std::snprintf(line, sizeof line, "3D view scale %.2f", double(scaler.scale()));
            Log::info(line);
        }
        return scaler.scale();
    }

    // One walk over the live components finds everything the frame draws.
    void gather() {
        // Clearing keeps each vector's storage for the next frame.
        frame_meshes.clear();
        frame_bursts.clear();
        frame_trails.clear();
        frame_lights.clear();
        frame_hooks.clear();
        // The chain of tests puts a component into at most one list, so the order decides for a
        // type that matches two of them.
        for (Component* c : live_components(false)) {
            if (auto* m = dynamic_cast<MeshRenderer*>(c))
                frame_meshes.push_back(m);
            else if (auto* h = dynamic_cast<DrawHook*>(c))
                frame_hooks.push_back(h);
            else if (auto* p = dynamic_cast<ParticleBurst*>(c))
                frame_bursts.push_back(p);
            else if (auto* t = dynamic_cast<Trail*>(c))
                frame_trails.push_back(t);
            else if (auto* l = dynamic_cast<PointLight*>(c))
                frame_lights.push_back(l);
        }
    }
};

// Defined here and not in the class because deleting the Impl needs its full definition.
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// Draws into the bound framebuffer and viewport, which the caller must have set to the full-size
// target. Depth testing and culling are off, so later quads cover earlier ones.
void Renderer::draw_canvases(int width, int height) {
    Impl& im = *impl_;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (passes_ & kCanvasPass) {
        Impl::SampleCount counted(im, count_samples_, kCanvasPass);
        im.canvas.draw(width, height);
        stats_.draw_calls += im.canvas.draw_calls();
        stats_.ui_quads = im.canvas.quads();
        counted.read(stats_);
    }
    glBindVertexArray(0);
}

void Renderer::set_adaptive_scale(bool on) {
    adaptive_ = on;
    // The frame times learned so far no longer apply once the mode changes. Before init only the
    // flag is kept.
    if (impl_) impl_->scaler.reset();
}

void Renderer::set_paced_by_display(bool on) {
    // Has an effect only after init, since the scaler is part of Impl.
    if (impl_) impl_->scaler.set_paced(on);
}

void Renderer::note_idle(double seconds) {
    // Several waits within one frame add up until the next render takes them; zero or negative
    // times are ignored.
    if (impl_ && seconds > 0) impl_->idle += seconds;
}

bool Renderer::init(std::string* error) {
    if (!gl::loaded()) {
        const char* missing = gl::load();
        // An empty name from load means that every entry point was found.
        if (*missing) {
            if (error) *error = std::string("OpenGL entry point missing: ") + missing;
            return false;
        }
    }
    // Built in a local that becomes impl_ only at the very end. If a step fails, its destructor
    // frees what was made, and render goes on doing nothing.
    auto im = std::make_unique<Impl>();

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
    // The sky has no vertex data, but the core profile refuses to draw without a vertex array
    // bound, so this one stays empty.
    glGenVertexArrays(1, &im->sky_vao);

    glGenVertexArrays(1, &im->fx_vao);
    glBindVertexArray(im->fx_vao);
    glGenBuffers(1, &im->fx_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, im->fx_vbo);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the layout and the buffer, so draw_fx has only to bind it and
    // refill the buffer.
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
    // Blocks until the canvas font is ready.
    if (impl_) impl_->canvas.font().wait();
}

// What the passes of one frame share: the picture's and the 3D view's targets, the camera, the
// scene's light, the sun's map, where each run of instances starts in the instance buffer, and
// the point lights.
struct Renderer::Frame {
    int width = 0, height = 0;
    Settings set;
    Scene* scene = nullptr;
    float now = 0;
    // The framebuffer the caller had bound, and the one the 3D passes draw into; they are the same
    // when the view is not scaled.
    GLuint target_fbo = 0, view_fbo = 0;
    int view_w = 0, view_h = 0;
    float view_scale = 1;
    bool scaled_view = false;

    Vec3 cam_pos{0, 1, -10};
    Quat cam_rot = kIdentity;
    float fov = 60;
    Mat4 vp{1}, inv_vp{1};
    Vec3 sky{0}, ground{0}, horizon{0}, light{0}, sun{0};

    // Both true means that shadows are shown from the last frame's map and that no map is drawn.
    bool shadows_on = false, reuse_map = false;
    Mat4 lview{1}, light_vp{1}, shadow_mat{1};
    Vec3 lc{0};  // the map's centre in the light's view, in whole texels
    Vec4 shadow_area{0, 0, 1, 0};
    // Half the width of the map's square region, and how far the map reaches along the light on
    // each side of its centre.
    float shadow_r = 0, shadow_depth = 80;
    // Stays 0 until shadow_pass has a map to offer; 0 makes kMeshFs treat everything as lit.
    int shadow_taps = 0;

    // For each shape, `first` is where the map's instances begin and `first_seen` where the
    // camera's begin.
    size_t first[kMeshKinds] = {}, first_seen[kMeshKinds] = {}, first_transparent = 0;

    // Four floats per light: the position with the range, and the colour with a filler.
    float light_pos[kMaxPointLights * 4] = {}, light_col[kMaxPointLights * 4] = {};
    int light_count = 0;
};

void Renderer::Impl::set_mesh_uniforms(const MeshProgram& p, const Frame& f) {
    const Scene& scene = *f.scene;
    // glUniform writes to the current program, so this must come first; the program stays current
    // on return.
    glUseProgram(p.prog);
    glUniformMatrix4fv(p.vp, 1, GL_FALSE, &f.vp[0][0]);
    glUniform3fv(p.light, 1, &f.light[0]);
    glUniform3fv(p.sun, 1, &f.sun[0]);
    glUniform3fv(p.sky, 1, &f.sky[0]);
    glUniform3fv(p.ground, 1, &f.ground[0]);
    Vec3 amb = rgb(scene.ambient);
    glUniform3fv(p.ambient, 1, &amb[0]);
    glUniform3fv(p.horizon, 1, &f.horizon[0]);
    glUniform3fv(p.cam, 1, &f.cam_pos[0]);
    // A negative density would turn the fog's falling exponential into a growing one, so both
    // values stop at 0.
    Vec2 fog{std::max(scene.fog_start, 0.0f), std::max(scene.fog_density, 0.0f)};
    glUniform2fv(p.fog, 1, &fog[0]);
    glUniform1i(p.detail, f.set.detail ? 1 : 0);
    glUniform1i(p.taps, f.shadow_taps);
    glUniformMatrix4fv(p.shadow_mat, 1, GL_FALSE, &f.shadow_mat[0][0]);
    glUniform4fv(p.shadow_area, 1, &f.shadow_area[0]);
    // Texture unit 1, where opaque_pass binds the shadow map.
    glUniform1i(p.shadow_map, 1);
    glUniform1i(p.light_count, f.light_count);
    // Uploads all the entries; those past light_count are zero and the shader's loop does not
    // reach them.
    glUniform4fv(p.light_pos, kMaxPointLights, f.light_pos);
    glUniform4fv(p.light_color, kMaxPointLights, f.light_col);
}

void Renderer::render(int width, int height) {
    // Cleared before the checks, so a frame that is refused reports zeros and not the last frame's
    // numbers.
    stats_ = {};
    if (!impl_ || width <= 0 || height <= 0) return;
    Impl& im = *impl_;
    Frame f;
    f.width = width;
    f.height = height;
    f.scene = &Engine::current().scenes().active();
    f.set = settings_for(Quality::level());
    // Runs first because it asks GL which framebuffer the caller bound, before anything here binds
    // another.
    prepare_view(f);

    // Bodies take their pose for this picture (and overlays their place) before anything is
    // measured.
    im.gather();
    f.now = Time::time();
    // Hooks run after gathering, so a component that one of them creates is first drawn in the
    // next frame.
    for (DrawHook* h : im.frame_hooks)
        if (h->is_active_and_enabled()) h->before_draw(f.now);
    // A page that covers the whole picture hides the 3D view: it is not drawn at all (a start
    // screen does not even wait for its programs). Without them there is only the canvas.
    if (((passes_ & kCanvasPass) && im.canvas.prepare(width, height)) ||
        !im.ensure_view_programs()) {
        glBindFramebuffer(GL_FRAMEBUFFER, f.target_fbo);
        glViewport(0, 0, width, height);
        draw_canvases(width, height);
        return;
    }

    // The order matters: the shadow region needs the camera and light direction, sorting needs
    // both volumes, the upload needs the sorted lists, and the passes need its offsets. The map
    // must be drawn before the meshes that read it, and the opaque depths must stand before the
    // sky and see-through parts are tested against them.
    place_camera(f);
    place_shadow_map(f);
    sort_meshes(f);
    upload_instances(f);
    shadow_pass(f);
    pick_lights(f);
    opaque_pass(f);
    sky_pass(f);
    transparent_pass(f);
    effects_pass(f);
    scale_up_pass(f);
    draw_canvases(width, height);
}

// The 3D view at the quality's scale, in a target of its own that is scaled up before the
// canvases are drawn over it at full size.
void Renderer::prepare_view(Frame& f) {
    Impl& im = *impl_;
    GLint target_fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target_fbo);
    f.target_fbo = GLuint(target_fbo);
    // A clock set from outside takes precedence over the steady system clock; either one only has
    // to give seconds that move forward.
    const double clock_now =
        clock_ ? clock_()
               : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                     .count();
    f.view_scale = im.pick_view_scale(f.set, adaptive_, clock_now);
    // Rounded to whole pixels and kept at 1 or more, so a tiny picture still gets a valid target.
    f.view_w = std::max(1, int(std::lround(float(f.width) * f.view_scale)));
    f.view_h = std::max(1, int(std::lround(float(f.height) * f.view_scale)));
    f.view_fbo = f.target_fbo;
    if (f.view_w < f.width || f.view_h < f.height) {
        // The target is made anew only when the size changes, which with the adaptive scale is
        // when the scale moves far enough to change a pixel count.
        if (!im.view_target || im.view_target->width() != f.view_w ||
            im.view_target->height() != f.view_h) {
            im.view_target = std::make_unique<RenderTarget>();
            std::string err;
            // If the smaller target cannot be made, view_fbo stays the caller's own and the view
            // is drawn there at full size.
            if (!im.view_target->create(f.view_w, f.view_h, &err)) im.view_target.reset();
            // create leaves the new framebuffer bound, so the caller's is put back.
            glBindFramebuffer(GL_FRAMEBUFFER, f.target_fbo);
        }
        if (im.view_target) f.view_fbo = im.view_target->framebuffer();
    }
    f.scaled_view = f.view_fbo != f.target_fbo;
    stats_.view_width = f.scaled_view ? f.view_w : f.width;
    stats_.view_height = f.scaled_view ? f.view_h : f.height;
    stats_.view_scale = f.scaled_view ? f.view_scale : 1.0f;
}

// Camera: x right, y up, z forward (left-handed), so the view looks down +z.
void Renderer::place_camera(Frame& f) {
    Camera* cam = Camera::main();
    Vec3 cam_pos{0, 1, -10};
    Quat cam_rot = kIdentity;
    float fov = 60, near_clip = 0.1f, far_clip = 1000;
    if (cam) {
        cam_pos = cam->transform().position();
        cam_rot = cam->transform().rotation();
        // At 0 or 180 degrees the projection's tangent breaks down, so the angle stays between 1
        // and 179.
        fov = std::clamp(cam->field_of_view, 1.0f, 179.0f);
        near_clip = std::max(cam->near_clip, 1e-3f);
        // The projection divides by far minus near; keeping far at twice near or more rules out a
        // zero or negative depth range.
        far_clip = std::max(cam->far_clip, near_clip * 2);
    }
    // The inverse of the camera's position and rotation alone; any scale on its transform is left
    // out.
    Mat4 view = glm::inverse(glm::translate(Mat4(1), cam_pos) * glm::mat4_cast(cam_rot));
    // The shape of the picture is used, not that of the view, so rounding the view's size does not
    // stretch the scene. Depth runs from -1 to 1, as the frustum and the sky's unprojection
    // assume.
    Mat4 proj = glm::perspectiveLH_NO(fov * kDeg2Rad, float(f.width) / float(f.height), near_clip,
                                      far_clip);
    Mat4 vp = proj * view;
    f.cam_pos = cam_pos;
    f.cam_rot = cam_rot;
    f.fov = fov;
    f.vp = vp;
    f.inv_vp = glm::inverse(vp);

    const Scene& scene = *f.scene;
    f.sky = rgb(scene.sky_color);
    f.ground = rgb(scene.ground_color);
    // The sky colour moved 35% of the way to white: a channel of 0.2 becomes 0.2 * 0.65 + 0.35 =
    // 0.48.
    f.horizon = glm::mix(f.sky, Vec3{1, 1, 1}, 0.35f);
    Vec3 light = scene.light_direction;
    // A zero direction cannot be normalized, so the sun then shines straight down.
    f.light = glm::length(light) > 1e-6f ? glm::normalize(light) : Vec3{0, -1, 0};
    f.sun = rgb(scene.sun_color);
}

// The sun's shadow map covers an orthographic view along the light over a square region ahead
// of the camera, moved in whole texels so edges do not crawl as the camera turns.
void Renderer::place_shadow_map(Frame& f) {
    Impl& im = *impl_;
    const Settings& set = f.set;
    // Shadows need a sun that shines downwards by a small margin; near the horizon they would
    // stretch without limit.
    f.shadows_on = (passes_ & kShadowPass) && set.shadows && f.light.y < -0.05f;
    // True once the adaptive scale has gone down to its minimum, with a little slack for rounding.
    const bool at_floor = adaptive_ && set.min_render_scale < set.render_scale &&
                          f.view_scale <= im.scaler.floor() + 1e-4f;
    // map_drawn_last becomes false on a frame that reuses the map, so drawing and reusing
    // alternate. A changed map size forces a new drawing.
    f.reuse_map =
        f.shadows_on && at_floor && im.map_drawn_last && im.shadow_tex_size == set.shadow_size;
    f.shadow_r = set.shadow_radius;
    const float shadow_r = f.shadow_r;
    if (f.reuse_map) {
        f.shadow_mat = im.drawn_shadow_mat;
        f.shadow_area = im.drawn_shadow_area;
        // The light's view and centre keep their defaults here; sort_meshes checks reuse_map
        // before it reads them.
        return;
    }
    if (!f.shadows_on) return;
    Vec3 fwd = f.cam_rot * vec3::forward;
    Vec3 flat{fwd.x, 0, fwd.z};
    // Looking straight up or down leaves no heading on the ground, so +z is used.
    flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : Vec3{0, 0, 1};
    // Most of the region should lie in front of the camera: with a radius of 60 its centre is 33
    // units ahead.
    Vec3 centre = f.cam_pos + flat * (shadow_r * 0.55f);
    centre.y = 0;
    // The up direction must not be parallel to the light, or the look-at matrix breaks down.
    Vec3 up = std::fabs(f.light.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // Looks from the world's origin and not from the camera, so the texel grid stays fixed to the
    // world while the region moves over it.
    f.lview = glm::lookAtLH(Vec3{0, 0, 0}, f.light, up);
    // The size of one map texel in world units: with a radius of 60 and 4096 texels, 120 / 4096 is
    // about 0.0293.
    const float texel = 2.0f * shadow_r / float(set.shadow_size);
    Vec3 lc = Vec3(f.lview * Vec4(centre, 1));
    // Rounds down to a whole texel: a centre at 1.0 becomes 34 texels, about 0.996.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    f.lc = lc;
    // Everything within 80 m above or below the region's centre along the light casts.
    Mat4 lproj = glm::orthoLH_NO(lc.x - shadow_r, lc.x + shadow_r, lc.y - shadow_r, lc.y + shadow_r,
                                 lc.z - f.shadow_depth, lc.z + f.shadow_depth);
    f.light_vp = lproj * f.lview;
    // Moves clip coordinates from -1..1 to 0..1, the range of texture coordinates and stored
    // depth: -1 becomes 0 and 1 stays 1.
    Mat4 bias = glm::translate(Mat4(1), Vec3{0.5f}) * glm::scale(Mat4(1), Vec3{0.5f});
    f.shadow_mat = bias * f.light_vp;
    // The snapped centre taken back to world space, so the region tested by the shader is the one
    // really drawn.
    Vec3 world_centre = Vec3(glm::inverse(f.lview) * Vec4(lc.x, lc.y, lc.z, 1));
    // The region's footprint on the ground, as the receivers test it.
    f.shadow_area = Vec4{world_centre.x, world_centre.z, shadow_r * 0.98f, texel};
}

// Opaque meshes by shape and near to far (so hidden pixels are rejected early), transparent far
// to near. What the camera cannot see is not drawn; of that, only what can cast a shadow into
// the map's region goes to the map.
void Renderer::sort_meshes(Frame& f) {
    Impl& im = *impl_;
    for (auto& l : im.shadow_only) l.clear();
    for (auto& l : im.casters) l.clear();
    for (auto& l : im.others) l.clear();
    im.transparent.clear();
    const Vec3 cam_pos = f.cam_pos;
    const float fine_mesh_pixels = f.set.fine_mesh_pixels;
    // Pixels covered by one unit at distance 1. At height 1080 and 60 degrees it is about 935, so
    // a ball 1 unit wide at distance 10 covers about 94 pixels: fine at a limit of 80, coarse at
    // 120.
    float px_per_unit = float(f.height) / (2.0f * std::tan(f.fov * 0.5f * kDeg2Rad));
    auto detail = [&](const Vec3& centre, float diameter) {
        // The lower bound avoids dividing by zero when the camera sits at a part's centre.
        float dist = std::max(glm::distance(centre, cam_pos), 1e-3f);
        return diameter * px_per_unit / dist > fine_mesh_pixels;
    };
    const Impl::Frustum frustum(f.vp);
    for (MeshRenderer* mr : im.frame_meshes) {
        if (!mr->visible || !mr->enabled()) continue;
        if (mr->color.a <= 0.0f) continue;
        Mat4 world = mr->transform().local_to_world();
        const Vec3 centre{world[3]};
        const float radius = Impl::bounding_radius(*mr, world);
        const bool seen = frustum.touches(centre, radius);
        // Parts that glow by half or more count as light sources and throw no shadow.
        const bool casts = mr->cast_shadow && mr->glow < 0.5f;
        bool in_map = false;
        if (casts && f.shadows_on && !f.reuse_map && !seen) {
            // Position relative to the region's centre as the light sees it. Adding the radius
            // keeps an object whose centre is outside but whose edge reaches in.
            Vec3 p = Vec3(f.lview * Vec4(centre, 1)) - f.lc;
            in_map = std::fabs(p.x) < f.shadow_r + radius && std::fabs(p.y) < f.shadow_r + radius &&
                     std::fabs(p.z) < f.shadow_depth + radius;
        }
        if (!seen && !in_map) continue;
        bool opaque = mr->color.a >= 0.999f;
        // See-through meshes cast no shadow, so out of sight they have nothing to contribute.
        if (!seen && !opaque) continue;
        if (seen) ++stats_.meshes;
        float d = glm::distance(centre, cam_pos);
        // Each object gets its own offset into the patterns, so neighbours do not repeat.
        if (mr->pattern_seed < 0) {
            uint32_t h = 2166136261u;
            auto mix = [&h](uint32_t v) { h = (h ^ v) * 16777619u; };
            for (char c : mr->game_object().name) mix(uint8_t(c));
            // Uses the position in quarter units, so objects with the same name differ if they
            // stand apart: 1.3 gives 5 and 1.6 gives 6.
            for (int i = 0; i < 3; ++i) mix(uint32_t(int32_t(std::floor(centre[i] * 4.0f))));
            // The remainder keeps the seed between 0 and about 361, so it is not negative and is
            // not computed again.
            mr->pattern_seed = float(h % 977u) * 0.37f;
        }
        float seed = mr->pattern_seed;
        const bool detailed = f.set.detail && mr->surface != Surface::Plain;
        if (seen) {
            const Impl::Box box = Impl::world_box(*mr, world);
            im.seen_boxes.push_back({mr, box});
            // Whether such a floor casts depends on the other meshes in sight, so it waits until
            // the loop has seen them all.
            if (casts && opaque && f.shadows_on && !f.reuse_map &&
                Impl::is_floor_under(*mr, world, box, cam_pos)) {
                im.floors.push_back({mr, world, box, d, seed, detailed});
                continue;
            }
        }
        // Objects out of sight reach this point only as opaque casters for the map.
        auto& sink = !seen ? im.shadow_only : casts ? im.casters : im.others;
        Impl::expand(*mr, world, detail, [&](MeshKind k, const Mat4& m) {
            // All the parts of a capsule take the object's distance, so they sort next to each
            // other.
            Impl::Sorted s{d, k, detailed, Impl::make_instance(m, *mr, seed)};
            if (opaque)
                sink[k].push_back(s);
            else
                im.transparent.push_back(s);
        });
    }
    // A floor the camera stands over casts into the map only when something it could shade
    // reaches below its top outside it: what lies above it is lit from above, what lies below it
    // within it is hidden by it.
    for (const Impl::Floor& fl : im.floors) {
        bool casts = false;
        for (const Impl::SeenBox& r : im.seen_boxes) {
            // Skips the floor itself and anything that rests on it or hovers above it.
            if (r.mr == fl.mr || r.box.lo.y >= fl.box.hi.y) continue;
            // With a floor from x = -10 to 10 and its top at 0, a crate reaching down to -1
            // between x = 9 and 11 sticks out, so the floor casts.
            if (r.box.lo.x < fl.box.lo.x || r.box.hi.x > fl.box.hi.x || r.box.lo.z < fl.box.lo.z ||
                r.box.hi.z > fl.box.hi.z) {
                casts = true;
                break;
            }
        }
        auto& sink = casts ? im.casters : im.others;
        Impl::expand(*fl.mr, fl.world, detail, [&](MeshKind k, const Mat4& m) {
            sink[k].push_back({fl.dist, k, fl.detailed, Impl::make_instance(m, *fl.mr, fl.seed)});
        });
    }
    im.seen_boxes.clear();
    im.floors.clear();
    // Plain parts first (their own program), each near to far.
    auto near_first = [](const Impl::Sorted& a, const Impl::Sorted& b) {
        // If one is plain and the other detailed, the answer is true when b is the detailed one.
        // plain_count and opaque_pass rely on this split.
        return a.detailed != b.detailed ? b.detailed : a.dist < b.dist;
    };
    for (auto& l : im.casters) std::sort(l.begin(), l.end(), near_first);
    for (auto& l : im.others) std::sort(l.begin(), l.end(), near_first);
    // A stable sort keeps parts at equal distance, such as those of one capsule, in the order they
    // were added.
    std::stable_sort(im.transparent.begin(), im.transparent.end(),
                     [](const Impl::Sorted& a, const Impl::Sorted& b) { return a.dist > b.dist; });
}

// Per shape: the casters only the map sees, the casters the camera sees, then the rest; the map
// draws the first two runs, the view the last two.
void Renderer::upload_instances(Frame& f) {
    Impl& im = *impl_;
    im.upload.clear();
    // With 2 map-only boxes, 3 casters in sight and 4 others, first is 0, first_seen is 2 and the
    // next shape begins at 9. The map then draws instances 0 to 4 and the view 2 to 8, so the
    // shared casters are stored once.
    for (int k = 0; k < kMeshKinds; ++k) {
        f.first[k] = im.upload.size();
        for (auto& o : im.shadow_only[k]) im.upload.push_back(o.inst);
        f.first_seen[k] = im.upload.size();
        for (auto& o : im.casters[k]) im.upload.push_back(o.inst);
        for (auto& o : im.others[k]) im.upload.push_back(o.inst);
    }
    // See-through parts follow all the shapes and stay in depth order, so they are not grouped by
    // kind.
    f.first_transparent = im.upload.size();
    for (auto& s : im.transparent) im.upload.push_back(s.inst);
    if (!im.upload.empty()) {
        im.ensure_instances(im.upload.size());
        glBindBuffer(GL_ARRAY_BUFFER, im.instance_vbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(im.upload.size() * sizeof(Instance)),
                        im.upload.data());
    }
}

void Renderer::shadow_pass(Frame& f) {
    Impl& im = *impl_;
    const Settings& set = f.set;
    // With nothing to cast, an empty map would leave every pixel lit, so the pass is skipped and
    // the map is made when something first casts (a start-up screen never pays for it).
    size_t caster_count = 0;
    for (int k = 0; k < kMeshKinds; ++k)
        caster_count += im.shadow_only[k].size() + im.casters[k].size();
    // The tests run left to right, so the program and the texture are made only once there is
    // something to draw into the map.
    const bool draw_map = !f.reuse_map && f.shadows_on && caster_count > 0 &&
                          im.ensure_depth_program() && im.ensure_shadow_map(set.shadow_size);
    // Also false on a reuse frame, which makes the next frame draw the map again.
    im.map_drawn_last = draw_map;
    if (f.reuse_map) f.shadow_taps = set.shadow_taps;
    if (!draw_map) return;
    // Kept for a following frame that may reuse this map.
    im.drawn_shadow_mat = f.shadow_mat;
    im.drawn_shadow_area = f.shadow_area;
    Impl::SampleCount counted(im, count_samples_, kShadowPass);
    glBindFramebuffer(GL_FRAMEBUFFER, im.shadow_fbo);
    glViewport(0, 0, set.shadow_size, set.shadow_size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Clearing depth obeys the write mask, so the mask must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the light, more on steep faces, so surfaces do
    // not shade themselves.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(im.depth_prog);
    glUniformMatrix4fv(im.d_vp, 1, GL_FALSE, &f.light_vp[0][0]);
    // Round parts cast with their coarse mesh: the outline moves by under a texel. Closed
    // shapes cast with their far side only (half the triangles; a lit face is never behind its
    // own far side), planes and open tubes from both sides.
    glCullFace(GL_FRONT);
    for (int k = 0; k < kMeshKinds; ++k) {
        const size_t n = im.shadow_only[k].size() + im.casters[k].size();
        const bool closed = k == kBox || k == kSphereHi || k == kSphereLo || k == kCylinder;
        if (closed)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        // Map-only casters and visible casters lie side by side, so a single draw from `first`
        // covers both.
        im.draw_instances(Impl::coarse(MeshKind(k)), f.first[k], n, stats_);
        stats_.shadow_casters += int(n);
    }
    glDisable(GL_CULL_FACE);  // the plane's draw turns culling back on
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Only now may the mesh programs sample the map; without this the frame is drawn without
    // shadows.
    f.shadow_taps = set.shadow_taps;
    counted.read(stats_);
}

// The nearest point lights to the camera.
void Renderer::pick_lights(Frame& f) {
    Impl& im = *impl_;
    // The quality may ask for more lights than the shader's arrays hold.
    const int max_lights = std::min(f.set.max_lights, kMaxPointLights);
    if (f.set.max_lights > 0 && !im.frame_lights.empty()) {
        std::vector<std::pair<float, PointLight*>> ls;
        // Lights that are off, have no brightness at this moment or have no range are left out, so
        // they take no place from a nearer useful one.
        for (PointLight* l : im.frame_lights)
            if (l->enabled() && l->intensity_at(f.now) > 0 && l->range > 0)
                ls.emplace_back(glm::distance(l->transform().position(), f.cam_pos), l);
        std::sort(ls.begin(), ls.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [d, l] : ls) {
            if (f.light_count >= max_lights) break;
            Vec3 p = l->transform().position();
            float* lp = &f.light_pos[f.light_count * 4];
            float* lc = &f.light_col[f.light_count * 4];
            lp[0] = p.x, lp[1] = p.y, lp[2] = p.z, lp[3] = l->range;
            // The intensity is folded into the colour, since the shader has no separate value for
            // it.
            const float k = l->intensity_at(f.now);
            lc[0] = l->color.r * k, lc[1] = l->color.g * k, lc[2] = l->color.b * k, lc[3] = 1;
            ++f.light_count;
        }
    }
    stats_.lights = f.light_count;
}

// Clears the view and draws the lit, shaded meshes the camera sees.
void Renderer::opaque_pass(const Frame& f) {
    Impl& im = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, f.view_fbo);
    // The size in the statistics is the one really drawn: the full picture's if the smaller target
    // is not in use.
    glViewport(0, 0, stats_.view_width, stats_.view_height);
    glDisable(GL_SCISSOR_TEST);
    // A pass that left depth writing off would otherwise make the depth clear do nothing.
    glDepthMask(GL_TRUE);
    glClearColor(f.sky.r, f.sky.g, f.sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    // With no map to sample, unit 1 is emptied; the shader does not look anything up when the taps
    // are 0.
    glBindTexture(GL_TEXTURE_2D, f.shadow_taps ? im.shadow_tex : 0);
    glActiveTexture(GL_TEXTURE0);
    // Uniforms are stored in each program, so both need them. This happens even when the opaque
    // pass is switched off, because transparent_pass uses the same programs.
    im.set_mesh_uniforms(im.plain, f);
    im.set_mesh_uniforms(im.detailed, f);
    if (passes_ & kOpaquePass) {
        Impl::SampleCount counted(im, count_samples_, kOpaquePass);
        // The outer loop goes over the programs, so the program changes only once for all the
        // shapes.
        for (bool detailed : {false, true}) {
            glUseProgram(detailed ? im.detailed.prog : im.plain.prog);
            for (int k = 0; k < kMeshKinds; ++k) {
                size_t first = f.first_seen[k];
                for (const auto* list : {&im.casters[k], &im.others[k]}) {
                    // If 5 casters start at instance 10 and 2 are plain, the plain draw takes 10
                    // and 11 and the detailed one 12 to 14; the others then start at 15.
                    const size_t split = im.plain_count(*list);
                    if (detailed)
                        im.draw_instances(MeshKind(k), first + split, list->size() - split, stats_);
                    else
                        im.draw_instances(MeshKind(k), first, split, stats_);
                    first += list->size();
                }
            }
        }
        counted.read(stats_);
    }
}

// Sky above the horizon, ground tint below it: drawn after the opaque meshes, at the far plane,
// so it shades only the pixels they left.
void Renderer::sky_pass(const Frame& f) {
    Impl& im = *impl_;
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value of 1, so a strict less-than test would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(im.sky_prog);
    glUniformMatrix4fv(im.s_inv, 1, GL_FALSE, &f.inv_vp[0][0]);
    glUniform3fv(im.s_sky, 1, &f.sky[0]);
    glUniform3fv(im.s_ground, 1, &f.ground[0]);
    glUniform3fv(im.s_horizon, 1, &f.horizon[0]);
    glUniform3fv(im.s_light, 1, &f.light[0]);
    glUniform3fv(im.s_sun, 1, &f.sun[0]);
    if (passes_ & kSkyPass) {
        Impl::SampleCount counted(im, count_samples_, kSkyPass);
        glBindVertexArray(im.sky_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.draw_calls;
        counted.read(stats_);
    }
    // Back to the mesh programs' state for the see-through meshes.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

// See-through meshes, far to near, one draw per run of the same shape.
void Renderer::transparent_pass(const Frame& f) {
    Impl& im = *impl_;
    if (im.transparent.empty() || !(passes_ & kTransparentPass)) return;
    Impl::SampleCount counted(im, count_samples_, kTransparentPass);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through parts are tested against the opaque depth but do not write their own, so one
    // does not cut out another.
    glDepthMask(GL_FALSE);
    size_t i = 0;
    while (i < im.transparent.size()) {
        size_t j = i + 1;
        // Only neighbours may share a draw, or the far-to-near order would be lost: box, box,
        // sphere, box takes three draws.
        while (j < im.transparent.size() && im.transparent[j].kind == im.transparent[i].kind &&
               im.transparent[j].detailed == im.transparent[i].detailed)
            ++j;
        glUseProgram(im.transparent[i].detailed ? im.detailed.prog : im.plain.prog);
        // The list and its run in the instance buffer have the same order, so an index into one
        // serves for the other.
        im.draw_instances(MeshKind(im.transparent[i].kind), f.first_transparent + i, j - i, stats_);
        i = j;
    }
    glDepthMask(GL_TRUE);
    counted.read(stats_);
}

// Effects: camera-facing quads, blended over the scene without writing depth.
void Renderer::effects_pass(const Frame& f) {
    Impl& im = *impl_;
    im.fx_alpha.clear();
    im.fx_add.clear();
    Vec3 right = f.cam_rot * vec3::right, up = f.cam_rot * vec3::up;
    for (ParticleBurst* pb : im.frame_bursts) {
        if (!pb->enabled()) continue;
        // Additive particles go to their own list because the blend mode differs; draw_fx draws
        // them after the blended ones.
        auto& out = pb->additive ? im.fx_add : im.fx_alpha;
        for (const Particle& p : pb->particles()) {
            im.add_billboard(out, p.position, right, up, pb->size_of(p) * 0.5f, pb->color_of(p));
            // Counted as the vertices are built, so the number stands even when the pass is
            // switched off.
            ++stats_.particles;
        }
    }
    for (Trail* t : im.frame_trails)
        if (t->enabled()) im.add_trail(im.fx_alpha, *t, f.cam_pos);
    // The program is asked for last, so a frame without effects does not compile it.
    if ((im.fx_alpha.empty() && im.fx_add.empty()) || !(passes_ & kEffectsPass) ||
        !im.ensure_fx_program())
        return;
    Impl::SampleCount counted(im, count_samples_, kEffectsPass);
    glEnable(GL_BLEND);
    // The quads are built without regard to winding, so culling has to be off.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(im.fx_prog);
    glUniformMatrix4fv(im.f_vp, 1, GL_FALSE, &f.vp[0][0]);
    im.draw_fx(stats_);
    glDepthMask(GL_TRUE);
    counted.read(stats_);
}

// The smaller 3D view stretched to the picture, which the canvases are then drawn into.
void Renderer::scale_up_pass(const Frame& f) {
    // Without a smaller view the passes drew straight into the caller's framebuffer, which is
    // still bound at full size.
    if (!f.scaled_view) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.view_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, f.target_fbo);
    // Copies colour only, since the canvases do not test depth; linear filtering smooths the
    // enlargement.
    if (passes_ & kScaleUpPass)
        glBlitFramebuffer(0, 0, f.view_w, f.view_h, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    // Done even when the copy is switched off, because draw_canvases draws into whatever is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, f.target_fbo);
    glViewport(0, 0, f.width, f.height);
}

}  // namespace eng
