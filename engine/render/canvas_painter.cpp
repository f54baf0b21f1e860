/*
 * Collects a frame's 2D quads, triangles and text in one vertex list, split into runs that share a
 * texture, and sends it to OpenGL in one upload with one draw per run. draw() leads a frame:
 * begin() empties the lists, the canvases and the focus ring add geometry, and end() flushes it.
 * The textures come from image files, shapes computed here or run-time bitmaps, and are cached so
 * each is uploaded once. Everything but the font depends on init() having succeeded with a current
 * GL context, since begin() and quad() fall back on the white texture it makes.
 */
#include "engine/render/canvas_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/app/application.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/net/bitmap.h"
#include "engine/render/gl_util.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus.h"

namespace eng::render {
using namespace eng::gl;

namespace {

// A picture of the content folder as a file; its pixels are bounded again when decoded.
constexpr size_t kImageFileMaxBytes = size_t(32) << 20;
// Maps window pixels with the origin at the bottom left to clip space: in a window 1280 wide, x =
// 0 gives -1, 640 gives 0 and 1280 gives 1.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_size;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos / u_size * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The texture is multiplied by the vertex colour, so a white shape takes the tint of its quad and
// a white texel gives a plain solid.
const char* kFs = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = v_color * texture(u_tex, v_uv); }
)";
}  // namespace

std::string content_path(std::string_view relative) {
    return Application::content_dir() + "/" + std::string(relative);
}

CanvasPainter::CanvasPainter() = default;

// The deletes need the GL context to be still current, so the painter has to go before the window
// does.
CanvasPainter::~CanvasPainter() {
    if (!gl::loaded()) return;
    for (auto& [name, s] : sprites_)
        if (s.tex) glDeleteTextures(1, &s.tex);
    for (auto& [key, p] : pictures_)
        if (p.tex) glDeleteTextures(1, &p.tex);
    glDeleteTextures(1, &white_);
    for (auto& [name, tex] : builtins_) glDeleteTextures(1, &tex);
    if (star_) glDeleteTextures(1, &star_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(prog_);
}

// Fails only when the shader program cannot be built. A missing font is logged and tolerated,
// because text() returns early while the font is not ready.
bool CanvasPainter::init(std::string* error) {
    prog_ = make_program(kVs, kFs, error);
    if (!prog_) return false;
    u_size_ = glGetUniformLocation(prog_, "u_size");
    glUseProgram(prog_);
    // Texture unit 0 is the one flush() activates before it binds each run's texture.
    glUniform1i(glGetUniformLocation(prog_, "u_tex"), 0);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The call records the buffer bound at this moment into the vertex array, so vbo_ has to be
    // bound first. The offsets follow the layout of Vertex and must change with it.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const unsigned char px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps; without them this one-level texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    std::string font_error;
    if (!font_.load(content_path("fonts/DejaVuSans.ttf"), &font_error))
        Log::warning("text will not be drawn: " + font_error);
    return true;
}

// Returns 0 for an empty bitmap or one whose pixel array is shorter than four bytes per pixel, as
// the copy below would otherwise read past its end.
GLuint CanvasPainter::upload_bitmap(const Bitmap& bmp) {
    int iw = bmp.width, ih = bmp.height;
    if (iw <= 0 || ih <= 0 || bmp.pixels.size() < size_t(iw) * size_t(ih) * 4) return 0;
    // Rows are flipped so that v = 0 is the bottom, like the canvas.
    std::vector<unsigned char> flipped(size_t(iw) * size_t(ih) * 4);
    // With three rows, output row 0 takes source row 2, row 1 stays in place and row 2 takes
    // source row 0.
    for (int y = 0; y < ih; ++y)
        std::copy_n(bmp.pixels.data() + size_t(ih - 1 - y) * size_t(iw) * 4, size_t(iw) * 4,
                    flipped.data() + size_t(y) * size_t(iw) * 4);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    // This changes the bound texture in the middle of a frame without harm to recorded runs, since
    // flush() binds every run's texture again before drawing it.
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, iw, ih, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // With the default repeat mode, linear filtering would blend each edge with the opposite one
    // and leave a fringe.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
    return tex;
}

// Looks for the file only the first time a name is asked for. Failures are cached too, as texture
// 0 with size 0, so a missing image costs no further disk access and a broken one is logged once.
// An empty name returns before w and h are written.
GLuint CanvasPainter::sprite_texture(const std::string& name, int* w, int* h) {
    if (name.empty()) return 0;
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        Sprite s;
        // Only plain names inside content/images: a sprite name never walks out of it.
        bool safe = name.find("..") == std::string::npos && name.front() != '/';
        // The name is tried as written first, then with each extension, so both "a.png" and "a"
        // can find images/a.png; a .png wins over a .jpg of the same name.
        std::string found;
        if (safe)
            for (const char* ext : {"", ".png", ".jpg"}) {
                std::string p = content_path("images/" + name + ext);
                // With an error code, a path that cannot be examined counts as not found instead
                // of throwing.
                std::error_code ec;
                if (std::filesystem::is_regular_file(p, ec)) {
                    found = p;
                    break;
                }
            }
        if (!found.empty()) {
            std::string bytes;
            Bitmap bmp;
            std::string error;
            if (read_regular_file(found, kImageFileMaxBytes, bytes, error) &&
                decode_bitmap(bytes.data(), bytes.size(), 4096u * 4096u, bmp, error)) {
                s.tex = upload_bitmap(bmp);
                s.w = bmp.width;
                s.h = bmp.height;
            } else {
                Log::warning("image " + found + " could not be read: " + error);
            }
        }
        it = sprites_.emplace(name, s).first;
    }
    if (w) *w = it->second.w;
    if (h) *h = it->second.h;
    return it->second.tex;
}

namespace {

// Whether a point (centre 0, radius 1) lies inside a five-pointed star with a point up.
bool inside_star_shape(float x, float y) {
    // The corners alternate between radius 1 and 0.42, 36 degrees apart, starting at the top:
    // corner 0 is (0, 1) and corner 1 is about (-0.25, 0.34).
    Vec2 v[10];
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + float(i) * kPi / 5.0f;
        float r = i % 2 == 0 ? 1.0f : 0.42f;
        v[i] = {r * std::cos(a), r * std::sin(a)};
    }
    bool in = false;
    // Counts the edges that a ray from the point towards +x crosses; an odd count means inside. j
    // trails i and starts at 9, so the closing edge is included. The first test also rules out
    // level edges, which keeps the division from being by zero.
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((v[i].y > y) != (v[j].y > y) &&
            x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            in = !in;
    return in;
}

}  // namespace

GLuint CanvasPainter::star() {
    if (star_) return star_;
    constexpr int n = 96, k = 4;  // k×k samples a pixel for smooth edges
    Bitmap bmp;
    bmp.width = bmp.height = n;
    bmp.pixels.resize(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int hits = 0;
            for (int sy = 0; sy < k; ++sy)
                for (int sx = 0; sx < k; ++sx) {
                    // Samples sit at the centres of a 4×4 grid in the pixel and are mapped to
                    // -1..1: the first one of pixel 0 lies at 0.125 / 96 * 2 - 1, about -0.997.
                    float px = (float(x) + (float(sx) + 0.5f) / k) / n * 2 - 1;
                    float py = (float(y) + (float(sy) + 0.5f) / k) / n * 2 - 1;
                    // Bitmap rows run downwards, hence -py. The factor 1.05 leaves a margin and
                    // the 0.05 shifts the star down towards the middle: its tip lands at py of
                    // about -0.90 and its lower points at about 0.82.
                    hits += inside_star_shape(px * 1.05f, -py * 1.05f + 0.05f) ? 1 : 0;
                }
            uint8_t* p = &bmp.pixels[(size_t(y) * n + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            // The alpha is the covered share of the pixel: 8 hits of 16 give 127. The colour stays
            // white even where alpha is 0, so filtering does not darken the edges.
            p[3] = uint8_t(255 * hits / (k * k));
        }
    star_ = upload_bitmap(bmp);
    return star_;
}

// The cache is keyed by address and holds only a weak pointer, so it does not keep a bitmap alive.
// A null or empty bitmap gives 0, which quad() draws as a plain solid.
GLuint CanvasPainter::picture_texture(const std::shared_ptr<const Bitmap>& bmp) {
    if (!bmp || bmp->width <= 0 || bmp->height <= 0) return 0;
    auto it = pictures_.find(bmp.get());
    // A new bitmap at the address of a freed one is a different picture.
    if (it != pictures_.end() && it->second.bitmap.lock() != bmp) {
        if (it->second.tex) glDeleteTextures(1, &it->second.tex);
        pictures_.erase(it);
        it = pictures_.end();
    }
    if (it == pictures_.end())
        it = pictures_.emplace(bmp.get(), Picture{bmp, upload_bitmap(*bmp)}).first;
    return it->second.tex;
}

// draw() calls this right after begin() has emptied the lists, so no recorded run can still name a
// texture deleted here.
void CanvasPainter::drop_stale_pictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.bitmap.expired()) {
            if (it->second.tex) glDeleteTextures(1, &it->second.tex);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint CanvasPainter::circle() {
    return builtin("circle");
}

// Shapes drawn by code, white with the shape in the alpha: "circle" (a soft-edged disc),
// "vignette" (clear in the middle, dark towards the edges), "glow" (a soft blob) and "chevron"
// (an arrow head pointing up).
GLuint CanvasPainter::builtin(const std::string& name) {
    if (auto it = builtins_.find(name); it != builtins_.end()) return it->second;
    constexpr int n = 128;
    Bitmap bmp;
    bmp.width = bmp.height = n;
    bmp.pixels.resize(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The pixel centre in -1..1 on both axes. The distance d is 1 on the circle that
            // touches the edges and about 1.41 in the corners.
            float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = 0;
            if (name == "vignette") {
                // Clear up to d = 0.55 and full at 1.4, just short of the corners, with a smooth
                // curve between: the middle of an edge, at d = 1, gets about 0.54.
                a = std::clamp((d - 0.55f) / 0.85f, 0.0f, 1.0f);
                a = a * a * (3 - 2 * a);
            } else if (name == "glow") {
                // Squaring makes the fall-off steeper near the centre: halfway out the alpha is
                // 0.25.
                a = std::clamp(1.0f - d, 0.0f, 1.0f);
                a *= a;
            } else if (name == "chevron") {
                // Rows from the top (y grows downwards in the bitmap): a wedge with a notch.
                float v = (float(y) + 0.5f) / n, u = std::fabs(dx);
                // At v = 0.8 outer is 0.72 and inner 0.315, so the two arms cover the columns
                // whose distance from the middle lies between them. Above v = 0.45 there is no
                // notch and the wedge is solid.
                float outer = v * 0.9f, inner = (v - 0.45f) * 0.9f;
                a = (u < outer && !(v > 0.45f && u < inner) && v < 0.95f) ? 1.0f : 0.0f;
            } else {
                // Also the shape for a name not listed above. The alpha climbs from 0 at d = 1 to
                // full 1/64 further in, which is one pixel of this bitmap.
                a = std::clamp((1.0f - d) * n * 0.5f, 0.0f, 1.0f);
            }
            uint8_t* p = &bmp.pixels[(size_t(y) * n + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255.0f);
        }
    GLuint tex = upload_bitmap(bmp);
    builtins_[name] = tex;
    return tex;
}

// Starts a frame by dropping geometry, clip and counters. The buffer capacity is kept, so it need
// not grow again every frame.
void CanvasPainter::begin(int width, int height) {
    clip_on_ = false;
    width_ = width;
    height_ = height;
    verts_.clear();
    batches_.clear();
    current_tex_ = white_;
    draw_calls_ = 0;
    quads_ = 0;
}

// The rectangle is copied, so the caller's may go away. It acts while geometry is added; what is
// already in the list stays as it was.
void CanvasPainter::set_clip(const Rect* r) {
    clip_on_ = r != nullptr;
    if (r) clip_ = *r;
}

// p0 takes uv0 and p1 takes uv1. The corners may come in either order, so a mirrored quad is
// clipped correctly as well. A fully transparent quad is dropped and not counted.
void CanvasPainter::quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Color& c, GLuint tex) {
    if (c.a <= 0.0f) return;
    if (clip_on_) {
        // Cut the quad to the clip rectangle, moving its texture coordinates along.
        for (int i = 0; i < 2; ++i) {
            float lo = std::min(p0[i], p1[i]), hi = std::max(p0[i], p1[i]);
            float cl = clip_.min()[i], ch = clip_.max()[i];
            if (hi <= cl || lo >= ch) return;
            float span = p1[i] - p0[i];
            // A quad with no extent on this axis has nothing to cut, and cut_at would divide by
            // zero.
            if (span == 0) continue;
            auto cut_at = [&](float x) { return uv0[i] + (uv1[i] - uv0[i]) * (x - p0[i]) / span; };
            float n0 = clampf(p0[i], cl, ch), n1 = clampf(p1[i], cl, ch);
            // Both coordinates are worked out before p0 and uv0 change, because cut_at reads them
            // by reference. A quad from 0 to 100 with u from 0 to 1, clipped at 25, starts at 25
            // with u = 0.25.
            float u0 = cut_at(n0), u1 = cut_at(n1);
            p0[i] = n0;
            p1[i] = n1;
            uv0[i] = u0;
            uv1[i] = u1;
        }
    }
    if (!tex) tex = white_;
    if (tex != current_tex_) {
        // Must come before current_tex_ changes, since cut() files the pending vertices under the
        // old texture. Runs keep the order of the calls, so later quads stay on top, and
        // alternating textures cost a draw each.
        cut();
        current_tex_ = tex;
    }
    // Two triangles, a-b-d and a-d-e, share the diagonal from p0 to p1; there is no index buffer,
    // so a and d are stored twice.
    Vertex a{p0, uv0, c}, b{{p1.x, p0.y}, {uv1.x, uv0.y}, c}, d{p1, uv1, c},
        e{{p0.x, p1.y}, {uv0.x, uv1.y}, c};
    verts_.insert(verts_.end(), {a, b, d, a, d, e});
    ++quads_;
}

void CanvasPainter::triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, const Color& col,
                             GLuint tex) {
    if (col.a <= 0.0f) return;
    if (clip_on_ && !clip_.contains((a + b + c) / 3.0f)) return;  // fills are not cut finely
    if (!tex) tex = white_;
    if (tex != current_tex_) {
        cut();
        current_tex_ = tex;
    }
    verts_.insert(verts_.end(), {Vertex{a, ua, col}, Vertex{b, ub, col}, Vertex{c, uc, col}});
}

// Splits the text into lines, places the block in the box from p0 (bottom left) to p1 (top right),
// then adds one quad for each glyph that is not a space. The box sets only alignment and wrap
// width: longer text runs past it unless a clip is set.
void CanvasPainter::text(std::string_view utf8, Vec2 p0, Vec2 p1, float px, const Color& c,
                         HAlign h, VAlign v, bool wrap) {
    if (!font_.ready() || px <= 0 || c.a <= 0) return;
    std::u32string s = decode_utf8(utf8);
    float k = px / font_.baked_size();
    float box_w = p1.x - p0.x;
    // Break into lines at newlines and, when wrapping, at spaces that overflow the box.
    std::vector<std::u32string> lines;
    std::u32string cur;
    // Starts a new line when the word would overflow, dropping the spaces at the break. A word
    // that meets an empty line is taken however wide it is, as words are never split.
    auto push_word = [&](const std::u32string& word) {
        if (wrap && !cur.empty() && font_.measure(cur + word, px) > box_w) {
            while (!cur.empty() && cur.back() == U' ') cur.pop_back();
            lines.push_back(cur);
            cur.clear();
            size_t i = 0;
            while (i < word.size() && word[i] == U' ') ++i;
            cur = word.substr(i);
        } else {
            cur += word;
        }
    };
    std::u32string word;
    // A space opens the next word instead of ending the last: "ab cd" is pushed as "ab" and " cd".
    // The gap is thus measured with the word it precedes.
    for (char32_t ch : s) {
        if (ch == U'\n') {
            push_word(word);
            word.clear();
            // Pushed even when empty, so "a\n\nb" makes three lines and a blank line keeps its
            // height.
            lines.push_back(cur);
            cur.clear();
        } else if (ch == U' ') {
            push_word(word);
            word.assign(1, U' ');
        } else {
            word += ch;
        }
    }
    push_word(word);
    lines.push_back(cur);

    float line_h = (font_.ascent() - font_.descent() + font_.line_gap()) * k;
    float total = line_h * float(lines.size());
    float top;  // y of the first line's top, pixels from the bottom
    // For two lines of 20 centred in a box from 0 to 100, total is 40 and top is 70, so the block
    // fills 30 to 70.
    if (v == VAlign::Top)
        top = p1.y;
    else if (v == VAlign::Bottom)
        top = p0.y + total;
    else
        top = (p0.y + p1.y) * 0.5f + total * 0.5f;
    float y_base = top - font_.ascent() * k;
    for (const auto& line : lines) {
        float w = font_.measure(line, px);
        float x = h == HAlign::Left    ? p0.x
                  : h == HAlign::Right ? p1.x - w
                                       : (p0.x + p1.x - w) * 0.5f;
        for (size_t i = 0; i < line.size(); ++i) {
            const Font::Glyph& g = font_.glyph(line[i]);
            // Glyph offsets run downwards from the baseline, so y1 is the lower edge and is paired
            // with v1. A space adds no quad but still advances x.
            if (line[i] != U' ')
                quad({x + g.x0 * k, y_base - g.y1 * k}, {x + g.x1 * k, y_base - g.y0 * k},
                     {g.u0, g.v1}, {g.u1, g.v0}, c, font_.texture());
            x += g.advance * k;
            if (i + 1 < line.size()) x += font_.kerning(line[i], line[i + 1]) * k;
        }
        y_base -= line_h;
    }
}

// Closes the run of vertices that share the current texture.
void CanvasPainter::cut() {
    // A run begins where the last one ended, so the runs cover verts_ without gaps. When nothing
    // was added since, no batch is made.
    size_t first = batches_.empty() ? 0 : batches_.back().first + batches_.back().count;
    if (verts_.size() > first) batches_.push_back({current_tex_, first, verts_.size() - first});
}

// One upload for the whole frame: rewriting a buffer that an earlier draw of the same frame
// still reads would make the software renderer finish that draw first.
void CanvasPainter::flush() {
    cut();
    if (verts_.empty()) return;
    glUseProgram(prog_);
    glUniform2fv(u_size_, 1, &Vec2(float(width_), float(height_))[0]);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array does not remember this binding, and both buffer calls below act on whatever
    // is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    capacity_ = std::max(verts_.size(), capacity_);
    // Passing null gives the buffer new storage, so the upload need not wait for draws of an
    // earlier frame that still read the old one. The capacity only grows, to the largest frame so
    // far.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(verts_.size() * sizeof(Vertex)), verts_.data());
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.tex);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        ++draw_calls_;
    }
    verts_.clear();
    batches_.clear();
}

void CanvasPainter::end() {
    flush();
}

// Reuses the list when prepare() was already called for this frame; clearing the flag makes the
// next frame list its items anew. The focus ring comes last and without a clip, so it lies over
// every canvas and is not cut by a clip left set.
void CanvasPainter::draw(int width, int height) {
    if (!prepared_) prepare(width, height);
    prepared_ = false;
    begin(width, height);
    drop_stale_pictures();
    draw_canvases(width, height);
    set_clip(nullptr);
    draw_focus_ring();
    end();
    items_.clear();
}

// A frame around the focused control while the keys or a gamepad drive the page.
void CanvasPainter::draw_focus_ring() {
    Selectable* f = ui::focused();
    if (!f || !ui::focus_visible()) return;
    auto* rt = f->get_component<RectTransform>();
    if (!rt) return;
    Rect r = rt->world_rect();
    const float gap = 4, w = 5;
    const Color c{1.0f, 0.9f, 0.3f, 1.0f};
    Vec2 mn = r.min() - Vec2{gap, gap}, mx = r.max() + Vec2{gap, gap};
    // The top and bottom bars include the corners and the side bars fit between them. For a
    // control from 100 to 200, the ring's inner edge is at 96 and 204 and its outer edge at 91 and
    // 209.
    rect({mn.x - w, mn.y - w}, {mx.x + w, mn.y}, c);
    rect({mn.x - w, mx.y}, {mx.x + w, mx.y + w}, c);
    rect({mn.x - w, mn.y}, {mn.x, mx.y}, c);
    rect({mx.x, mn.y}, {mx.x + w, mx.y}, c);
}

}  // namespace eng::render
