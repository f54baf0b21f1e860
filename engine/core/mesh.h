#pragma once
#include <string>

#include "engine/core/object.h"

namespace eng {

enum class Shape { Box, Sphere, Capsule, Cylinder, Plane };

// Procedural detail the renderer paints over a mesh's colour. Large pieces of scenery take their
// pattern from world space (neighbouring blocks join up); cloth, skin and metal from the shape's
// own space (the pattern moves with the part).
enum class Surface { Plain, Mud, Grass, Concrete, Asphalt, Metal, Sandbags, Wood, Cloth, Skin };

// The surface for a material name ("mud", "grass", "concrete", "asphalt", "metal", "sandbags",
// "wood", "cloth", "skin", "plain"); false for an unknown name.
bool surface_from_name(const std::string& name, Surface& out);
const char* surface_name(Surface s);

// A primitive the renderer draws: the shape scaled by `size` and the object's transform.
// Box: size is the full extents; Sphere: size.x is the diameter; Capsule and Cylinder: size.x the
// diameter and size.y the height; Plane: size.x by size.z on the local xz plane.
class MeshRenderer : public Component {
public:
    Shape shape = Shape::Box;
    Vec3 size{1, 1, 1};
    Color color{1, 1, 1, 1};
    Surface surface = Surface::Plain;
    // Light along the silhouette (0 none, 1 strong), so figures stand out from the scenery.
    float rim = 0;
    // Light of its own (0 lit by the scene only, 1 its full colour at any light): flashes, tracers.
    float glow = 0;
    bool visible = true;
    bool cast_shadow = true;
    // The renderer's offset into the surface patterns, so neighbours do not repeat; taken from
    // the name and the place where it is first drawn, so a run draws the same picture each time.
    float pattern_seed = -1;
};

// A short-range light (a muzzle flash, a fire): lights meshes within `range` metres.
class PointLight : public Component {
public:
    Color color{1.0f, 0.8f, 0.5f, 1};
    float intensity = 2.0f;
    float range = 6.0f;
    float fade = 0;  // seconds (scene time) over which it dies out after it appears; 0 stays lit

    void awake() override;
    // Intensity at a scene time, after the fade.
    float intensity_at(float scene_time) const;

private:
    float born_ = 0;
};

}  // namespace eng
