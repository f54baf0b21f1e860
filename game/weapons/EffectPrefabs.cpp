/*
 * Builds the templates for muzzle flashes, tracers, bullet impacts and blood. Each function
 * returns a prefab whose lambda creates a root object, hangs particle bursts, meshes or a light on
 * it, and schedules the root's removal after `life` seconds. Nothing appears in a scene until that
 * lambda runs, and each run makes a new set of objects. Colours, sizes and timings are fixed here;
 * the caller chooses only the name, the life and, for impacts, the kind of surface.
 */
#include "game/weapons/EffectPrefabs.h"

#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_burst.h"

namespace game {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Vec3;

namespace {

// Adds one burst and returns it, so that the caller can set what has no parameter here, such as
// gravity, drag or additive blending. The five trailing floats are told apart by position alone: a
// swapped pair still compiles and only looks wrong.
eng::ParticleBurst* effect_burst(GameObject& o, int count, Color from, Color to, float speed,
                                 float life, float size, float end_size, float spread) {
    auto* b = o.add_component<eng::ParticleBurst>();
    b->count = count;
    b->color = from;
    b->end_color = to;
    b->speed = speed;
    b->lifetime = life;
    b->size = size;
    b->end_size = end_size;
    b->spread = spread;
    return b;
}

void effect_light(GameObject& o, Color c, float intensity, float range, float fade) {
    auto* l = o.add_component<eng::PointLight>();
    l->color = c;
    l->intensity = intensity;
    l->range = range;
    l->fade = fade;
}

}  // namespace

eng::Prefab MuzzleFlashPrefab(const std::string& name, float life) {
    // Captures by value, because the prefab runs its lambda after this call has returned and the
    // parameters are gone.
    return eng::Prefab{name, [=](Scene& s) {
                           GameObject* o = s.create(name);
                           GameObject* ball = s.create("Flash", &o->transform());
                           auto* m = ball->add_component<eng::MeshRenderer>();
                           m->shape = eng::Shape::Sphere;
                           m->size = {0.16f, 0.16f, 0.16f};
                           m->color = eng::rgba(255, 220, 120);
                           m->glow = 1;
                           m->cast_shadow = false;
                           // The ball goes after 0.05 s on a timer of its own, while sparks and
                           // light last until 0.07 s; `life` removes whatever remains with the
                           // root.
                           eng::destroy(ball, 0.05f);
                           auto* b = effect_burst(*o, 6, {1, 0.85f, 0.45f, 1}, {1, 0.5f, 0.1f, 0},
                                                  5, 0.07f, 0.09f, 0.03f, 20);
                           b->additive = true;
                           effect_light(*o, {1, 0.75f, 0.4f, 1}, 3.0f, 7.0f, 0.07f);
                           eng::destroy(o, life);
                           return o;
                       }};
}

eng::Prefab TracerPrefab(const std::string& name, float life) {
    return eng::Prefab{name, [=](Scene& s) {
                           GameObject* o = s.create(name);
                           auto* m = o->add_component<eng::MeshRenderer>();
                           m->shape = eng::Shape::Box;
                           // The long side lies along z, the forward axis, so the streak points
                           // wherever its object faces.
                           m->size = {0.025f, 0.025f, 0.8f};
                           m->color = eng::rgba(255, 235, 150);
                           m->glow = 1;
                           m->cast_shadow = false;
                           eng::destroy(o, life);
                           return o;
                       }};
}

// The longest particles are the 0.8 s dust puff, so a shorter `life` removes the object before
// that puff has faded.
eng::Prefab ImpactPrefab(const std::string& name, ImpactKind kind, float life) {
    return eng::Prefab{
        name, [=](Scene& s) {
            GameObject* o = s.create(name);
            // The spawn turns forward into the surface; the burst faces out.
            GameObject* out = s.create("Burst", &o->transform());
            // Half a turn about x sends +z to -z. It is applied to a child, so the root keeps the
            // rotation it was spawned with.
            out->transform().set_local_euler_angles({180, 0, 0});
            switch (kind) {
                case ImpactKind::Sparks: {
                    auto* b = effect_burst(*out, 12, {1, 0.9f, 0.5f, 1}, {1, 0.4f, 0.1f, 0}, 4.5f,
                                           0.3f, 0.05f, 0.02f, 60);
                    b->additive = true;
                    b->gravity = 1;
                    effect_light(*o, {1, 0.7f, 0.35f, 1}, 1.5f, 3.0f, 0.08f);
                    break;
                }
                case ImpactKind::Dust:
                case ImpactKind::Earth: {
                    // Dust and earth share their shape and motion and differ only in this colour.
                    Color c = kind == ImpactKind::Dust ? Color{0.75f, 0.72f, 0.66f, 0.8f}
                                                       : Color{0.45f, 0.36f, 0.24f, 0.85f};
                    Color end = c;
                    // Same colour with no alpha, so the puff fades out without changing its tint.
                    end.a = 0;
                    auto* puff = effect_burst(*out, 7, c, end, 1.4f, 0.8f, 0.12f, 0.55f, 45);
                    puff->drag = 2.5f;
                    // Slightly negative gravity lets the puff drift upwards while the chips below,
                    // with gravity 1, fall.
                    puff->gravity = -0.03f;
                    auto* chips =
                        effect_burst(*out, 6, c * 0.7f, end, 3.5f, 0.45f, 0.04f, 0.03f, 50);
                    chips->gravity = 1;
                    break;
                }
                case ImpactKind::Splinters: {
                    Color c{0.55f, 0.4f, 0.22f, 1}, end{0.55f, 0.4f, 0.22f, 0};
                    auto* chips = effect_burst(*out, 9, c, end, 3, 0.5f, 0.05f, 0.04f, 50);
                    chips->gravity = 1;
                    // A small pale puff that grows from 0.1 to 0.35 while the chips keep nearly
                    // the same size.
                    auto* puff = effect_burst(*out, 4, {0.7f, 0.62f, 0.5f, 0.6f},
                                              {0.7f, 0.62f, 0.5f, 0}, 1, 0.6f, 0.1f, 0.35f, 40);
                    puff->drag = 2.5f;
                    break;
                }
            }
            eng::destroy(o, life);
            return o;
        }};
}

// Combines a mist that spreads and slows down with smaller, faster drops. Both sit on the root
// itself, so unlike an impact they leave along the direction the object is spawned with.
eng::Prefab BloodPuffPrefab(const std::string& name, float life) {
    return eng::Prefab{name, [=](Scene& s) {
                           GameObject* o = s.create(name);
                           auto* mist =
                               effect_burst(*o, 10, {0.6f, 0.03f, 0.03f, 0.9f},
                                            {0.35f, 0.0f, 0.0f, 0}, 1.6f, 0.5f, 0.08f, 0.3f, 70);
                           mist->gravity = 0.4f;
                           // Drag stops the mist close to the wound; the drops have none set and
                           // fly on.
                           mist->drag = 2;
                           auto* drops = effect_burst(*o, 6, {0.5f, 0.0f, 0.0f, 1}, {0.3f, 0, 0, 0},
                                                      3, 0.45f, 0.035f, 0.03f, 60);
                           drops->gravity = 1.2f;
                           eng::destroy(o, life);
                           return o;
                       }};
}

}  // namespace game
