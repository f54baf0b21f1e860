/*
 * Draws the collected UI elements as textured quads, triangles and text into the painter's vertex
 * list. Preparation takes a snapshot of the draw items and searches it from the back for one that
 * hides everything before it, and drawing then starts at that item. The snapshot holds pointers to
 * graphics which drawing follows, so those graphics must stay alive between the two calls, and
 * both calls need the same picture size. Each item passes cheap rejection tests first, then goes
 * down the image or the text branch, and its new vertices are turned last.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/net/bitmap.h"
#include "engine/render/canvas_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"

namespace eng::render {

namespace {

using HA = CanvasPainter::HAlign;
using VA = CanvasPainter::VAlign;

// Relies on the enumerators running row by row, three to a row from the top left: value 5 gives 5
// % 3 = 2, Right, and 5 / 3 = 1, Middle.
void alignment(Text::Alignment a, HA& h, VA& v) {
    int i = int(a);
    h = i % 3 == 0 ? HA::Left : i % 3 == 1 ? HA::Center : HA::Right;
    v = i / 3 == 0 ? VA::Top : i / 3 == 1 ? VA::Middle : VA::Bottom;
}

// A point on the rectangle's border in the direction of `angle` (radians, clockwise from up)
// seen from `centre`.
Vec2 border_point(const Rect& r, Vec2 centre, float angle) {
    Vec2 d{std::sin(angle), std::cos(angle)};
    // The smallest distance to an edge line wins, since the ray leaves the rectangle there. For a
    // 100 by 50 rectangle seen from its middle, angle 0 gives t = 25 and the middle of the top
    // edge.
    float t = 1e30f;
    // The small thresholds skip edges parallel to the ray. With a centre on the bottom edge, a
    // rounding remainder in d.y would otherwise give t = 0 and collapse the point onto the centre.
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - centre.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - centre.y) / d.y);
    return centre + d * t;
}

std::string lower(const std::string& s) {
    std::string o = s;
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (char& c : o) c = char(std::tolower(static_cast<unsigned char>(c)));
    return o;
}

// A plain untextured, unturned element in full colour that covers the whole picture: what is
// drawn before it cannot show.
bool canvas_item_covers(const ui::DrawItem& item, int width, int height) {
    auto* img = dynamic_cast<Image*>(item.graphic);
    if (!img || img->color.a < 1.0f || !img->sprite.empty() || img->picture) return false;
    if (img->type == Image::Type::Filled && img->fill_amount() < 1.0f) return false;
    Rect r = item.rect;
    if (item.clipped) {
        // A clip that misses the rectangle leaves a negative size or an origin beyond the picture,
        // and the test below then rejects it.
        Vec2 mn = glm::max(r.min(), item.clip.min()), mx = glm::min(r.max(), item.clip.max());
        r = Rect{mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    }
    if (r.x > 0 || r.y > 0 || r.x + r.width < float(width) || r.y + r.height < float(height))
        return false;
    // The angle is in degrees here, so this limit is tighter than the one in radians below which
    // drawing leaves vertices unturned.
    return std::fabs(to_euler(img->transform().rotation()).z) < 1e-3f;  // as draw_canvases turns
}

}  // namespace

bool CanvasPainter::prepare(int width, int height) {
    items_ = ui::draw_items();
    first_item_ = 0;
    // Searching from the back finds the last covering item, which allows the most items to be
    // skipped. The decrement inside the condition keeps the unsigned index from wrapping, also for
    // an empty list.
    for (size_t i = items_.size(); i-- > 0;)
        if (canvas_item_covers(items_[i], width, height)) {
            first_item_ = i;
            break;
        }
    prepared_ = true;
    // Without a covering item first_item_ is still 0, so this tests an item already known not to
    // cover and yields false.
    return !items_.empty() && canvas_item_covers(items_[first_item_], width, height);
}

namespace {

// Whether a rectangle, turned by `angle` about `pivot`, may show on the picture.
bool canvas_rect_on_screen(const Rect& r, Vec2 pivot, float angle, int width, int height) {
    Rect b = r;
    if (std::fabs(angle) > 1e-4f) {
        // Turned: whatever it turns to stays within the circle about the pivot through its
        // farthest corner.
        float reach = 0;
        // A 40 by 20 rectangle turned about its middle has a reach of about 22.4, so a square of
        // side 44.7 is tested. That may keep an element that is just outside, but does not drop a
        // visible one.
        for (Vec2 c : {r.min(), r.max(), Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y}})
            reach = std::max(reach, glm::length(c - pivot));
        b = Rect{pivot.x - reach, pivot.y - reach, 2 * reach, 2 * reach};
    }
    return b.x < float(width) && b.y < float(height) && b.x + b.width > 0 && b.y + b.height > 0;
}

}  // namespace

void CanvasPainter::draw_canvases(int width, int height) {
    for (size_t index = first_item_; index < items_.size(); ++index) {
        const ui::DrawItem& item = items_[index];
        Graphic* g = item.graphic;
        RectTransform* rt = g->rect_transform();
        if (!rt || g->color.a <= 0.0f) continue;
        Rect r = item.rect;
        // The aspect and texture coordinate calculations below divide by these sizes.
        if (r.width <= 0 || r.height <= 0) continue;
        if (item.clipped &&
            (r.x >= item.clip.x + item.clip.width || r.x + r.width <= item.clip.x ||
             r.y >= item.clip.y + item.clip.height || r.y + r.height <= item.clip.y))
            continue;  // masked out whole

        set_clip(item.clipped ? &item.clip : nullptr);
        // A turned element: its vertices turn about its pivot once drawn (also past `continue`).
        struct Turn {
            std::vector<Vertex>& verts;
            // The index is taken before this item adds vertices, so earlier items keep their
            // positions. An index also stays valid when the vector reallocates, unlike a pointer
            // or iterator.
            size_t first;
            float angle;
            Vec2 pivot;
            ~Turn() {
                if (std::fabs(angle) < 1e-4f) return;
                float c = std::cos(angle), s = std::sin(angle);
                for (size_t i = first; i < verts.size(); ++i) {
                    Vec2 d = verts[i].pos - pivot;
                    verts[i].pos = pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
                }
            }
        } turn{verts_, verts_.size(), to_euler(rt->transform().rotation()).z * kDeg2Rad,
               Vec2{r.x + rt->pivot.x * r.width, r.y + rt->pivot.y * r.height}};
        // The pivot comes from the full rectangle, before any aspect fitting shrinks it, so a
        // fitted picture still turns about the element's own pivot.
        if (!canvas_rect_on_screen(r, turn.pivot, turn.angle, width, height)) continue;
        if (auto* img = dynamic_cast<Image*>(g)) {
            int tw = 0, th = 0;
            GLuint tex = 0;
            std::string name = lower(img->sprite);
            // Texture coordinates of the drawn region: a run-time picture may use a part of its
            // bitmap (regions count from the lower left, like the uploaded texture).
            Vec2 uv_min{0, 0}, uv_span{1, 1};
            if (img->picture && img->picture->texture) {
                const eng::Sprite& sp = *img->picture;
                tex = picture_texture(sp.texture);
                const float bw = float(sp.texture->width), bh = float(sp.texture->height);
                tw = int(sp.width);
                th = int(sp.height);
                if (bw > 0 && bh > 0 && sp.width > 0 && sp.height > 0) {
                    // A region starting at x = 64 and 32 wide in a 256 wide bitmap starts at u =
                    // 0.25 and spans 0.125.
                    uv_min = {sp.x / bw, sp.y / bh};
                    uv_span = {sp.width / bw, sp.height / bh};
                }
            } else if (name == "circle" || name == "knob" || name == "round") {
                tex = circle();
            } else if (name == "star") {
                tex = star();
            } else if (name == "vignette" || name == "glow" || name == "chevron") {
                tex = builtin(name);
            } else {
                // The name goes in with its original case; the lowered copy serves only to match
                // the built-in shapes.
                tex = sprite_texture(img->sprite, &tw, &th);
            }
            if (img->preserve_aspect && tw > 0 && th > 0) {
                // A square texture in a 200 by 100 rectangle has ka = 1 and kr = 2, so the width
                // shrinks to 100 and the result is centred again. Built-in shapes leave tw and th
                // at 0 and fill the rectangle.
                float ka = float(tw) / float(th), kr = r.width / r.height;
                Vec2 c = r.center();
                if (ka > kr)
                    r.height = r.width / ka;
                else
                    r.width = r.height * ka;
                r.x = c.x - r.width * 0.5f;
                r.y = c.y - r.height * 0.5f;
            }
            float fill = img->type == Image::Type::Filled ? img->fill_amount() : 1.0f;
            if (fill <= 0.0f) continue;
            // Captures r by reference after the fitting, so 0 to 1 spans the fitted rectangle.
            auto uv_of = [&](Vec2 p) {
                return Vec2{(p.x - r.x) / r.width, (p.y - r.y) / r.height};
            };
            if (fill >= 1.0f) {
                quad(r.min(), r.max(), uv_min, uv_min + uv_span, g->color, tex);
            } else if (img->fill_method == Image::FillMethod::Horizontal) {
                quad(r.min(), {r.x + r.width * fill, r.y + r.height}, {0, 0}, {fill, 1}, g->color,
                     tex);
            } else if (img->fill_method == Image::FillMethod::Vertical) {
                quad(r.min(), {r.x + r.width, r.y + r.height * fill}, {0, 0}, {1, fill}, g->color,
                     tex);
            } else {
                // Radial fills sweep clockwise: 360 from the top around the centre, 180 from the
                // left around the bottom middle, 90 from the top around the bottom-left corner.
                Vec2 centre = r.center();
                float start = 0, sweep = 2 * kPi;
                if (img->fill_method == Image::FillMethod::Radial180) {
                    centre = {r.x + r.width * 0.5f, r.y};
                    start = -kPi * 0.5f;
                    sweep = kPi;
                } else if (img->fill_method == Image::FillMethod::Radial90) {
                    centre = r.min();
                    sweep = kPi * 0.5f;
                }
                // Half a fill takes 24 steps, whatever the sweep; a tiny fill still gets two.
                int steps = std::max(2, int(std::ceil(fill * 48)));
                Vec2 prev = border_point(r, centre, start);
                for (int i = 1; i <= steps; ++i) {
                    float a = start + sweep * fill * float(i) / float(steps);
                    Vec2 p = border_point(r, centre, a);
                    triangle(centre, prev, p, uv_of(centre), uv_of(prev), uv_of(p), g->color, tex);
                    prev = p;
                }
            }
        } else if (auto* txt = dynamic_cast<Text*>(g)) {
            if (txt->text.empty()) continue;
            Rect local = rt->rect();
            // The ratio of drawn to local height carries the canvas scaling into the font: 50
            // units drawn 100 high turn size 20 into 40 pixels. A rectangle without local height
            // falls back to the scale factor.
            float scale = local.height > 0 ? r.height / local.height : rt->scale_factor();
            HA h;
            VA v;
            alignment(txt->alignment, h, v);
            const float px = float(txt->font_size) * scale;
            if (txt->shadow.a > 0) {
                // A drop shadow keeps light text readable over a bright sky or sand.
                Vec2 d{std::max(1.0f, px * 0.06f), -std::max(1.0f, px * 0.06f)};
                Color sc = txt->shadow;
                // Multiplying the alphas makes the shadow fade out together with its text.
                sc.a *= g->color.a;
                text(txt->text, r.min() + d, r.max() + d, px, sc, h, v, true);
            }
            text(txt->text, r.min(), r.max(), px, g->color, h, v, true);
        }
    }
}

}  // namespace eng::render
