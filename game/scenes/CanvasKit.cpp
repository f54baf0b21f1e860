/*
 * Assembles UI objects in a scene out of engine components and works out positions for repeated
 * cells. Two builders make the rectangles: element gives one of a fixed size at an anchor,
 * stretched gives one that follows its parent. Panels, pages, labels, captions and buttons start
 * from one of these and add an image or text on top. The objects belong to the scene, and callers
 * get plain pointers for further set-up.
 */
#include "game/scenes/CanvasKit.h"

#include "engine/core/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace game::kit {

eng::GameObject* main_camera(eng::Scene& s, const std::string& name, eng::Transform* parent) {
    auto* o = s.create(name, parent);
    o->tag = "MainCamera";
    o->add_component<eng::Camera>();
    return o;
}

eng::GameObject* canvas(eng::Scene& s, const std::string& name, bool scale_with_screen) {
    auto* o = s.create(name);
    o->layer = kUiLayer;
    o->add_component<eng::RectTransform>();
    o->add_component<eng::Canvas>()->scale_with_screen = scale_with_screen;
    return o;
}

eng::GameObject* element(eng::Scene& s, eng::Transform* parent, const std::string& name,
                         eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    auto* o = s.create(name, parent);
    o->layer = kUiLayer;
    auto* rt = o->add_component<eng::RectTransform>();
    // Both anchors sit on one point, so the rectangle keeps `size` whatever the size of its
    // parent.
    rt->anchor_min = rt->anchor_max = anchor;
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return o;
}

eng::GameObject* stretched(eng::Scene& s, eng::Transform* parent, const std::string& name) {
    auto* o = s.create(name, parent);
    o->layer = kUiLayer;
    o->add_component<eng::RectTransform>()->fill_parent();
    return o;
}

eng::Image* image(eng::GameObject* o, eng::Color c, bool hit) {
    auto* img = o->add_component<eng::Image>();
    img->color = c;
    img->raycast_target = hit;
    return img;
}

// Passes false for `hit`, so a bar or ring lets the pointer through to what lies beneath. When
// `bar` is false the fill method stays at the image's own default.
eng::Image* fill_image(eng::GameObject* o, eng::Color c, bool bar, float amount) {
    auto* img = image(o, c, false);
    img->type = eng::Image::Type::Filled;
    if (bar) img->fill_method = eng::Image::FillMethod::Horizontal;
    img->set_fill_amount(amount);
    return img;
}

eng::GameObject* panel(eng::Scene& s, eng::Transform* parent, const std::string& name,
                       eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, eng::Color c, bool hit) {
    auto* o = element(s, parent, name, anchor, pos, size);
    image(o, c, hit);
    return o;
}

eng::GameObject* page(eng::Scene& s, eng::Transform* parent, const std::string& name) {
    return stretched(s, parent, name);
}

// Unlike the overload without a colour, this one adds an image over the whole page, and that image
// is what stops the pointer.
eng::GameObject* page(eng::Scene& s, eng::Transform* parent, const std::string& name,
                      eng::Color backdrop) {
    auto* o = stretched(s, parent, name);
    image(o, backdrop, true);
    return o;
}

eng::Text* label(eng::Scene& s, eng::Transform* parent, const std::string& name, eng::Vec2 anchor,
                 eng::Vec2 pos, eng::Vec2 size, const std::string& text, int font_size) {
    auto* t = element(s, parent, name, anchor, pos, size)->add_component<eng::Text>();
    t->text = text;
    t->font_size = font_size;
    t->shadow = kTextShadow;
    return t;
}

eng::Text* caption(eng::Scene& s, eng::Transform* parent, const std::string& name,
                   const std::string& text, int font_size) {
    auto* t = stretched(s, parent, name)->add_component<eng::Text>();
    t->text = text;
    t->font_size = font_size;
    t->shadow = kTextShadow;
    return t;
}

eng::GameObject* button(eng::Scene& s, eng::Transform* parent, const std::string& name,
                        eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, const std::string& text,
                        std::function<void()> on_click, const ButtonStyle& style) {
    auto* o = element(s, parent, name, anchor, pos, size);
    auto* img = image(o, style.color);
    auto* b = o->add_component<eng::Button>();
    if (style.highlight) b->target_graphic = img;
    // An empty function is not registered, since calling an empty std::function throws.
    if (on_click) b->on_click.add_listener(std::move(on_click));
    // Empty text makes no caption child at all, so code that looks one up by caption_name must
    // allow for that.
    if (!text.empty()) {
        if (style.caption_fills)
            caption(s, &o->transform(), style.caption_name, text, style.font_size);
        else
            label(s, &o->transform(), style.caption_name, {0.5f, 0.5f}, {0, 0}, size, text,
                  style.font_size);
    }
    return o;
}

// Half the total width, (count - 1) * spacing / 2, lies left of the centre. Four cells 100 apart
// around 0 give -150, -50, 50 and 150; a count of 0 gives an empty list.
std::vector<eng::Vec2> row(int count, float spacing, eng::Vec2 centre) {
    std::vector<eng::Vec2> out;
    const float first = centre.x - float(count - 1) * spacing * 0.5f;
    for (int i = 0; i < count; ++i) out.push_back({first + float(i) * spacing, centre.y});
    return out;
}

// `per_row` must be above 0, as it divides the index. With 5 cells, 3 to a row, spacing {200, 100}
// and top centre {0, 50}, cell 4 is row 1, column 1, at {0, -50}. Columns are centred for a full
// row, so a shorter last row starts at the left edge.
std::vector<eng::Vec2> grid(int count, int per_row, eng::Vec2 spacing, eng::Vec2 top_centre) {
    std::vector<eng::Vec2> out;
    for (int i = 0; i < count; ++i) {
        const int r = i / per_row, c = i % per_row;
        out.push_back({top_centre.x + (float(c) - float(per_row - 1) * 0.5f) * spacing.x,
                       top_centre.y - float(r) * spacing.y});
    }
    return out;
}

}  // namespace game::kit
