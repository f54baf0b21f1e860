/*
 * Builds model pieces in layers: an empty object placed under a parent, a renderer added to it,
 * and the two joined into one part. The lying cylinders are parts with a fixed quarter turn, and
 * the shadow switch works on a piece that already has its renderer.
 */
#include "game/scenes/ModelKit.h"

namespace game::model {

eng::GameObject* point(eng::Scene& s, eng::Transform* parent, const std::string& name, eng::Vec3 at,
                       eng::Vec3 euler) {
    eng::GameObject* o = s.create(name, parent);
    o->transform().set_local_position(at);
    // With zero angles the rotation is left as the scene created it.
    if (euler != eng::Vec3{0, 0, 0}) o->transform().set_local_euler_angles(euler);
    return o;
}

eng::MeshRenderer* mesh(eng::GameObject* o, eng::Shape shape, eng::Vec3 size, eng::Color color,
                        eng::Surface surface) {
    auto* m = o->add_component<eng::MeshRenderer>();
    m->shape = shape;
    m->size = size;
    m->color = color;
    m->surface = surface;
    return m;
}

eng::GameObject* part(eng::Scene& s, eng::Transform* parent, const std::string& name,
                      eng::Shape shape, eng::Vec3 size, eng::Vec3 at, eng::Color color,
                      eng::Vec3 euler, eng::Surface surface) {
    eng::GameObject* o = point(s, parent, name, at, euler);
    mesh(o, shape, size, color, surface);
    return o;
}

eng::GameObject* cylinder_x(eng::Scene& s, eng::Transform* parent, const std::string& name,
                            eng::Vec3 at, float diameter, float length, eng::Color color) {
    // Length goes in the y size, so a quarter turn about z lays it along x.
    return part(s, parent, name, eng::Shape::Cylinder, {diameter, length, diameter}, at, color,
                {0, 0, 90});
}

eng::GameObject* cylinder_z(eng::Scene& s, eng::Transform* parent, const std::string& name,
                            eng::Vec3 at, float diameter, float length, eng::Color color) {
    // Here the turn is about x, which brings y onto z.
    return part(s, parent, name, eng::Shape::Cylinder, {diameter, length, diameter}, at, color,
                {90, 0, 0});
}

eng::GameObject* without_shadow(eng::GameObject* o) {
    // An object with no renderer passes through unchanged, but `o` must not be null.
    if (auto* m = o->get_component<eng::MeshRenderer>()) m->cast_shadow = false;
    return o;
}

}  // namespace game::model
