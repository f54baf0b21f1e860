#pragma once
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl.h"

namespace eng::render {

// A TrueType font baked into one texture atlas (Latin-1) at a fixed pixel size; drawing at other
// sizes scales the glyphs.
class Font {
public:
    struct Glyph {
        float x0, y0, x1, y1;  // offsets from the pen at the baked size, y down
        float u0, v0, u1, v1;
        float advance;
    };
    Font();
    ~Font();
    // Reads the file and starts baking the atlas on a worker thread, so start-up does not wait
    // for it; false when the file is missing or not a font.
    bool load(const std::string& path, std::string* error);
    // True once the atlas is baked and uploaded (uploads it on the first call after baking).
    bool ready();
    // Blocks until the atlas is there (offscreen pictures that must show their text).
    void wait();
    bool loaded() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }
    float baked_size() const { return baked_; }
    float ascent() const { return ascent_; }    // at the baked size
    float descent() const { return descent_; }  // negative
    float line_gap() const { return line_gap_; }
    // Glyph of a code point; unknown ones map to '?'.
    const Glyph& glyph(uint32_t cp) const;
    float kerning(uint32_t a, uint32_t b) const;
    // Width of a run at a pixel size.
    float measure(std::u32string_view s, float pixel_size) const;

private:
    GLuint texture_ = 0;
    float baked_ = 40;
    float ascent_ = 0, descent_ = 0, line_gap_ = 0, scale_ = 1;
    std::vector<Glyph> glyphs_;  // code points 32..255
    std::vector<unsigned char> ttf_;
    struct Baked {
        std::vector<unsigned char> pixels;
        // The smaller levels, halved in turn down to 1×1, made on the worker: the driver's own
        // mipmap pass costs the first frame tens of milliseconds on a software renderer.
        std::vector<std::vector<unsigned char>> mips;
        std::vector<Glyph> glyphs;
    };
    std::future<Baked> baking_;
    void upload(Baked b);
    struct Info;  // the TrueType reader's record of the font
    std::unique_ptr<Info> info_;
};

std::u32string decode_utf8(std::string_view s);

}  // namespace eng::render
