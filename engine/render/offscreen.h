#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Renderer;
class RenderTarget;
class Window;

// A hidden window, a renderer and a framebuffer of a fixed size: renders the running engine's
// scenes to pixels without a display (screenshots, tests, benchmarks).
class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    // False with a reason when no GL context can be made here.
    bool open(int width, int height, std::string* error);
    // Renders one frame; sets the engine's screen size to the target's first.
    std::vector<uint8_t> render();
    // Renders one frame without reading it back.
    void render_only();
    int width() const { return w_; }
    int height() const { return h_; }
    Renderer& renderer() { return *renderer_; }

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
    int w_ = 0, h_ = 0;
};

// Renders the running engine offscreen once and writes a PNG.
bool save_screenshot(const std::string& path, int width, int height, std::string* error);

}  // namespace eng
