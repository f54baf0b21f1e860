#include "engine/render/canvas_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/net/bitmap.h"
#include "engine/render/gl_util.h"

namespace eng::render {
using namespace eng::gl;

namespace {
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

CanvasPainter::~CanvasPainter() {
    if (!gl::loaded()) return;
    for (auto& [name, s] : sprites_)
        if (s.tex) glDeleteTextures(1, &s.tex);
    for (auto& [key, p] : pictures_)
        if (p.tex) glDeleteTextures(1, &p.tex);
    glDeleteTextures(1, &white_);
    if (circle_) glDeleteTextures(1, &circle_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(prog_);
}

bool CanvasPainter::init(std::string* error) {
    prog_ = make_program(kVs, kFs, error);
    if (!prog_) return false;
    u_size_ = glGetUniformLocation(prog_, "u_size");
    glUseProgram(prog_);
    glUniform1i(glGetUniformLocation(prog_, "u_tex"), 0);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    std::string font_error;
    if (!font_.load(content_path("fonts/DejaVuSans.ttf"), &font_error))
        Log::warning("text will not be drawn: " + font_error);
    return true;
}

GLuint CanvasPainter::upload_bitmap(const Bitmap& bmp) {
    int iw = bmp.width, ih = bmp.height;
    if (iw <= 0 || ih <= 0 || bmp.pixels.size() < size_t(iw) * size_t(ih) * 4) return 0;
    // Rows are flipped so that v = 0 is the bottom, like the canvas.
    std::vector<unsigned char> flipped(size_t(iw) * size_t(ih) * 4);
    for (int y = 0; y < ih; ++y)
        std::copy_n(bmp.pixels.data() + size_t(ih - 1 - y) * size_t(iw) * 4, size_t(iw) * 4,
                    flipped.data() + size_t(y) * size_t(iw) * 4);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, iw, ih, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
    return tex;
}

GLuint CanvasPainter::sprite_texture(const std::string& name, int* w, int* h) {
    if (name.empty()) return 0;
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        Sprite s;
        // Only plain names inside content/images: a sprite name never walks out of it.
        bool safe = name.find("..") == std::string::npos && name.front() != '/';
        std::string found;
        if (safe)
            for (const char* ext : {"", ".png", ".jpg"}) {
                std::string p = content_path("images/" + name + ext);
                std::error_code ec;
                if (std::filesystem::is_regular_file(p, ec)) {
                    found = p;
                    break;
                }
            }
        if (!found.empty()) {
            std::ifstream in(found, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
            Bitmap bmp;
            std::string error;
            if (decode_bitmap(bytes.data(), bytes.size(), 4096u * 4096u, bmp, error)) {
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
    if (circle_) return circle_;
    constexpr int n = 128;
    Bitmap bmp;
    bmp.width = bmp.height = n;
    bmp.pixels.resize(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp((1.0f - d) * n * 0.5f, 0.0f, 1.0f);
            uint8_t* p = &bmp.pixels[(size_t(y) * n + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255.0f);
        }
    circle_ = upload_bitmap(bmp);
    return circle_;
}

void CanvasPainter::begin(int width, int height) {
    width_ = width;
    height_ = height;
    verts_.clear();
    batches_.clear();
    current_tex_ = white_;
    draw_calls_ = 0;
    quads_ = 0;
}

void CanvasPainter::quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Color& c, GLuint tex) {
    if (c.a <= 0.0f) return;
    if (!tex) tex = white_;
    if (tex != current_tex_) {
        cut();
        current_tex_ = tex;
    }
    Vertex a{p0, uv0, c}, b{{p1.x, p0.y}, {uv1.x, uv0.y}, c}, d{p1, uv1, c},
        e{{p0.x, p1.y}, {uv0.x, uv1.y}, c};
    verts_.insert(verts_.end(), {a, b, d, a, d, e});
    ++quads_;
}

void CanvasPainter::triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, const Color& col,
                             GLuint tex) {
    if (col.a <= 0.0f) return;
    if (!tex) tex = white_;
    if (tex != current_tex_) {
        cut();
        current_tex_ = tex;
    }
    verts_.insert(verts_.end(), {Vertex{a, ua, col}, Vertex{b, ub, col}, Vertex{c, uc, col}});
}

void CanvasPainter::text(std::string_view utf8, Vec2 p0, Vec2 p1, float px, const Color& c,
                         HAlign h, VAlign v, bool wrap) {
    if (!font_.ready() || px <= 0 || c.a <= 0) return;
    std::u32string s = decode_utf8(utf8);
    float k = px / font_.baked_size();
    float box_w = p1.x - p0.x;
    // Break into lines at newlines and, when wrapping, at spaces that overflow the box.
    std::vector<std::u32string> lines;
    std::u32string cur;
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
    for (char32_t ch : s) {
        if (ch == U'\n') {
            push_word(word);
            word.clear();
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
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    capacity_ = std::max(verts_.size(), capacity_);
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

void CanvasPainter::draw(int width, int height) {
    begin(width, height);
    drop_stale_pictures();
    draw_canvases(width, height);
    end();
}

}  // namespace eng::render
