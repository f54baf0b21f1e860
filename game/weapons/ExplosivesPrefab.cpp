/*
 * Builds the explosives of a level and the effects they leave: throwable grenades and bottles,
 * barrels, mines, and a door that shares their spawner code. The prefab functions return templates
 * that refer to one another, a grenade carrying the explosion effect it will show. The Add
 * functions attach throwers to a player or soldier and hand them those templates, while the Build
 * functions place finished objects in the scene at once. Level entries reach the Build functions
 * through the kinds set up by register_prop_spawners, which check an entry's fields before
 * anything is created.
 */
#include "game/weapons/ExplosivesPrefab.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/fx/particle_burst.h"
#include "engine/fx/trail.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/content/LevelSpawners.h"
#include "game/enemies/Enemy_GranadeExplosion.h"
#include "game/enemies/Enemy_GranedeManager.h"
#include "game/scenes/ModelKit.h"
#include "game/vehicles/BarrelManager.h"
#include "game/vehicles/DoorRotate.h"
#include "game/vehicles/LandMineManager.h"
#include "game/weapons/FireBottleExposion.h"
#include "game/weapons/FireBottleManager.h"
#include "game/weapons/GrenadeExposion.h"
#include "game/weapons/GrenadeManager.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Transform;
using eng::Vec3;
using json = nlohmann::json;

// Emitters point their forward (+z) up.
GameObject* xp_emitter(Scene& s, Transform* parent, const std::string& name) {
    GameObject* o = s.create(name, parent);
    // Turning -90 degrees about x carries +z to +y. The rotation is local, so an emitter leans
    // along with its parent, as the wick does when a bottle tumbles.
    o->transform().set_local_rotation(eng::euler(-90, 0, 0));
    return o;
}

// Sets the values nearly every burst here needs and returns the component for the rest: spread,
// rate, drag, gravity and blending are left to the caller.
eng::ParticleBurst* xp_burst(GameObject* o, int count, Color from, Color to, float speed,
                             float life, float size, float end_size) {
    return eng::add_particle_burst(o, count, from, to, speed, life, size, end_size);
}

void xp_trail(GameObject* o, Color c, float width) {
    auto* t = o->add_component<eng::Trail>();
    t->color = c;
    t->width = width;
    t->time = 0;  // nothing trails while the projectile is in the hand
    t->min_distance = 0.1f;
}

// The look shared by the player's and the enemy's grenade. It carries no blast behaviour; the
// calling prefab adds the explosion component and its values.
GameObject* xp_grenade_body(Scene& s, const std::string& name) {
    GameObject* g = s.create(name);
    model::part(s, &g->transform(), "Body", eng::Shape::Sphere, {0.14f, 0.17f, 0.14f}, {0, 0, 0},
                eng::rgba(60, 75, 45));
    model::part(s, &g->transform(), "Lever", eng::Shape::Box, {0.03f, 0.08f, 0.02f}, {0, 0.1f, 0},
                eng::rgba(150, 150, 150));
    xp_trail(g, Color{0.9f, 0.9f, 0.8f, 0.7f}, 0.05f);
    return g;
}

// The look shared by both kinds of fire bottle, with a wick that already burns in the hand. As
// with the grenade body, the caller adds the component that makes it go off.
GameObject* xp_bottle_body(Scene& s, const std::string& name) {
    GameObject* g = s.create(name);
    model::part(s, &g->transform(), "Bottle", eng::Shape::Cylinder, {0.09f, 0.24f, 0.09f},
                {0, 0, 0}, Color{0.35f, 0.55f, 0.25f, 0.9f});
    model::part(s, &g->transform(), "Rag", eng::Shape::Box, {0.05f, 0.08f, 0.05f}, {0, 0.15f, 0},
                eng::rgba(230, 220, 190));
    GameObject* flame = xp_emitter(s, &g->transform(), "Wick");
    // Just above the rag, which is 0.08 tall around 0.15 and so ends at 0.19.
    flame->transform().set_local_position({0, 0.2f, 0});
    auto* f = xp_burst(flame, 2, Color{1, 0.7f, 0.2f, 1}, Color{1, 0.3f, 0.05f, 0}, 0.6f, 0.3f,
                       0.12f, 0.04f);
    f->rate = 30;
    f->spread = 25;
    f->additive = true;
    xp_trail(g, Color{1, 0.55f, 0.15f, 0.8f}, 0.06f);
    return g;
}

}  // namespace

eng::Prefab ExplosionEffectPrefab() {
    return eng::Prefab{
        "ExplosionEffect", [](Scene& s) {
            GameObject* root = s.create("ExplosionEffect");
            Transform* t = &root->transform();
            auto* flash = xp_burst(xp_emitter(s, t, "Flash"), 40, Color{1, 0.9f, 0.5f, 1},
                                   Color{1, 0.35f, 0.05f, 0}, 7, 0.45f, 0.7f, 1.6f);
            flash->additive = true;
            flash->drag = 2.5f;
            auto* fire = xp_burst(xp_emitter(s, t, "FireBall"), 24, Color{1, 0.55f, 0.1f, 1},
                                  Color{0.6f, 0.1f, 0, 0}, 3, 0.9f, 1.0f, 2.2f);
            fire->additive = true;
            fire->spread = 70;
            fire->drag = 1.5f;
            // Negative gravity makes fire and smoke rise, while the debris below has gravity 1 and
            // falls back.
            fire->gravity = -0.1f;
            auto* smoke = xp_burst(xp_emitter(s, t, "Smoke"), 30, Color{0.25f, 0.24f, 0.22f, 0.85f},
                                   Color{0.35f, 0.34f, 0.32f, 0}, 2.2f, 3.5f, 1.0f, 3.5f);
            smoke->spread = 60;
            smoke->drag = 0.9f;
            smoke->gravity = -0.06f;
            auto* debris = xp_burst(xp_emitter(s, t, "Debris"), 18, Color{0.2f, 0.17f, 0.12f, 1},
                                    Color{0.2f, 0.17f, 0.12f, 0.6f}, 8, 1.2f, 0.12f, 0.1f);
            debris->spread = 55;
            debris->gravity = 1.0f;
            // The disc is 0.02 thick around a height of 0.02, so it spans 0.01 to 0.03 and does
            // not coincide with ground at the effect's origin.
            model::without_shadow(model::part(s, t, "Scorch", eng::Shape::Cylinder,
                                              {2.4f, 0.02f, 2.4f}, {0, 0.02f, 0},
                                              Color{0.08f, 0.07f, 0.06f, 0.85f}));
            return root;
        }};
}

// The burning ground a fire bottle leaves. It also has no removal of its own, so its spawner
// decides how long it burns.
eng::Prefab FirePatchPrefab() {
    return eng::Prefab{
        "FirePatch", [](Scene& s) {
            GameObject* root = s.create("FirePatch");
            Transform* t = &root->transform();
            model::without_shadow(model::part(s, t, "Burning", eng::Shape::Cylinder,
                                              {3.2f, 0.03f, 3.2f}, {0, 0.03f, 0},
                                              Color{0.85f, 0.3f, 0.05f, 0.9f}));
            // Spans heights 0.025 to 0.075, while the wider disc below ends at 0.045; the embers'
            // top therefore shows above it instead of sharing its surface.
            model::without_shadow(model::part(s, t, "Embers", eng::Shape::Cylinder,
                                              {2.0f, 0.05f, 2.0f}, {0, 0.05f, 0},
                                              Color{1, 0.65f, 0.15f, 0.95f}));
            auto* flames = xp_burst(xp_emitter(s, t, "Flames"), 30, Color{1, 0.75f, 0.25f, 1},
                                    Color{0.9f, 0.2f, 0.02f, 0}, 1.6f, 0.9f, 0.7f, 0.2f);
            flames->additive = true;
            flames->spread = 35;
            // Only the flames, this patch's smoke and the bottle's wick set a rate; the bursts of
            // the explosion leave it at its default.
            flames->rate = 60;
            flames->gravity = -0.15f;
            auto* smoke = xp_burst(xp_emitter(s, t, "Smoke"), 6, Color{0.15f, 0.14f, 0.13f, 0.7f},
                                   Color{0.3f, 0.3f, 0.3f, 0}, 1.2f, 3.0f, 0.8f, 2.5f);
            smoke->rate = 8;
            smoke->spread = 20;
            smoke->gravity = -0.05f;
            return root;
        }};
}

eng::Prefab GrenadePrefab() {
    return eng::Prefab{"Grenade", [](Scene& s) {
                           GameObject* g = xp_grenade_body(s, "Grenade");
                           auto* b = g->add_component<GrenadeExposion>();
                           b->GrenadeExp_Radius = 5;
                           b->GrenadeExp_Effect = 600;
                           b->GrenadeExp_Lift = 1;
                           // Stores a template only; no effect object exists until something
                           // creates one from it.
                           b->GrenadeExpParticle = ExplosionEffectPrefab();
                           return g;
                       }};
}

eng::Prefab FireBottlePrefab() {
    return eng::Prefab{"FireBottle", [](Scene& s) {
                           GameObject* g = xp_bottle_body(s, "FireBottle");
                           auto* b = g->add_component<FireBottleExposion>();
                           // Reaches as far as the player's grenade but pushes half as hard: force
                           // 300 against 600 and lift 0.5 against 1.
                           b->FireBottleExp_Radius = 5;
                           b->FireBottleExp_Effect = 300;
                           b->FireBottleExp_Lift = 0.5f;
                           b->FireBottleExpParticle = FirePatchPrefab();
                           return g;
                       }};
}

eng::Prefab EnemyGrenadePrefab(float radius) {
    // The radius is copied into the lambda, so each grenade made from this template gets the same
    // one.
    return eng::Prefab{"EnemyGrenade", [radius](Scene& s) {
                           GameObject* g = xp_grenade_body(s, "EnemyGrenade");
                           auto* b = g->add_component<Enemy_GranadeExplosion>();
                           b->GrenadeExp_Radius = radius;
                           // Both effects are filled in because the same component serves grenades
                           // and petrol bombs. Force and lift are not set here and stay at the
                           // component's defaults.
                           b->GrenadeExpParticle = ExplosionEffectPrefab();
                           b->PetrolBombExpPartice = FirePatchPrefab();
                           return g;
                       }};
}

// Differs from EnemyGrenadePrefab only in its name and body; the component and its values are the
// same.
eng::Prefab EnemyPetrolBombPrefab(float radius) {
    return eng::Prefab{"EnemyPetrolBomb", [radius](Scene& s) {
                           GameObject* g = xp_bottle_body(s, "EnemyPetrolBomb");
                           auto* b = g->add_component<Enemy_GranadeExplosion>();
                           b->GrenadeExp_Radius = radius;
                           b->GrenadeExpParticle = ExplosionEffectPrefab();
                           b->PetrolBombExpPartice = FirePatchPrefab();
                           return g;
                       }};
}

// Gives the player a grenade thrower and a fire bottle thrower, both ready at once. The managers
// sit under a holder on the player, while the spawn point hangs from the hand and moves with it.
// The returned pointers refer to components in the scene and are valid only as long as those
// objects exist.
PlayerThrowers AddPlayerThrowers(Scene& s, GameObject& player, Transform& hand) {
    PlayerThrowers out;
    GameObject* holder = s.create("Throwers", &player.transform());
    // One spawn point serves both throwers, so moving it shifts grenades and bottles alike.
    GameObject* spawn = s.create("ThrowPos", &hand);

    GameObject* g = s.create("GrenadeManager", &holder->transform());
    auto* gm = g->add_component<GrenadeManager>();
    gm->GrenadeObj = GrenadePrefab();
    gm->GrenadePos = spawn;
    gm->GrenadeParent = &hand.game_object();
    gm->RangeValue = 30;
    gm->Is_GrenadeReady = true;
    // A first aim point 15 units ahead of the player, worked out once from the current position
    // and facing; place and turn the player before calling this.
    gm->Target = player.transform().position() + player.transform().forward() * 15.0f;
    out.grenade = gm;

    GameObject* f = s.create("FireBottleManager", &holder->transform());
    auto* fm = f->add_component<FireBottleManager>();
    fm->FireBottleObj = FireBottlePrefab();
    fm->FireBottlePos = spawn;
    fm->FireBottleParent = &hand.game_object();
    fm->RangeValue = 30;
    fm->Is_FireBottleReady = true;
    fm->Target = gm->Target;
    out.fire_bottle = fm;
    return out;
}

// Equips a soldier to throw both grenades and petrol bombs. `radius` is the blast radius built
// into both templates, `range` goes to the thrower itself.
Enemy_GranedeManager* AddEnemyThrower(Scene& s, GameObject& soldier, Transform* hand, float range,
                                      float radius) {
    // Without a hand the spawn point hangs from the soldier, and the offset below lifts it 1.5
    // units up and a little to the side and front. With a hand it sits exactly at the hand.
    Transform* h = hand ? hand : &soldier.transform();
    GameObject* pos = s.create("GrenadePos", h);
    if (!hand) pos->transform().set_local_position({0.3f, 1.5f, 0.2f});
    auto* t = soldier.add_component<Enemy_GranedeManager>();
    t->GrenadeObj = EnemyGrenadePrefab(radius);
    t->PetrolBombObj = EnemyPetrolBombPrefab(radius);
    // All four position and parent slots share this one object, so both weapons leave from the
    // same place.
    t->GrenadePos = pos;
    t->PetrolBombPos = pos;
    t->GrenadeParent = pos;
    t->PetrolBombParent = pos;
    t->RangeValue = range;
    return t;
}

// Places a barrel whose origin is at its base, so `position` is the point on the ground where it
// stands. Force and lift get standard values here, which xp_build_prop replaces for level entries.
GameObject* BuildBarrel(Scene& s, const Vec3& position, Transform* parent, float radius) {
    GameObject* b = s.create("Barrel", parent);
    // Blasts find barrels by this tag, so a barrel without it would not join a chain reaction.
    b->tag = "Barrel_Exp";
    b->transform().set_position(position);
    auto* col = b->add_component<eng::BoxCollider>();
    col->size = {0.62f, 0.92f, 0.62f};
    // Half of the height 0.92, so the box runs from 0 to 0.92 and just covers the lid, whose top
    // is at 0.915.
    col->center = {0, 0.46f, 0};
    b->add_component<eng::NavObstacle>();
    Transform* t = &b->transform();
    model::part(s, t, "Drum", eng::Shape::Cylinder, {0.6f, 0.9f, 0.6f}, {0, 0.45f, 0},
                eng::rgba(175, 35, 25));
    for (float y : {0.2f, 0.7f})
        model::part(s, t, "Rib", eng::Shape::Cylinder, {0.63f, 0.04f, 0.63f}, {0, y, 0},
                    eng::rgba(110, 25, 20));
    // Slightly wider than the 0.6 drum, so that the band shows on its surface instead of being
    // hidden inside it.
    model::part(s, t, "Hazard", eng::Shape::Cylinder, {0.615f, 0.12f, 0.615f}, {0, 0.45f, 0},
                eng::rgba(235, 190, 30));
    model::part(s, t, "Lid", eng::Shape::Cylinder, {0.56f, 0.02f, 0.56f}, {0, 0.905f, 0},
                eng::rgba(120, 120, 120));
    auto* m = b->add_component<BarrelManager>();
    m->BarrelExp_Radius = radius;
    m->BarrelExp_Effect = 800;
    m->BarrelExp_Lift = 1;
    m->BarrelExpParticle = ExplosionEffectPrefab();
    return b;
}

// Places a mine with its origin on the ground. It is put together like the barrel but has a rigid
// body as well, so the force of a nearby blast can move it.
GameObject* BuildLandMine(Scene& s, const Vec3& position, Transform* parent, float radius) {
    GameObject* m = s.create("LandMine", parent);
    // The tag by which blasts recognise a mine and set it off.
    m->tag = "LandMine_Exp";
    m->transform().set_position(position);
    auto* col = m->add_component<eng::BoxCollider>();
    col->size = {0.36f, 0.1f, 0.36f};
    // The box spans heights 0 to 0.1; the trigger knob, which reaches 0.13, stands out above it.
    col->center = {0, 0.05f, 0};
    auto* rb = m->add_component<eng::Rigidbody>();
    rb->mass = 2;
    // A disc this small spins up to hundreds of turns a second from the kick's torque and
    // launches itself off the ground; held upright it hops as a mine should.
    rb->freeze_rotation = true;
    m->add_component<eng::NavIgnore>();
    Transform* t = &m->transform();
    model::part(s, t, "Case", eng::Shape::Cylinder, {0.36f, 0.08f, 0.36f}, {0, 0.04f, 0},
                eng::rgba(70, 75, 50));
    model::part(s, t, "Ring", eng::Shape::Cylinder, {0.22f, 0.03f, 0.22f}, {0, 0.09f, 0},
                eng::rgba(45, 48, 35));
    model::part(s, t, "Trigger", eng::Shape::Cylinder, {0.07f, 0.04f, 0.07f}, {0, 0.11f, 0},
                eng::rgba(200, 40, 30));
    auto* lm = m->add_component<LandMineManager>();
    lm->LandMineExp_Radius = radius;
    lm->LandMineExp_Effect = 800;
    lm->LandMineExp_Lift = 1;
    lm->LandMineExpParticle = ExplosionEffectPrefab();
    return m;
}

// Builds two posts, a leaf on a hinge and a trigger volume, all as children of one root, so the
// root's position and yaw carry the whole door. The returned root has no DoorRotate itself; that
// component sits on the trigger child.
GameObject* BuildDoor(Scene& s, const Vec3& position, float yaw, Transform* parent) {
    GameObject* d = s.create("Door", parent);
    d->transform().set_position(position);
    d->transform().set_rotation(eng::euler(0, yaw, 0));
    Transform* t = &d->transform();
    const Color post = eng::rgba(90, 80, 70);
    // The posts are 0.25 wide, so their inner faces lie at -1.475 and 1.475 and leave an opening
    // of 2.95.
    for (float x : {-1.6f, 1.6f}) {
        GameObject* p =
            model::part(s, t, "Post", eng::Shape::Box, {0.25f, 2.4f, 0.25f}, {x, 1.2f, 0}, post);
        p->add_component<eng::BoxCollider>()->size = {0.25f, 2.4f, 0.25f};
        p->add_component<eng::NavObstacle>();
    }
    // The leaf hangs from a hinge at the right post and swings up out of the way.
    GameObject* hinge = s.create("Hinge", t);
    // The leaf is 2.9 wide and centred 1.45 to the left of the hinge, so closed it runs from x =
    // 1.45 to -1.45 and clears each post by 0.025. Changing the hinge's x, the leaf's width or its
    // offset means changing the others too.
    hinge->transform().set_local_position({1.45f, 1.1f, 0});
    model::part(s, &hinge->transform(), "Leaf", eng::Shape::Box, {2.9f, 2.0f, 0.1f}, {-1.45f, 0, 0},
                eng::rgba(140, 95, 50));
    // Thicker than the leaf by 0.01 on each face, so the stripe is visible from both sides.
    model::part(s, &hinge->transform(), "Stripe", eng::Shape::Box, {2.9f, 0.15f, 0.12f},
                {-1.45f, 0.5f, 0}, eng::rgba(235, 190, 30));
    GameObject* trig = s.create("DoorTrigger", t);
    // Raised by half of the box's height, so the trigger covers heights 0 to 2.
    trig->transform().set_local_position({0, 1, 0});
    auto* box = trig->add_component<eng::BoxCollider>();
    box->size = {3.0f, 2.0f, 7.0f};  // deep enough that the leaf is up before the player reaches it
    box->is_trigger = true;
    auto* door = trig->add_component<DoorRotate>();
    // The component turns this object rather than its own, so the trigger volume stays in place
    // while the leaf swings.
    door->Rotate_obj = hinge;
    return d;
}

namespace {

// Everything a prop entry sets; the blast values only for barrels and mines.
struct PropEntry {
    std::string name;
    Placement at;
    float radius = 5, force = 800, lift = 1;
};

// Reads one entry into `d` and returns false at the first bad field, leaving the reason in the
// reader. `d` comes in with its defaults. For a door `blast` is false and radius, force and lift
// are not looked at. `f` is the path of the entry used in error messages, and is empty when the
// entry stands alone.
bool xp_read_prop(LevelReader& r, const json& e, const std::string& f, bool blast, PropEntry& d) {
    if (!r.object(e, f.empty() ? "(entry)" : f)) return false;
    bool ok = r.opt_string(e, f, "name", d.name) && r.opt_vec3(e, f, "position", d.at.position) &&
              r.opt_number(e, f, "yaw", d.at.yaw);
    if (!ok || !blast) return ok;
    ok = r.opt_number(e, f, "radius", d.radius) && r.opt_number(e, f, "force", d.force) &&
         r.opt_number(e, f, "lift", d.lift);
    // Written as a negated comparison so that a value that is not a number fails too; 0 and -1 are
    // refused, 0.1 passes. Testing `ok` first keeps an earlier error from being replaced by a
    // later one.
    if (ok && !(d.radius > 0)) ok = r.fail(LevelReader::at(f, "radius"), "must be above 0");
    // Zero is allowed here, unlike for the radius: such a blast has no push but keeps its reach.
    // The lift has no limit at all.
    if (ok && d.force < 0) ok = r.fail(LevelReader::at(f, "force"), "must be 0 or more");
    return ok;
}

// Turns a checked entry into an object. Any type other than "barrel" and "mine" becomes a door, so
// a new kind needs its own branch here as well as its registration.
GameObject* xp_build_prop(const std::string& type, const PropEntry& d, Scene& s,
                          Transform* parent) {
    GameObject* o = nullptr;
    if (type == "barrel") {
        o = BuildBarrel(s, d.at.position, parent, d.radius);
        // Not tested for null, because BuildBarrel has just added the component; the mine branch
        // relies on BuildLandMine in the same way.
        auto* b = o->get_component<BarrelManager>();
        b->BarrelExp_Effect = d.force;
        b->BarrelExp_Lift = d.lift;
    } else if (type == "mine") {
        o = BuildLandMine(s, d.at.position, parent, d.radius);
        auto* m = o->get_component<LandMineManager>();
        m->LandMineExp_Effect = d.force;
        m->LandMineExp_Lift = d.lift;
    } else {
        // Returns early because BuildDoor takes the yaw itself; the other two are turned below.
        return BuildDoor(s, d.at.position, d.at.yaw, parent);
    }
    // Turning the root after building is enough, since the visible parts are its children and
    // follow it.
    o->transform().set_rotation(eng::euler(0, d.at.yaw, 0));
    return o;
}

// Makes the validate and build pair for one type. Both go through xp_read_prop with the same
// `blast` flag, so an entry that passes validation is also accepted when it is built.
SpawnerKind xp_prop_kind(const std::string& type, const std::string& default_name) {
    const bool blast = type != "door";
    SpawnerKind k;
    k.validate = [blast](LevelReader& r, const json& e, const std::string& f) {
        // Filled and thrown away; validation wants only the verdict and the error held by the
        // reader.
        PropEntry scratch;
        return xp_read_prop(r, e, f, blast, scratch);
    };
    // Type and name are copied into the lambda, because the kind is kept and used after this
    // function has returned.
    k.build = [type, default_name, blast](Scene& s, const json& e, Transform* parent) {
        // Read in full before anything is made, so a bad field builds nothing.
        LevelReader r("prop entry");
        PropEntry d;
        // Set before reading, so an entry without a name keeps it.
        d.name = default_name;
        if (!xp_read_prop(r, e, "", blast, d)) {
            eng::Log::error(type + " entry: \"" + r.error().field + "\" " + r.error().message);
            // The cast gives this return the same type as the one below, which a lambda without a
            // declared return type requires. Callers get null for a bad entry.
            return static_cast<GameObject*>(nullptr);
        }
        GameObject* o = xp_build_prop(type, d, s, parent);
        // Replaces the fixed name given by the Build function with the entry's own or the default.
        o->name = d.name;
        return o;
    };
    return k;
}

}  // namespace

// Registers the three prop types. Each key matches the type string passed beside it, which selects
// the branch in xp_build_prop; the second string names objects whose entry gives no name.
void register_prop_spawners(LevelSpawners& kinds) {
    kinds.Props["barrel"] = xp_prop_kind("barrel", "Barrel");
    kinds.Props["mine"] = xp_prop_kind("mine", "LandMine");
    kinds.Props["door"] = xp_prop_kind("door", "Door");
}

}  // namespace game
