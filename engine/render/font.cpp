/*
 * Rasterises a font file into one 1024 by 1024 coverage atlas and answers questions about glyph
 * boxes, kerning and text width. load() reads the metrics at once and leaves the slow baking to a
 * future; ready() or wait() later collects the result and creates the texture. The baking task
 * makes no GL calls, but ready(), wait() and the destructor do, so they belong on the thread that
 * holds the context. Before the first upload glyph() returns an empty glyph and measure() 0, while
 * kerning() already works after a successful load().
 */
#include "engine/render/font.h"

#include <chrono>

#include "engine/core/file_io.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace eng::render {
using namespace eng::gl;

// stbtt_fontinfo keeps a pointer to the font bytes instead of a copy, so ttf_ has to live as long
// as this record is used.
struct Font::Info {
    stbtt_fontinfo font;
};

namespace {

constexpr size_t kFontMaxBytes = size_t(32) << 20;  // the largest fonts are a few MiB
constexpr uint32_t kFirst = 32, kLast = 255;
constexpr int kAtlas = 1024;

// Each level the box average of the one above it, rounded to nearest, as a linear blit makes it.
std::vector<std::vector<unsigned char>> font_mip_chain(const std::vector<unsigned char>& top,
                                                       int size) {
    std::vector<std::vector<unsigned char>> out;
    const std::vector<unsigned char>* above = &top;
    for (int n = size / 2; n >= 1; n /= 2) {
        const int w = n * 2;
        std::vector<unsigned char> level(size_t(n) * size_t(n));
        for (int y = 0; y < n; ++y) {
            const unsigned char* r0 = above->data() + size_t(2 * y) * size_t(w);
            const unsigned char* r1 = r0 + w;
            for (int x = 0; x < n; ++x) {
                const unsigned sum =
                    unsigned(r0[2 * x]) + r0[2 * x + 1] + r1[2 * x] + r1[2 * x + 1];
                // The sum is at most 1020, so v stays within a byte. A sum of 6 (1.5) gives 2, and
                // so does 10 (2.5); 7 (1.75) also goes up to 2.
                unsigned v = sum / 4;
                if (sum % 4 == 3 || (sum % 4 == 2 && v % 2 == 1)) ++v;  // half to even
                level[size_t(y) * size_t(n) + size_t(x)] = static_cast<unsigned char>(v);
            }
        }
        out.push_back(std::move(level));
        // Taken again after each push_back, because growing out may move the vectors it holds.
        above = &out.back();
    }
    return out;
}
}  // namespace

Font::Font() = default;

Font::~Font() {
    if (baking_.valid()) baking_.wait();
    if (texture_ && gl::loaded()) glDeleteTextures(1, &texture_);
}

bool Font::load(const std::string& path, std::string* error) {
    // A running bake reads ttf_ through a raw pointer, so it must end before the bytes are
    // replaced.
    if (baking_.valid()) baking_.wait();
    std::string bytes, why;
    if (!read_regular_file(path, kFontMaxBytes, bytes, why)) {
        if (error) *error = "font file " + path + " " + why;
        return false;
    }
    ttf_.assign(bytes.begin(), bytes.end());
    auto loaded_info = std::make_unique<Info>();
    stbtt_fontinfo* info = &loaded_info->font;
    if (ttf_.size() < 12 ||
        !stbtt_InitFont(info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0))) {
        if (error) *error = "not a TrueType font: " + path;
        return false;
    }
    info_ = std::move(loaded_info);
    // Pixels per font unit, chosen so that ascent minus descent spans baked_. With 1600 and -400
    // units at 40 pixels the scale is 0.02, giving 32 and -8.
    scale_ = stbtt_ScaleForPixelHeight(info, baked_);
    int a, d, g;
    stbtt_GetFontVMetrics(info, &a, &d, &g);
    ascent_ = float(a) * scale_;
    descent_ = float(d) * scale_;
    line_gap_ = float(g) * scale_;

    // The worker only reads the font bytes, which stay untouched until it is done.
    const unsigned char* data = ttf_.data();
    float px = baked_;
#ifdef __EMSCRIPTEN__
    // The page has one thread: the atlas is baked the first time it is asked for.
    constexpr auto how = std::launch::deferred;
#else
    constexpr auto how = std::launch::async;
#endif
    // The task captures the pointer and size by value and returns all it makes, so it shares no
    // member but the font bytes.
    baking_ = std::async(how, [data, px] {
        Baked out;
        out.pixels.assign(size_t(kAtlas) * kAtlas, 0);
        std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
        stbtt_pack_context pc;
        // Two pixels of padding keep filtering from picking up a neighbouring glyph. An early
        // return leaves glyphs empty, which upload() takes as a failed bake.
        if (!stbtt_PackBegin(&pc, out.pixels.data(), kAtlas, kAtlas, 0, 2, nullptr)) return out;
        // Glyphs are drawn at twice the size each way for sharper scaling, while their offsets and
        // advances stay in baked pixels.
        stbtt_PackSetOversampling(&pc, 2, 2);
        stbtt_PackFontRange(&pc, data, 0, px, int(kFirst), int(packed.size()), packed.data());
        stbtt_PackEnd(&pc);
        out.mips = font_mip_chain(out.pixels, kAtlas);
        out.glyphs.resize(packed.size());
        for (size_t i = 0; i < packed.size(); ++i) {
            const auto& p = packed[i];
            out.glyphs[i] = {p.xoff,
                             p.yoff,
                             p.xoff2,
                             p.yoff2,
                             float(p.x0) / kAtlas,
                             float(p.y0) / kAtlas,
                             float(p.x1) / kAtlas,
                             float(p.y1) / kAtlas,
                             p.xadvance};
        }
        return out;
    });
    return true;
}

bool Font::ready() {
    if (texture_) return true;
    if (!baking_.valid()) return false;
    // A deferred bake (one thread) runs here, in get().
    if (baking_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
    // get() empties the future, so the upload is tried once; after a failed bake ready() keeps
    // returning false.
    upload(baking_.get());
    return texture_ != 0;
}

void Font::wait() {
    if (baking_.valid()) baking_.wait();
    ready();
}

void Font::upload(Baked b) {
    if (b.glyphs.empty()) return;
    glyphs_ = std::move(b.glyphs);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
#ifdef __EMSCRIPTEN__
    // WebGL has no texture swizzle: the coverage is stored as white with alpha.
    auto white = [](const std::vector<uint8_t>& coverage) {
        std::vector<uint8_t> px(coverage.size() * 4, 255);
        for (size_t i = 0; i < coverage.size(); ++i) px[i * 4 + 3] = coverage[i];
        return px;
    };
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlas, kAtlas, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 white(b.pixels).data());
    for (size_t i = 0; i < b.mips.size(); ++i) {
        const int n = kAtlas >> (i + 1);
        glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     white(b.mips[i]).data());
    }
#else
    // Rows are one byte per pixel and tightly packed; the default alignment of 4 would misread the
    // levels 2 and 1 pixels wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE,
                 b.pixels.data());
    // mips[0] is level 1, 1024 >> 1 = 512 wide, and the last is level 10, 1 wide. The mipmap
    // filter below needs the whole chain, or the texture is incomplete.
    for (size_t i = 0; i < b.mips.size(); ++i) {
        const int n = kAtlas >> (i + 1);
        glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), GL_R8, n, n, 0, GL_RED, GL_UNSIGNED_BYTE,
                     b.mips[i].data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Coverage in red becomes white with alpha, so text and images share one shader.
    GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const Font::Glyph& Font::glyph(uint32_t cp) const {
    static const Glyph none{};
    if (glyphs_.empty()) return none;
    // Control codes are replaced along with everything outside the atlas. '?' is 63, so it reads
    // entry 31.
    if (cp < kFirst || cp > kLast || (cp >= 127 && cp < 160)) cp = '?';
    return glyphs_[cp - kFirst];
}

float Font::kerning(uint32_t a, uint32_t b) const {
    if (!info_) return 0;
    return float(stbtt_GetCodepointKernAdvance(&info_->font, int(a), int(b))) * scale_;
}

float Font::measure(std::u32string_view s, float pixel_size) const {
    if (glyphs_.empty()) return 0;
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        w += glyph(s[i]).advance;
        if (i + 1 < s.size()) w += kerning(s[i], s[i + 1]);
    }
    // The sum is in baked pixels until here: advances of 20 and 18 with a kerning of -2 make 36,
    // which at size 20 is 36 * 20 / 40 = 18.
    return w * pixel_size / baked_;
}

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = '?';
        int n = 0;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 6) {
            // The lead byte keeps its payload bits and each following byte adds six: C3 A9 gives
            // 3, then 3 * 64 + 41 = 233.
            cp = c & 0x1f;
            n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0f;
            n = 3;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            n = 4;
        } else {
            out.push_back('?');
            ++i;
            continue;
        }
        if (i + size_t(n) > s.size()) {
            out.push_back('?');
            break;
        }
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back('?');
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives "?A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

}  // namespace eng::render
