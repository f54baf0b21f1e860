/*
 * Stacks a hidden window, a renderer and a framebuffer so that a frame can be drawn and read back
 * as pixels. open() must return true before anything is rendered, since the render calls use these
 * members unchecked.
 */
#include "engine/render/offscreen.h"

#include "engine/core/camera.h"
#include "engine/render/gl.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace eng {

OffscreenRenderer::OffscreenRenderer() = default;

OffscreenRenderer::~OffscreenRenderer() {
    // GL objects go before the context.
    target_.reset();
    renderer_.reset();
    window_.reset();
}

bool OffscreenRenderer::open(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error) *error = "bad picture size";
        return false;
    }
    Window::Options o;
    o.width = width;
    o.height = height;
    o.offscreen = true;
    o.resizable = false;
    o.vsync = false;
    // The window comes first because it brings the GL context the other two need. If a later step
    // fails, the destructor releases what was made, and w_ and h_ stay 0.
    window_ = Window::open(o, error);
    if (!window_) return false;
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->init(error)) return false;
    target_ = std::make_unique<RenderTarget>();
    if (!target_->create(width, height, error)) return false;
    w_ = width;
    h_ = height;
    return true;
}

std::vector<uint8_t> OffscreenRenderer::render() {
    render_only();
    return target_->read();
}

void OffscreenRenderer::render_only() {
    Screen::set_size(w_, h_);
    target_->bind();
    renderer_->wait_for_assets();
    renderer_->render(w_, h_);
}

bool save_screenshot(const std::string& path, int width, int height, std::string* error) {
    OffscreenRenderer off;
    if (!off.open(width, height, error)) return false;
    auto px = off.render();
    return write_png(path, width, height, px, error);
}

}  // namespace eng
