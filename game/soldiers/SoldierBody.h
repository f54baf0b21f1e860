#pragma once
#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/core/mesh.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

// The colours of one uniform: a team and a variant of it.
struct SoldierLook {
    eng::Color uniform, trousers, vest, helmet, skin, boots, pack, gloves;
    bool backpack = true;
    float rim = 0.7f;  // light along the silhouette, so the figure reads against the scenery

    static SoldierLook Enemy(int variant = 0);           // slate uniforms, dark helmets
    static SoldierLook Player();                         // olive with a tan vest
    static SoldierLook Squad(int variant = 0);           // the player's side, lighter green
    static SoldierLook Marked(const SoldierLook& base);  // the aimed-at variant: warm tint
};

// The joints of a soldier body, in the order the skeleton holds them.
enum class SoldierJoint {
    Pelvis,
    Spine,
    Chest,
    Head,
    ShoulderL,
    ElbowL,
    ShoulderR,
    ElbowR,
    HipL,
    KneeL,
    HipR,
    KneeR,
    Gun,  // the gun's place in the hands, below the chest
    Count
};
inline constexpr int kSoldierJoints = int(SoldierJoint::Count);

// One built body: its skeleton, the gun anchor the hands reach for, and its meshes.
class SoldierBody : public eng::Component {
public:
    static constexpr float kUpperArm = 0.29f, kForearm = 0.27f;
    eng::Skeleton skeleton;
    eng::Ref<eng::GameObject> gun_anchor;  // guns go below this object
    eng::Vec3 gun_rest{0, 0, 0};           // its place in the chest's space
    eng::Ref<eng::GameObject> grip_right, grip_left;
    eng::Vec3 shoulder_left{0, 0, 0}, shoulder_right{0, 0, 0};  // in the chest's space
    std::vector<eng::Ref<eng::MeshRenderer>> parts;
    // How many times a pose was put on this body (frames drawn while it was visible).
    int poses_applied = 0;
};

// Builds a soldier under `parent`: feet at the parent's origin, facing +z, 1.8 m tall, made of
// a pelvis, torso with vest (and backpack), head with helmet, upper and lower arms with hands,
// upper and lower legs with boots. With `gun` a rifle sits in its hands at the gun anchor; a
// caller that keeps its own gun objects puts them under `gun_anchor` instead. `gun_anchor_at`
// is where the anchor rests in the parent's space (where an unposed body holds its gun).
SoldierBody* BuildSoldierBody(eng::Scene& s, eng::Transform& parent, const std::string& name,
                              const SoldierLook& look, bool gun = true,
                              eng::Vec3 gun_anchor_at = {0.14f, 1.33f, 0.3f});

// Builds its soldier body the first time its object becomes active, so soldiers that never
// show (later waves, other levels, the dead body of one still standing) cost nothing: no parts
// exist for them, and a frame's work does not grow with them.
class SoldierBodyOnDemand : public eng::Component {
public:
    SoldierLook look = SoldierLook::Enemy();
    bool gun = false;
    eng::Vec3 gun_anchor_at{0.14f, 1.33f, 0.3f};
    eng::Ref<SoldierBody> body;
    void awake() override;
};

}  // namespace game
