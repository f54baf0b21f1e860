/*
 * Chooses soldier colour schemes and builds the articulated body from simple shapes. The builder
 * makes a tree of joints from the pelvis outwards, hangs the visible parts on them, and records
 * the parts, gun grips and joints in a SoldierBody for other code to pose. Left is -x and forward
 * is +z throughout. An on-demand component runs the same builder when it awakes without a body.
 */
#include "game/soldiers/SoldierBody.h"

#include "game/scenes/ModelKit.h"

namespace game {

using eng::Color;
using eng::GameObject;
using eng::Shape;
using eng::Surface;
using eng::Transform;
using eng::Vec3;

SoldierLook SoldierLook::Enemy(int variant) {
    SoldierLook l;
    // Cool greys and blues read against mud, sand and grass alike.
    static const Color uniforms[] = {eng::rgba(70, 82, 98), eng::rgba(88, 84, 92),
                                     eng::rgba(62, 74, 70)};
    // The double remainder keeps the index in 0..2 for negative variants too: -1 gives -1, then 2,
    // then 2.
    l.uniform = uniforms[(variant % 3 + 3) % 3];
    l.trousers = {l.uniform.r * 0.8f, l.uniform.g * 0.8f, l.uniform.b * 0.8f, 1};
    l.vest = eng::rgba(40, 42, 48);
    l.helmet = eng::rgba(36, 38, 42);
    l.skin = eng::rgba(196, 150, 120);
    l.boots = eng::rgba(28, 26, 24);
    l.pack = eng::rgba(54, 56, 60);
    l.gloves = eng::rgba(30, 30, 32);
    // Even variants carry the pack, zero and negative even numbers included.
    l.backpack = variant % 2 == 0;
    return l;
}

SoldierLook SoldierLook::Player() {
    SoldierLook l;
    l.uniform = eng::rgba(92, 108, 66);
    l.trousers = eng::rgba(78, 88, 58);
    l.vest = eng::rgba(150, 128, 88);
    l.helmet = eng::rgba(84, 96, 60);
    l.skin = eng::rgba(205, 160, 128);
    l.boots = eng::rgba(52, 40, 30);
    l.pack = eng::rgba(84, 90, 58);
    l.gloves = eng::rgba(60, 52, 42);
    l.rim = 0.35f;
    return l;
}

// Starts from the player's look, so a change to the player's helmet, skin, trousers or gear
// colours also changes the squad.
SoldierLook SoldierLook::Squad(int variant) {
    SoldierLook l = Player();
    static const Color uniforms[] = {eng::rgba(104, 124, 72), eng::rgba(96, 116, 86)};
    l.uniform = uniforms[(variant % 2 + 2) % 2];
    l.vest = eng::rgba(170, 150, 100);
    l.rim = 0.6f;
    return l;
}

SoldierLook SoldierLook::Marked(const SoldierLook& base) {
    SoldierLook l = base;
    auto warm = [](Color c) {
        return Color{c.r * 0.6f + 0.35f, c.g * 0.55f + 0.08f, c.b * 0.5f, 1};
    };
    l.uniform = warm(base.uniform);
    l.trousers = warm(base.trousers);
    l.vest = warm(base.vest);
    l.rim = 1.0f;
    return l;
}

namespace {

// Heights of the joints above the feet, standing.
constexpr float kHipHeight = 0.95f;
// These lengths place the joints as well as size the meshes, so changing one moves the knee or the
// boot and the hip height has to follow.
constexpr float kThigh = 0.44f, kShin = 0.43f;

}  // namespace

// Creates everything in the scene under the given parent and returns the component on the new
// root. The gun anchor position is measured from that root, at the feet, not from the chest.
SoldierBody* BuildSoldierBody(eng::Scene& s, Transform& parent, const std::string& name,
                              const SoldierLook& look, bool gun, Vec3 gun_anchor_at) {
    GameObject* root = s.create(name, &parent);
    auto* body = root->add_component<SoldierBody>();
    // Creates a mesh under a joint, gives it the look's rim value and adds it to the body's part
    // list. Meshes made by calling model::part directly would miss both.
    auto part = [&](Transform& p, const char* n, Shape sh, Vec3 size, Vec3 at, Color c,
                    Surface surf, Vec3 e = {0, 0, 0}) {
        GameObject* o = model::part(s, p, n, sh, size, at, c, e, surf);
        auto* m = o->get_component<eng::MeshRenderer>();
        m->rim = look.rim;
        body->parts.emplace_back(m);
        return o;
    };
    const Surface cloth = Surface::Cloth;

    // Joint heights add up down the tree: the pelvis is at 0.98, the spine at 1.08, the chest at
    // 1.30 and the head joint at 1.56.
    GameObject* pelvis = model::point(s, root->transform(), "Pelvis", {0, kHipHeight + 0.03f, 0});
    Transform& pt = pelvis->transform();
    part(pt, "Hips", Shape::Box, {0.34f, 0.2f, 0.22f}, {0, -0.02f, 0}, look.trousers, cloth);
    part(pt, "Belt", Shape::Box, {0.36f, 0.05f, 0.24f}, {0, 0.08f, 0},
         model::shade(look.vest, 0.7f), cloth);

    GameObject* spine = model::point(s, pt, "Spine", {0, 0.1f, 0});
    GameObject* chest = model::point(s, spine->transform(), "Chest", {0, 0.22f, 0});
    Transform& ct = chest->transform();
    part(spine->transform(), "Belly", Shape::Box, {0.32f, 0.24f, 0.2f}, {0, 0.1f, 0}, look.uniform,
         cloth);
    part(ct, "Torso", Shape::Box, {0.4f, 0.34f, 0.22f}, {0, 0.06f, 0}, look.uniform, cloth);
    part(ct, "Vest", Shape::Box, {0.42f, 0.3f, 0.27f}, {0, 0.02f, 0.01f}, look.vest, cloth);
    part(ct, "Pouches", Shape::Box, {0.3f, 0.1f, 0.06f}, {0, -0.07f, 0.16f},
         model::shade(look.vest, 0.85f), cloth);
    if (look.backpack)
        part(ct, "Backpack", Shape::Box, {0.28f, 0.32f, 0.13f}, {0, 0.04f, -0.18f}, look.pack,
             cloth);
    for (int side = -1; side <= 1; side += 2)
        part(ct, side < 0 ? "ShoulderPadL" : "ShoulderPadR", Shape::Sphere, {0.15f, 0.15f, 0.15f},
             {0.19f * float(side), 0.17f, 0}, look.uniform, cloth);

    GameObject* head = model::point(s, ct, "Head", {0, 0.26f, 0.01f});
    Transform& ht = head->transform();
    part(ht, "Neck", Shape::Cylinder, {0.1f, 0.07f, 0.1f}, {0, 0.02f, 0}, look.skin, Surface::Skin);
    part(ht, "Face", Shape::Sphere, {0.21f, 0.21f, 0.21f}, {0, 0.14f, 0.01f}, look.skin,
         Surface::Skin);
    part(ht, "Helmet", Shape::Sphere, {0.27f, 0.27f, 0.27f}, {0, 0.18f, -0.02f}, look.helmet,
         Surface::Metal);
    part(ht, "HelmetRim", Shape::Cylinder, {0.29f, 0.025f, 0.29f}, {0, 0.15f, -0.015f},
         model::shade(look.helmet, 0.85f), Surface::Metal);

    // Arms hang from the shoulders along -y; the hands end them.
    const float sx = 0.2f, sy = 0.17f;
    // Slots run left shoulder, left elbow, right shoulder, right elbow; the joint table at the end
    // relies on this order.
    GameObject* arm_joints[4] = {};
    for (int side = -1; side <= 1; side += 2) {
        bool left = side < 0;
        GameObject* sh =
            model::point(s, ct, left ? "ShoulderL" : "ShoulderR", {sx * float(side), sy, 0});
        // Centred halfway down the bone and given 0.06 extra length, so that it overlaps its
        // neighbours and a bent arm shows no gap.
        part(sh->transform(), "UpperArm", Shape::Capsule,
             {0.11f, SoldierBody::kUpperArm + 0.06f, 0.11f}, {0, -SoldierBody::kUpperArm * 0.5f, 0},
             look.uniform, cloth);
        GameObject* el = model::point(s, sh->transform(), left ? "ElbowL" : "ElbowR",
                                      {0, -SoldierBody::kUpperArm, 0});
        part(el->transform(), "Forearm", Shape::Capsule, {0.095f, SoldierBody::kForearm, 0.095f},
             {0, -SoldierBody::kForearm * 0.45f, 0}, look.uniform, cloth);
        part(el->transform(), "Hand", Shape::Sphere, {0.095f, 0.095f, 0.095f},
             {0, -SoldierBody::kForearm, 0.01f}, look.gloves, Surface::Cloth);
        arm_joints[left ? 0 : 2] = sh;
        arm_joints[left ? 1 : 3] = el;
    }
    // The same chest-space positions as the shoulder joints above, so the two must change
    // together.
    body->shoulder_left = {-sx, sy, 0};
    body->shoulder_right = {sx, sy, 0};

    // Same layout as the arms: left hip, left knee, right hip, right knee.
    GameObject* leg_joints[4] = {};
    for (int side = -1; side <= 1; side += 2) {
        bool left = side < 0;
        GameObject* hip =
            model::point(s, pt, left ? "HipL" : "HipR", {0.1f * float(side), -0.05f, 0});
        part(hip->transform(), "Thigh", Shape::Capsule, {0.16f, kThigh + 0.08f, 0.16f},
             {0, -kThigh * 0.5f, 0}, look.trousers, cloth);
        GameObject* knee =
            model::point(s, hip->transform(), left ? "KneeL" : "KneeR", {0, -kThigh, 0});
        part(knee->transform(), "Shin", Shape::Capsule, {0.13f, kShin, 0.13f},
             {0, -kShin * 0.5f + 0.02f, 0}, look.trousers, cloth);
        // The sole meets the ground: the hip joint is at 0.93, less 0.44 and 0.43 leaves 0.06,
        // which is half the boot's height of 0.12.
        part(knee->transform(), "Boot", Shape::Box, {0.13f, 0.12f, 0.27f},
             {0, -kShin + 0.0f, 0.04f}, look.boots, Surface::Plain);
        leg_joints[left ? 0 : 2] = hip;
        leg_joints[left ? 1 : 3] = knee;
    }

    // The gun anchor rests where the caller wants the gun of an unposed body.
    const Vec3 chest_rest{0, kHipHeight + 0.03f + 0.1f + 0.22f, 0};
    // The subtraction turns a position from the feet into one from the chest, so a requested
    // height of 1.35 becomes 0.05. It holds only while chest_rest matches the offsets used for
    // pelvis, spine and chest above.
    GameObject* anchor = model::point(s, ct, "GunAnchor", gun_anchor_at - chest_rest);
    body->gun_anchor = anchor;
    body->gun_rest = anchor->transform().local_position();
    // The grips are children of the anchor, so they follow the gun wherever it is moved. They and
    // the anchor exist even when no gun is drawn.
    body->grip_right = model::point(s, anchor->transform(), "GripR", {0, -0.05f, -0.06f});
    body->grip_left = model::point(s, anchor->transform(), "GripL", {-0.01f, -0.04f, 0.15f});
    if (gun) {
        Transform& at = anchor->transform();
        part(at, "Rifle", Shape::Box, {0.06f, 0.1f, 0.62f}, {0, 0, 0.12f}, eng::rgba(38, 38, 42),
             Surface::Metal);
        part(at, "Stock", Shape::Box, {0.05f, 0.12f, 0.2f}, {0, -0.03f, -0.25f},
             eng::rgba(60, 48, 36), Surface::Wood);
        part(at, "Magazine", Shape::Box, {0.04f, 0.16f, 0.07f}, {0, -0.1f, 0.08f},
             eng::rgba(30, 30, 32), Surface::Metal);
        // Turned 90 degrees about x so that the cylinder's long axis points forward. It spans 0.40
        // to 0.70, starting just inside the rifle body, which ends at 0.43.
        part(at, "Barrel", Shape::Cylinder, {0.03f, 0.3f, 0.03f}, {0, 0.01f, 0.55f},
             eng::rgba(25, 25, 28), Surface::Metal, {90, 0, 0});
    }

    body->skeleton.set_root(*root);
    // Joints are added in this order, so code that addresses them by index depends on it. The list
    // has 13 entries: a smaller kSoldierJoints would not compile, and a larger one would leave
    // null pointers for the loop below to dereference.
    GameObject* joints[kSoldierJoints] = {
        pelvis,        spine,         chest,         head,          arm_joints[0],
        arm_joints[1], arm_joints[2], arm_joints[3], leg_joints[0], leg_joints[1],
        leg_joints[2], leg_joints[3], anchor};
    for (GameObject* j : joints) body->skeleton.add_joint(*j);
    return body;
}

// A body assigned beforehand is kept. Otherwise the look, gun and anchor settings are read here
// once, so they must be set before this runs; later changes do not reach the built body.
void SoldierBodyOnDemand::awake() {
    if (!body)
        body =
            BuildSoldierBody(game_object().scene(), transform(), "Body", look, gun, gun_anchor_at);
}

}  // namespace game
