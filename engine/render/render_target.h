#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// An offscreen colour and depth framebuffer of a fixed size (screenshots, benchmarks).
class RenderTarget {
public:
    ~RenderTarget();
    bool create(int width, int height, std::string* error);
    void bind() const;
    int width() const { return w_; }
    int height() const { return h_; }
    unsigned framebuffer() const { return fbo_; }
    std::vector<uint8_t> read() const;  // RGBA rows from the top

private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0;
};

}  // namespace eng
