#pragma once
#include "engine/core/object.h"

namespace eng {

enum class Shape { Box, Sphere, Capsule, Cylinder, Plane };

// A primitive the renderer draws: the shape scaled by `size` and the object's transform.
// Box: size is the full extents; Sphere: size.x is the diameter; Capsule and Cylinder: size.x the
// diameter and size.y the height; Plane: size.x by size.z on the local xz plane.
class MeshRenderer : public Component {
public:
    Shape shape = Shape::Box;
    Vec3 size{1, 1, 1};
    Color color{1, 1, 1, 1};
    bool visible = true;
    bool cast_shadow = true;
};

}  // namespace eng
