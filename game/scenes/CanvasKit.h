#pragma once
// The pieces every screen of the game is built from: the scene's main camera, canvases, pages,
// panels, labels, buttons and images, and the row and grid layouts of buttons. Menus, result
// screens, reward and ad pages, the tutorial and the HUD use these, so a screen reads as its
// layout. Positions are canvas units from the anchor; sizes are canvas units.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/scenes/Palette.h"

namespace eng {
class Image;
class Text;
class Button;
}  // namespace eng

namespace game::kit {

inline constexpr int kUiLayer = 5;

// Colours the screens share (the palette holds them).
using palette::kActionColor;
using palette::kButtonColor;
using palette::kTextShadow;

// An object's transform, as the builders below take their parents.
inline eng::Transform* tf(eng::GameObject* o) {
    return &o->transform();
}

// A camera tagged "MainCamera" (at the scene root unless `parent` is given).
eng::GameObject* main_camera(eng::Scene& s, const std::string& name = "Main Camera",
                             eng::Transform* parent = nullptr);

// A screen-space canvas at the scene root.
eng::GameObject* canvas(eng::Scene& s, const std::string& name, bool scale_with_screen = false);

// A rectangle under `parent`, `size` large at `pos` from `anchor`.
eng::GameObject* element(eng::Scene& s, eng::Transform* parent, const std::string& name,
                         eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size);
// A rectangle that fills its parent.
eng::GameObject* stretched(eng::Scene& s, eng::Transform* parent, const std::string& name);

// An image on `o`; `hit` makes it catch the pointer.
eng::Image* image(eng::GameObject* o, eng::Color c, bool hit = true);
// An image that fills by `fill_amount` (horizontal bars, or radial rings when not `bar`).
eng::Image* fill_image(eng::GameObject* o, eng::Color c, bool bar, float amount = 1);

// A coloured rectangle.
eng::GameObject* panel(eng::Scene& s, eng::Transform* parent, const std::string& name,
                       eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, eng::Color c,
                       bool hit = false);
// A page that fills its parent, with an optional backdrop colour (which catches the pointer,
// so nothing under the page is pressed). Shown; callers hide the pages that start hidden.
eng::GameObject* page(eng::Scene& s, eng::Transform* parent, const std::string& name);
eng::GameObject* page(eng::Scene& s, eng::Transform* parent, const std::string& name,
                      eng::Color backdrop);

eng::Text* label(eng::Scene& s, eng::Transform* parent, const std::string& name, eng::Vec2 anchor,
                 eng::Vec2 pos, eng::Vec2 size, const std::string& text, int font_size = 28);
// A label filling its parent (a caption on a button or a title bar).
eng::Text* caption(eng::Scene& s, eng::Transform* parent, const std::string& name,
                   const std::string& text, int font_size);

struct ButtonStyle {
    eng::Color color = kButtonColor;
    int font_size = 26;
    bool highlight = false;  // the image reacts to hover and press
    std::string caption_name = "Caption";
    bool caption_fills = false;  // the caption stretches over the button instead of its size
};
// A button with an optional caption; `on_click` runs on each click.
eng::GameObject* button(eng::Scene& s, eng::Transform* parent, const std::string& name,
                        eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, const std::string& text,
                        std::function<void()> on_click, const ButtonStyle& style = {});

// Centres of `count` cells in a row `spacing` apart, centred on `centre`.
std::vector<eng::Vec2> row(int count, float spacing, eng::Vec2 centre = {0, 0});
// Centres of `count` cells laid out `per_row` to a row from the top, centred on `centre`'s x.
std::vector<eng::Vec2> grid(int count, int per_row, eng::Vec2 spacing, eng::Vec2 top_centre);

}  // namespace game::kit
