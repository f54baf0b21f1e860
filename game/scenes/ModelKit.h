#pragma once
// The pieces every 3D model of the game is built from: empty points (joints, anchors, muzzles),
// primitives with a colour and a surface, and cylinders lying along an axis. Soldiers,
// vehicles, aircraft, explosives and props use these, so a model reads as its list of parts.
// Positions are in the parent's space, in metres; angles in degrees.
#include <string>

#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game::model {

// An empty object at `at` in its parent's space, turned by `euler`.
eng::GameObject* point(eng::Scene& s, eng::Transform* parent, const std::string& name, eng::Vec3 at,
                       eng::Vec3 euler = {0, 0, 0});
inline eng::GameObject* point(eng::Scene& s, eng::Transform& parent, const std::string& name,
                              eng::Vec3 at, eng::Vec3 euler = {0, 0, 0}) {
    return point(s, &parent, name, at, euler);
}

// A primitive drawn on `o`.
eng::MeshRenderer* mesh(eng::GameObject* o, eng::Shape shape, eng::Vec3 size, eng::Color color,
                        eng::Surface surface = eng::Surface::Plain);

// A part of a model: a primitive with a surface, placed in its parent's space.
eng::GameObject* part(eng::Scene& s, eng::Transform* parent, const std::string& name,
                      eng::Shape shape, eng::Vec3 size, eng::Vec3 at, eng::Color color,
                      eng::Vec3 euler = {0, 0, 0}, eng::Surface surface = eng::Surface::Plain);
inline eng::GameObject* part(eng::Scene& s, eng::Transform& parent, const std::string& name,
                             eng::Shape shape, eng::Vec3 size, eng::Vec3 at, eng::Color color,
                             eng::Vec3 euler = {0, 0, 0},
                             eng::Surface surface = eng::Surface::Plain) {
    return part(s, &parent, name, shape, size, at, color, euler, surface);
}

// A cylinder lying along the parent's x axis (wheels) or z axis (barrels, tubes).
eng::GameObject* cylinder_x(eng::Scene& s, eng::Transform* parent, const std::string& name,
                            eng::Vec3 at, float diameter, float length, eng::Color color);
eng::GameObject* cylinder_z(eng::Scene& s, eng::Transform* parent, const std::string& name,
                            eng::Vec3 at, float diameter, float length, eng::Color color);

// A part that throws no shadow (marks on the ground, glows). Returns `o`.
eng::GameObject* without_shadow(eng::GameObject* o);

// `c` darkened (below 1) or lightened (above 1), alpha kept.
inline eng::Color shade(eng::Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

}  // namespace game::model
