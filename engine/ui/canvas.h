#pragma once
#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace eng {

// The root of a screen-space UI tree. Everything below it is laid out in canvas units, which
// are screen pixels times scale_factor() (1 unless scale_with_screen).
class Canvas : public Component {
public:
    Vec2 reference_resolution{1920, 1080};
    bool scale_with_screen = false;
    float match = 0.5f;  // 0: follow the width ratio, 1: the height ratio (geometric blend)
    int sort_order = 0;  // higher canvases draw later and are hit first

    // Screen pixels per canvas unit.
    float scale_factor() const;
    void awake() override;
};

// Layout rectangle of a UI element. The anchored position is the element's transform's local
// x and y, so moving the element (by code or by a tween) in local space moves it in canvas
// units. Local scale scales the element (and its children) about its pivot.
class RectTransform : public Component {
public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size_delta{100, 100};  // size beyond the anchors' span, canvas units

    Vec2 anchored_position() const;
    void set_anchored_position(Vec2 p);
    // Size in canvas units (anchor span plus size_delta).
    Vec2 size() const;
    // The rectangle in screen pixels, from the parent chain (a canvas covers the screen).
    Rect world_rect() const;
    // Rectangle in canvas units relative to the pivot, like a local rectangle.
    Rect rect() const;
    // Stretches over the whole parent.
    void fill_parent();
    // The canvas this element belongs to (nearest Canvas on itself or an ancestor), or null.
    Canvas* canvas() const;
    float scale_factor() const;

    // Layout handed from a parent to its children, for passes over a whole tree.
    struct Frame {
        Rect rect;                       // screen pixels, before this element's own scale
        Vec2 origin{0, 0}, scale{1, 1};  // parent space to screen: origin + scale * p
        float canvas_scale = 1;          // screen pixels per canvas unit
    };
    Frame frame() const;  // from the parent chain
    // One step down: this element's frame inside its parent's (null: directly on the screen).
    Frame frame_under(const Frame* parent_frame, const RectTransform* parent) const;
    Rect world_rect(const Frame& f) const;
};

}  // namespace eng
