#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Scene;

// Draws the running engine's scenes, effects and canvases with OpenGL 3.3 into the framebuffer
// that is bound when render() is called. Needs a current GL context for its whole life.
class Renderer {
public:
    struct Stats {
        int draw_calls = 0;
        int meshes = 0;
        int particles = 0;
        int ui_quads = 0;
        int shadow_casters = 0;               // instances drawn into the sun's shadow map
        int lights = 0;                       // point lights used
        int view_width = 0, view_height = 0;  // pixels the 3D view was drawn at
        float view_scale = 1;                 // ... as a share of the picture's size
        // Samples each pass wrote (set_count_samples), by the Pass bit's index.
        long long samples[7] = {};
    };

    // The passes of a frame, in drawing order. All run in play; measurements turn some off.
    enum Pass : unsigned {
        kShadowPass = 1u << 0,       // the sun's depth map
        kOpaquePass = 1u << 1,       // lit, shaded meshes
        kSkyPass = 1u << 2,          // the sky where no mesh covers it
        kTransparentPass = 1u << 3,  // see-through meshes
        kEffectsPass = 1u << 4,      // particles and trails
        kScaleUpPass = 1u << 5,      // the smaller 3D view stretched to the picture
        kCanvasPass = 1u << 6,       // the HUD and pages
        kAllPasses = (1u << 7) - 1,
    };

    // What a quality level turns on: slow machines drop shadows, surface detail and small lights.
    struct Settings {
        bool shadows = true;
        int shadow_size = 2048;  // texels on a side of the sun's shadow map
        int shadow_taps = 4;     // filtered lookups per pixel (1 or 4)
        float shadow_radius = 45;
        bool detail = true;  // procedural surface patterns
        int max_lights = 4;
        float fine_mesh_pixels = 48;  // round parts this wide on screen or more use the fine mesh
        // Share of the picture's width and height the 3D view is drawn at before it is scaled up
        // to fill it; the canvases are always drawn at the full size, so the HUD stays sharp.
        float render_scale = 1.0f;
        // When frames run slower than 60 fps the view's scale steps down as far as this, and
        // back up to render_scale with headroom (equal to render_scale: a fixed scale).
        float min_render_scale = 1.0f;
    };
    // The settings of a quality level (eng::Quality, 0 "Very Low" … 5 "Ultra").
    static Settings settings_for(int quality_level);

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles shaders and builds the shape meshes; false with a reason when the context cannot.
    bool init(std::string* error);
    // One frame at this framebuffer size in pixels. Runs the draw hooks first (eng::DrawHook:
    // posing bodies, placing overlays) and follows the engine's current quality level.
    void render(int width, int height);
    const Stats& stats() const { return stats_; }
    // Measurement only: which passes run (Pass bits), and counting each pass's samples with an
    // occlusion query (waits for the frame's end).
    void set_passes(unsigned mask) { passes_ = mask; }
    void set_count_samples(bool on) { count_samples_ = on; }
    // The scale the 3D view follows on its own under slow frames; off: the quality's fixed scale.
    void set_adaptive_scale(bool on);
    bool adaptive_scale() const { return adaptive_; }
    // Time since the last frame that was not spent on frames (the caller's idle wait), so the
    // adaptive scale reads the cost of a frame, not a frame-rate cap.
    void note_idle(double seconds);
    // Swaps wait for the display, so frames at its pace are not slow.
    void set_paced_by_display(bool on);
    // Seconds on a steady clock, read once a frame for the adaptive scale (tests set their own).
    void set_clock(std::function<double()> now) { clock_ = std::move(now); }
    // Waits for assets still loading in the background (the font), for pictures that must be
    // complete from their first frame.
    void wait_for_assets();

private:
    struct Impl;
    struct Frame;
    // The frame's steps, in order: the view's target, the camera and the scene's light, the
    // sun's map region, the meshes sorted into runs and uploaded, then one function a pass.
    void prepare_view(Frame& f);
    void place_camera(Frame& f);
    void place_shadow_map(Frame& f);
    void sort_meshes(Frame& f);
    void upload_instances(Frame& f);
    void shadow_pass(Frame& f);
    void pick_lights(Frame& f);
    void opaque_pass(const Frame& f);
    void sky_pass(const Frame& f);
    void transparent_pass(const Frame& f);
    void effects_pass(const Frame& f);
    void scale_up_pass(const Frame& f);
    // The canvases over whatever the framebuffer holds, at full size.
    void draw_canvases(int width, int height);
    std::unique_ptr<Impl> impl_;
    Stats stats_;
    unsigned passes_ = kAllPasses;
    bool count_samples_ = false;
    bool adaptive_ = false;  // the windowed game turns it on
    std::function<double()> clock_;
};

// Reads the bound framebuffer as RGBA rows from the top.
std::vector<uint8_t> read_pixels(int width, int height);
// Writes RGBA rows from the top as a PNG file. `quick_to_read` stores the rows unfiltered: a
// larger file that a reader decodes several times faster (pictures every launch reads).
bool write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
               std::string* error, bool quick_to_read = false);

}  // namespace eng
