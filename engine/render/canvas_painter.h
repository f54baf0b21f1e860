#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/gl.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui.h"

namespace eng {
struct Bitmap;
}

namespace eng::render {

// 2D batcher for the canvases: coloured and textured quads and text in window pixels with the
// origin at the bottom left, flushed in as few draws as the textures allow.
class CanvasPainter {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    CanvasPainter();
    ~CanvasPainter();
    bool init(std::string* error);
    // Lists what the live canvases show this frame; true when an opaque element covers the
    // whole picture (nothing under the canvases would show). draw() lists it when not done.
    bool prepare(int width, int height);
    // Draws every live canvas of the running engine.
    void draw(int width, int height);

    // Primitive drawing between begin() and end().
    void begin(int width, int height);
    void quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Color& c, GLuint texture);
    void rect(Vec2 p0, Vec2 p1, const Color& c) { quad(p0, p1, {0, 0}, {1, 1}, c, white_); }
    // Arbitrary textured triangle fan around a centre (radial fills).
    void triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, const Color& col, GLuint tex);
    void text(std::string_view utf8, Vec2 p0, Vec2 p1, float pixel_size, const Color& c, HAlign h,
              VAlign v, bool wrap);
    void end();
    // Later quads and glyphs are cut to `r` (screen pixels); null: nothing is cut.
    void set_clip(const Rect* r);

    // Texture of a sprite name: an image from content/images, or 0 for a plain solid.
    GLuint sprite_texture(const std::string& name, int* w = nullptr, int* h = nullptr);
    // A texture of a decoded picture (the caller owns it).
    static GLuint upload_bitmap(const Bitmap& bmp);
    GLuint white() const { return white_; }
    GLuint circle();  // a soft-edged disc, for round knobs and rings
    GLuint star();    // a five-pointed star, point up
    // A shape made by code ("circle", "vignette", "glow", "chevron"), made on first use.
    GLuint builtin(const std::string& name);
    // Texture of a run-time picture's bitmap, uploaded once and dropped with the bitmap.
    GLuint picture_texture(const std::shared_ptr<const Bitmap>& bmp);
    Font& font() { return font_; }
    int draw_calls() const { return draw_calls_; }
    int quads() const { return quads_; }

private:
    struct Vertex {
        Vec2 pos;
        Vec2 uv;
        Color color;
    };
    void flush();
    void cut();
    struct Batch {
        GLuint tex;
        size_t first, count;
    };
    std::vector<Batch> batches_;
    void draw_canvases(int width, int height);
    std::vector<ui::DrawItem> items_;
    size_t first_item_ = 0;  // the items under an opaque element that covers all are skipped
    bool prepared_ = false;
    void draw_focus_ring();
    GLuint prog_ = 0, vao_ = 0, vbo_ = 0, white_ = 0, star_ = 0;
    std::map<std::string, GLuint> builtins_;
    GLint u_size_ = -1;
    size_t capacity_ = 0;
    std::vector<Vertex> verts_;
    GLuint current_tex_ = 0;
    bool clip_on_ = false;
    Rect clip_;
    int width_ = 0, height_ = 0;
    int draw_calls_ = 0, quads_ = 0;
    Font font_;
    struct Sprite {
        GLuint tex = 0;
        int w = 0, h = 0;
    };
    std::map<std::string, Sprite> sprites_;
    struct Picture {
        std::weak_ptr<const Bitmap> bitmap;
        GLuint tex = 0;
    };
    std::map<const Bitmap*, Picture> pictures_;
    void drop_stale_pictures();
};

// A path inside the content folder.
std::string content_path(std::string_view relative);

}  // namespace eng::render
