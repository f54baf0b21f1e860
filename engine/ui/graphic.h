#pragma once
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace eng {

class RectTransform;
struct Sprite;

// Something drawn on a canvas; the target of pointer hit tests when raycast_target is set.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycast_target = true;
    RectTransform* rect_transform() const;
    // Alpha only, keeping the colour.
    void set_alpha(float a) { color.a = a; }
    void awake() override;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Resource name; "circle", "star", "vignette", "glow" and "chevron" are shapes drawn by code;
    // empty draws a plain rectangle.
    std::string sprite;
    // A picture made at run time (a downloaded image); drawn instead of `sprite` when set.
    std::shared_ptr<const Sprite> picture;
    Type type = Type::Simple;
    FillMethod fill_method = FillMethod::Radial360;
    bool preserve_aspect = false;

    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float f);  // clamped to 0..1; NaN reads as 0

private:
    float fill_amount_ = 1;
};

class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    std::string text;
    std::string font;  // resource name; empty: the default font
    int font_size = 24;
    Alignment alignment = Alignment::MiddleCenter;
    Color shadow{0, 0, 0, 0};  // a drop shadow under the letters when not transparent
    Text() { raycast_target = false; }
};

}  // namespace eng
