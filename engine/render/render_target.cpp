/*
 * Owns a framebuffer with colour and depth renderbuffers, reads pixels back from the GPU and
 * encodes them as PNG. A target must be created once before it is bound or read; read binds it and
 * hands over to read_pixels, which works on whichever framebuffer is bound. The rows come out top
 * first and opaque, the layout write_png takes.
 */
#include "engine/render/render_target.h"

#include "engine/core/file_io.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace eng {
using namespace eng::gl;

RenderTarget::~RenderTarget() {
    // With the GL entry points not loaded or no framebuffer made, there is nothing to delete and
    // no call that could be made.
    if (!gl::loaded() || !fbo_) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

bool RenderTarget::create(int width, int height, std::string* error) {
    w_ = width;
    h_ = height;
    glGenFramebuffers(1, &fbo_);
    // The new framebuffer stays bound on return, so a caller that was drawing elsewhere must bind
    // its own again.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok && error) *error = "offscreen framebuffer is incomplete";
    return ok;
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

std::vector<uint8_t> RenderTarget::read() const {
    bind();
    return read_pixels(w_, h_);
}

std::vector<uint8_t> read_pixels(int width, int height) {
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows start at the bottom; images start at the top.
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in; with height 5 rows 0 and 4, then 1 and 3, change places and
    // row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = px.data() + size_t(y) * row;
        uint8_t* b = px.data() + size_t(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the picture is opaque
    return px;
}

bool write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
               std::string* error, bool quick_to_read) {
    // The encoder reads width * height * 4 bytes without knowing the buffer's length, so a short
    // one is refused here.
    if (rgba.size() < size_t(width) * size_t(height) * 4) {
        if (error) *error = "picture is smaller than its size";
        return false;
    }
    // Encoded in memory, then written to a file known to be one (a FIFO would stall the run).
    std::string png;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
    };
    std::string why;
    // The writer's filter choice is one setting of the library; every write sets it.
    stbi_write_force_png_filter = quick_to_read ? 0 : -1;
    // The last argument is the distance between rows in bytes: four per pixel, with no padding.
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot encode the picture for " + path;
        return false;
    }
    if (!write_regular_file(path, png, why)) {
        if (error) *error = path + " " + why;
        return false;
    }
    return true;
}

}  // namespace eng
