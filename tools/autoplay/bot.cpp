#include "tools/autoplay/bot.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/touch_controls.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/hud/CombatFeedback.h"
#include "game/weapons/MedKitPickup.h"
#include "game/weapons/ShotTargets.h"

namespace autoplay {

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

constexpr int kFirePointer = 7;
constexpr float kRad = 57.29578f;
constexpr float kTapInterval = 0.3f;
constexpr float kVehicleRange = 60.0f;
constexpr float kVehicleRangeStanding = 45.0f;  // a standing player keeps to the soldiers longer
constexpr float kMountReach = 25.0f;            // a mounted gun farther off is not walked to
constexpr float kMountCommit = 4.0f;   // metres from a mount point within which it is gone on to
constexpr float kGunArc = 50.0f;       // degrees either side of its rest the gun is turned to
constexpr float kGunIdleLeave = 3.0f;  // seconds with nothing in the gun's arc before leaving it

// Names of Bot::Part, in its order.
constexpr const char* kBotPartNames[] = {
    "Obj_LC",        "LevelComplete", "Obj_LF",       "LevelFail",         "mg_Help",
    "mg_Pause",      "mg_Revive",     "PlayArea",     "JoyStick_Movement", "TouchPad",
    "JoyStick_Fire", "Btn_Getup",     "Btn_Reload",   "Btn_AssaultZoom",   "Text_Health",
    "Btn_Sniper",    "SniperScope",   "Btn_MedKit",   "Text_MedKitCount",  "SwipeToRotateHelp",
    "CrouchHelp",    "Btn_Grenade",   "Text_Grenade", "VulcanHeat"};

float wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

float yaw_of(const Vec3& d) {
    return std::atan2(d.x, d.z) * kRad;
}

float pitch_of(const Vec3& d) {
    float len = glm::length(d);
    return len > 1e-6f ? std::asin(eng::clampf(d.y / len, -1, 1)) * kRad : 0.0f;
}

GameObject* shown_child(GameObject* page, const char* name) {
    if (!page) return nullptr;
    GameObject* c = page->find_child(name);
    return c && c->active_in_hierarchy() ? c : nullptr;
}

bool belongs_to(const GameObject* part, const GameObject* root) {
    for (const eng::Transform* t = part ? &part->transform() : nullptr; t; t = t->parent())
        if (&t->game_object() == root) return true;
    return false;
}

// A soldier lying dead shows its dead body; a standing one its normal or marked body. A squad
// soldier shows its state by falling; its hit box (`box`, if it has one) knows its health.
bool looks_alive(const GameObject& soldier, const game::SquadHitBoxTarget* box) {
    if (box) return box->SoldierHealth() > 0;
    GameObject* normal = soldier.find_child("Model/Mesh_Normal");
    GameObject* marked = soldier.find_child("Model/Mesh_Marked");
    if (!normal && !marked) return true;
    return (normal && normal->active_in_hierarchy()) || (marked && marked->active_in_hierarchy());
}

// Vehicles and aircraft by the tag of their root: their health shows on their health bars and
// in their smoke, so a person knows when one is done.
bool is_machine_tag(std::string_view tag) {
    using namespace std::string_view_literals;
    return tag == "GunTruck_Ammo"sv || tag == "Panzer"sv || tag == "Drone"sv ||
           tag == "Helicopter"sv || tag == "AirCraft"sv;
}

bool is_air_machine_tag(std::string_view tag) {
    using namespace std::string_view_literals;
    return tag == "Drone"sv || tag == "Helicopter"sv || tag == "AirCraft"sv;
}

float machine_health(const GameObject& o) {
    if (auto* t = o.get_component<game::GunTruckTarget>()) return t->Vehicle_Health;
    if (auto* t = o.get_component<game::PanzerTarget>()) return t->Panzer_Health;
    if (auto* t = o.get_component<game::DroneTarget>()) return t->DroneHealth;
    if (auto* t = o.get_component<game::HelicopterTarget>()) return t->HelicopterHealth;
    if (auto* t = o.get_component<game::BomberTarget>()) return t->Plane_Health;
    return 0;
}

bool machine_alive(const GameObject& o) {
    if (auto* t = o.get_component<game::GunTruckTarget>()) return t->Vehicle_Health > 0;
    if (auto* t = o.get_component<game::PanzerTarget>()) return t->Panzer_Health > 0;
    if (auto* t = o.get_component<game::DroneTarget>()) return t->DroneHealth > 0;
    if (auto* t = o.get_component<game::HelicopterTarget>()) return t->HelicopterHealth > 0;
    if (auto* t = o.get_component<game::BomberTarget>()) return t->Plane_Health > 0;
    return false;
}

// The component that keeps a machine's health, first in the order machine_health reads them,
// and which of the five it is (`which`, 0 to 4).
eng::Component* machine_health_holder(const GameObject& o, int* which = nullptr) {
    eng::Component* found = nullptr;
    int w = 0;
    if (auto* t = o.get_component<game::GunTruckTarget>())
        found = t, w = 0;
    else if (auto* t = o.get_component<game::PanzerTarget>())
        found = t, w = 1;
    else if (auto* t = o.get_component<game::DroneTarget>())
        found = t, w = 2;
    else if (auto* t = o.get_component<game::HelicopterTarget>())
        found = t, w = 3;
    else if (auto* t = o.get_component<game::BomberTarget>())
        found = t, w = 4;
    if (which) *which = w;
    return found;
}

bool is_machine(const GameObject& o) {
    return is_machine_tag(o.tag) && machine_health_holder(o);
}

[[maybe_unused]] bool is_air_tag(const std::string& tag) {
    return tag == "Drone" || tag == "Helicopter" || tag == "AirCraft";
}

// A ground vehicle this close has the player in its gun's reach.
constexpr float kVehicleThreat = 36.0f;

// 0: a helicopter or drone (they shoot from above, past any cover), 1: a bomber, 2: a ground
// vehicle within its reach, 3: a soldier, 4: a vehicle farther off. Soldiers go before a
// vehicle that cannot reach the player: the vehicle's end sends the player running on, past
// whoever is left standing.
int threat_rank(const GameObject& o, float distance, bool machine) {
    using namespace std::string_view_literals;
    if (!machine) return 3;
    const std::string_view tag = o.tag;
    if (tag == "Helicopter"sv || tag == "Drone"sv) return 0;
    if (tag == "AirCraft"sv) return 1;
    return distance <= kVehicleThreat ? 2 : 4;
}
int threat_rank(const GameObject& o, float distance) {
    return threat_rank(o, distance, is_machine(o));
}

// The soldier, vehicle or aircraft an object belongs to, or null.
GameObject* soldier_of(GameObject* part) {
    for (eng::Transform* t = part ? &part->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->game_object();
        if (std::string_view(o.tag) == "Enemy" || is_machine(o)) return &o;
    }
    return nullptr;
}

// The 8 m square of ground a point lies in, as one number.
int64_t ground_cell(const Vec3& p) {
    const auto cx = int64_t(std::floor(p.x / 8.0f)), cz = int64_t(std::floor(p.z / 8.0f));
    return cx * 1000003 + cz;
}

// A barrel this close to the player would burn the player too.
constexpr float kBarrelTooClose = 7.0f;

// First thing a line from `from` along `dir` meets; `mask` leaves out the player's own body.
bool first_hit(const Vec3& from, const Vec3& dir, float range, eng::LayerMask mask,
               eng::RaycastHit& out) {
    return eng::Physics::raycast(from, dir, range, mask, &out);
}

}  // namespace

Bot::Settings Bot::average_player() {
    Settings s;
    s.aim_gain = 0.03f;
    s.max_look_rate = 70.0f;
    s.engage_range = 25.0f;
    s.scan_rate = 80.0f;
    s.bound_time = 3.0f;
    s.bound_look = 120.0f;
    s.reaction_time = 0.5f;
    s.aim_wobble = 1.2f;
    s.move_wobble = 4.0f;
    s.settle_time = 0.35f;
    s.fire_cone = 2.5f;
    s.burst_time = 0.6f;
    s.burst_pause = 0.7f;
    s.take_cover = false;
    s.read_damage_arrows = false;
    return s;
}

Bot::Bot() : Bot(Settings{}) {}
Bot::Bot(Settings s) : cfg_(s) {}

Bot::~Bot() {
    if (eng::Engine::has_current()) release_all();
}

// Looks the scene over for the controls, pages and soldiers it shows; repeated twice a second,
// so a wave that appears is noticed without searching every object on every frame.
void Bot::refresh_index() {
    if (now() - indexed_at_ < 0.5f && player_) return;
    indexed_at_ = now();
    // Nothing made, removed, moved or switched since the last look: the index still holds.
    auto& scenes = eng::Engine::current().scenes();
    const IndexedAt at{eng::scene_changes(), &scenes.active(), scenes.kept().objects().size(),
                       scenes.active().objects().size()};
    if (player_ && at == indexed_at_state_) return;
    indexed_at_state_ = at;
    for (auto& r : parts_) r = {};
    // What was known of an object still there is kept: its hit boxes are not searched again.
    std::vector<Known> before = std::move(soldiers_);
    std::unordered_map<const GameObject*, Known*> known_before;
    known_before.reserve(before.size());
    for (Known& k : before)
        if (GameObject* o = k.object.get()) known_before.emplace(o, &k);
    soldiers_.clear();
    index_of_.clear();
    mounts_.clear();
    player_ = {};
    cam_ = eng::Camera::main();
    static const std::unordered_map<std::string_view, Part> kParts = [] {
        std::unordered_map<std::string_view, Part> m;
        for (size_t i = 0; i < size_t(Part::Count); ++i) m.emplace(kBotPartNames[i], Part(i));
        return m;
    }();
    static const std::bitset<64> kPartNameLengths = [] {
        std::bitset<64> b;
        for (size_t i = 0; i < size_t(Part::Count); ++i) {
            const size_t n = std::string_view(kBotPartNames[i]).size();
            if (n < b.size()) b.set(n);
        }
        return b;
    }();
    using namespace std::string_view_literals;
    auto& sm = eng::Engine::current().scenes();
    for (eng::Scene* sc : {&sm.kept(), &sm.active()})
        for (auto& o : sc->objects()) {
            if (!o || o->is_destroying()) continue;
            // Tags are compared as views: a length differs first, without a character read.
            const std::string_view tag = o->tag;
            const bool enemy = tag == "Enemy"sv;
            if (enemy || is_machine_tag(tag)) {
                Known k;
                auto was = known_before.find(o.get());
                const eng::Component* h =
                    was == known_before.end() ? nullptr : was->second->health.get();
                if (was != known_before.end() &&
                    (was->second->holder == Known::kNoHolder || (h && !h->is_destroyed()))) {
                    k = std::move(*was->second);
                    k.machine = k.holder != Known::kNoHolder && is_machine_tag(o->tag);
                } else {
                    k = know(*o);
                }
                if (k.machine || enemy) {
                    index_of_[o.get()] = soldiers_.size();
                    soldiers_.push_back(std::move(k));
                }
            }
            if (!player_ && tag == "Player"sv) player_ = o.get();
            if (tag == "VulcanGun_Point"sv && o->active_in_hierarchy())
                mounts_.emplace_back(o.get());
            if (o->name.size() >= kPartNameLengths.size() || !kPartNameLengths[o->name.size()])
                continue;  // no part has a name this long: skip the hash
            auto it = kParts.find(o->name);
            if (it != kParts.end() && !parts_[size_t(it->second)])
                parts_[size_t(it->second)] = o.get();
        }
    index_player_layers();
}

// The player's own body is not in the way of what the player looks at.
void Bot::index_player_layers() {
    sight_mask_ = eng::Layers::kDefaultRaycast;
    if (!player_) return;
    for (eng::Collider* c : player_->get_components_in_children<eng::Collider>(true))
        sight_mask_ &= ~eng::Layers::bit(c->game_object().layer);
}

GameObject* Bot::shown(Part part) const {
    GameObject* o = parts_[size_t(part)].get();
    return o && o->active_in_hierarchy() ? o : nullptr;
}

GameObject* Bot::player_object() const {
    return player_.get();
}

void Bot::note_activity(const char* what) {
    if (activity_ == what) return;
    activity_ = what;
    if (!cfg_.trace) return;
    Vec3 p = player_ ? player_->transform().position() : Vec3{0, 0, 0};
    char buf[160];
    std::snprintf(buf, sizeof buf, "%7.2f %-10s health %3.0f at (%.1f, %.1f) crouched %d", now(),
                  what, health(), p.x, p.z, int(crouched()));
    cfg_.trace(buf);
}

float Bot::now() const {
    return eng::Time::unscaled_time();
}

Vec2 Bot::view_angles() const {
    eng::Camera* cam = cam_.get();
    if (!cam) return {0, 0};
    Vec3 f = cam->transform().forward();
    return {yaw_of(f), pitch_of(f)};
}

// ---- perception ----

// For the trace: what was about when the player was hurt (the bot itself does not read this).
void Bot::trace_hurt(float amount) const {
    GameObject* p = player_object();
    if (!p) return;
    const Vec3 at = p->transform().position();
    std::string line;
    char buf[200];
    std::snprintf(buf, sizeof buf, "%7.2f hurt %.0f crouched %d near:", now(), amount,
                  int(crouched()));
    line = buf;
    for (const Known& k : soldiers_) {
        GameObject* o = k.object.get();
        if (!o || !o->active_in_hierarchy() || !alive(k)) continue;
        const float d = glm::length(o->transform().position() - at);
        if (d > 60) continue;
        std::snprintf(buf, sizeof buf, " %s@%.0f", known_machine(k) ? o->tag.c_str() : "soldier",
                      d);
        line += buf;
    }
    cfg_.trace(line);
}

std::vector<Bot::Sighting> Bot::visible_soldiers() const {
    std::vector<Sighting> out;
    eng::Camera* cam = cam_.get();
    if (!cam) return out;
    const Vec3 eye = cam->transform().position();
    const float w = float(eng::Screen::width()), h = float(eng::Screen::height());
    for (const Known& k : soldiers_) {
        GameObject* o = k.object.get();
        if (!o || !o->active_in_hierarchy() || !alive(k)) continue;
        const bool machine = known_machine(k);
        // Chest first, then head: whichever part shows. A vehicle's hull, an aircraft's body.
        Vec3 parts[2] = {o->transform().position() + Vec3{0, 1.3f, 0},
                         o->transform().position() + Vec3{0, 1.66f, 0}};
        if (machine) {
            const bool air = is_air_machine_tag(o->tag);
            parts[0] = o->transform().position() + Vec3{0, air ? 0.0f : 1.1f, 0};
            parts[1] = o->transform().position() + Vec3{0, air ? 0.6f : 1.8f, 0};
        }
        if (GameObject* c = o->find_child("Enemy_Spine")) parts[0] = c->transform().position();
        if (GameObject* c = o->find_child("Enemy_Head")) parts[1] = c->transform().position();
        // A squad soldier's hit boxes, which come down with it when it crouches.
        for (const eng::Ref<game::SquadHitBoxTarget>& ref : k.boxes) {
            const game::SquadHitBoxTarget* box = ref.get();
            if (!box || box->is_destroyed() || !box->game_object().active_in_hierarchy()) continue;
            if (auto* col = box->get_component<eng::Collider>(); col && col->enabled())
                parts[box->IsHead ? 1 : 0] = col->bounds().center;
        }
        for (const Vec3& p : parts) {
            bool front = false;
            Vec2 sp = cam->world_to_screen_point(p, &front);
            if (!front || sp.x < 0 || sp.y < 0 || sp.x > w || sp.y > h) continue;
            Vec3 d = p - eye;
            float dist = glm::length(d);
            if (dist < 0.1f) continue;
            // Ground vehicles are worth the ammunition only once they are close; far off they
            // soak up magazines while the soldiers shoot.
            if (machine && !is_air_machine_tag(o->tag) &&
                dist > (cfg_.take_cover ? kVehicleRange : kVehicleRangeStanding))
                continue;
            eng::RaycastHit hit;
            if (first_hit(eye, d / dist, dist + 0.5f, sight_mask_, hit) &&
                !belongs_to(hit.game_object, o))
                continue;
            out.push_back(Sighting{o, p, o->transform().position(), dist, machine});
            break;
        }
    }
    // What can hurt a crouched player first: aircraft, then vehicles (soldiers' bullets miss a
    // player down behind cover); the nearest of a kind first.
    // A player who stands to shoot is hurt by soldiers most: soldiers first, as they fall fast.
    const bool crouches = cfg_.take_cover;
    std::sort(out.begin(), out.end(), [crouches](const Sighting& a, const Sighting& b) {
        const int ra = crouches ? threat_rank(*a.soldier, a.distance, a.machine) : a.machine,
                  rb = crouches ? threat_rank(*b.soldier, b.distance, b.machine) : b.machine;
        if (ra != rb) return ra < rb;
        return a.distance < b.distance;
    });
    return out;
}

bool Bot::crosshair_on_soldier() const {
    eng::Camera* cam = cam_.get();
    if (!cam) return false;
    eng::RaycastHit hit;
    if (!first_hit(cam->transform().position(), cam->transform().forward(), 1000.0f, sight_mask_,
                   hit))
        return false;
    if (hit.game_object && hit.distance < kBarrelTooClose) {
        for (eng::Transform* t = &hit.game_object->transform(); t; t = t->parent())
            if (t->game_object().get_component<game::BarrelTarget>()) return false;
    }
    GameObject* s = soldier_of(hit.game_object);
    return s && alive(*s);
}

float Bot::health() const {
    // "Health 87%"
    GameObject* label = shown(Part::Text_Health);
    auto* t = label ? label->get_component<eng::Text>() : nullptr;
    if (!t) return 100;
    const std::string& s = t->text;
    size_t i = s.find_first_of("0123456789");
    return i == std::string::npos ? 100.0f : float(std::atof(s.c_str() + i));
}

bool Bot::crouched() const {
    GameObject* p = player_object();
    auto* anim = p ? p->get_component_in_children<eng::Animator>() : nullptr;
    return anim && anim->get_bool("Is_Crouch");
}

// ---- controls ----

void Bot::stick(float y) {
    stick_y_ = y;
    if (y != 0) moved_at_ = now();
    GameObject* o = shown(Part::JoyStick_Movement);
    auto* j = o ? o->get_component<eng::Joystick>() : nullptr;
    if (!j) return;
    if (y == 0)
        j->clear_injection();
    else
        j->inject({0, y});
}

void Bot::look(Vec2 pixels) {
    GameObject* o = shown(Part::TouchPad);
    if (auto* pad = o ? o->get_component<eng::TouchPad>() : nullptr) pad->inject_delta(pixels);
}

void Bot::fire(bool down) {
    if (down == fire_down_) return;
    GameObject* o = shown(Part::JoyStick_Fire);
    auto* rt = o ? o->get_component<eng::RectTransform>() : nullptr;
    if (down && !rt) return;
    Vec2 at = rt ? eng::ui::screen_center(*rt) : Vec2{0, 0};
    if (down)
        eng::Input::inject_pointer_down(kFirePointer, at);
    else
        eng::Input::inject_pointer_up(kFirePointer, at);
    fire_down_ = down;
}

bool Bot::tap(GameObject* button) {
    if (!button || now() - last_tap_ < kTapInterval) return false;
    auto* rt = button->get_component<eng::RectTransform>();
    if (!rt) return false;
    last_tap_ = now();
    ++taps_;
    return eng::ui::click(*rt);
}

void Bot::release_all() {
    fire(false);
    if (stick_y_ != 0) stick(0);
}

// ---- behaviour ----

bool Bot::handle_pages() {
    if (shown(Part::Obj_LC) || shown(Part::LevelComplete) || shown(Part::Obj_LF) ||
        shown(Part::LevelFail)) {
        release_all();
        done_ = true;
        note_activity("result");
        return true;
    }
    if (GameObject* help = shown(Part::mg_Help)) {
        release_all();
        note_activity("help");
        tap(shown_child(help, "Btn_CloseHelp"));
        return true;
    }
    if (GameObject* pause = shown(Part::mg_Pause)) {
        release_all();
        note_activity("pause");
        tap(shown_child(pause, "Btn_Resume"));
        return true;
    }
    if (shown(Part::mg_Revive)) {
        // No video to watch here: the offer runs out into the fail page.
        release_all();
        note_activity("revive");
        return true;
    }
    if (!shown(Part::PlayArea)) {
        release_all();
        note_activity("wait");
        // The game runs the soldier on to the next stage (the controls hidden meanwhile): the
        // way it faces there is the way the level now leads, and the ground there is new.
        if (have_heading_) {
            have_heading_ = false;
            have_goal_ = false;
            walked_.clear();
        }
        return true;
    }
    return false;
}

// The level-1 tutorial: a new player does what the hint asks: a swipe to look and (moving and
// firing come with the bot's own play) a walk to the nearest cover point and a stop on it.
bool Bot::follow_tutorial() {
    if (shown(Part::SwipeToRotateHelp)) {
        note_activity("tutorial");
        look({8, 0});  // a slow swipe along the pad
        return true;
    }
    if (!shown(Part::CrouchHelp)) return false;
    GameObject* p = player_object();
    if (!p) return false;
    const Vec3 at = p->transform().position();
    GameObject* best = nullptr;
    float best_d = 1e9f;
    for (GameObject* c : eng::find_all_with_tag("CrouchPoint")) {
        if (!c->active_in_hierarchy()) continue;
        const Vec3 d = c->transform().position() - at;
        const float flat = std::hypot(d.x, d.z);
        if (flat < best_d) {
            best_d = flat;
            best = c;
        }
    }
    if (!best) return false;
    note_activity("tutorial");
    fire(false);
    if (best_d < 0.6f) {
        stick(0);  // standing still on the point is what takes cover
        return true;
    }
    if (best_d > 2.5f) {
        walk_to(best->transform().position());
        return true;
    }
    // The last steps straight at it, turning first.
    Vec3 dir = best->transform().position() - at;
    dir.y = 0;
    if (eng::Camera* cam = cam_.get())
        aim_at(cam->transform().position() + glm::normalize(dir) * 10.0f + Vec3{0, -0.6f, 0},
               Vec3{0, 0, 0});
    const float err = std::fabs(wrap180(yaw_of(dir) - view_angles().x));
    stick(err < 8.0f ? 0.5f : 0.0f);
    return true;
}

bool Bot::scoped() const {
    return shown(Part::SniperScope) != nullptr;
}

bool Bot::manned() const {
    return shown(Part::VulcanHeat) != nullptr;
}

// Standing by a mount point: the bot does not crouch there (the gun would take it crouched).
bool Bot::near_mount() const {
    GameObject* p = player_object();
    if (!p) return false;
    for (const auto& m : mounts_) {
        if (!m) continue;
        const Vec3 d = m->transform().position() - p->transform().position();
        if (glm::length(Vec3{d.x, 0, d.z}) < kMountCommit) return true;
    }
    return false;
}

// A mounted gun close to where the bot stands (the start, or the fight it is in) is walked to
// and manned once: standing still on its point with the stick let go takes it.
bool Bot::man_gun(const Sighting* t, bool under_fire) {
    if (manned() || (under_fire && !mount_)) return false;
    GameObject* player = player_object();
    if (!player) return false;
    const Vec3 at = player->transform().position();
    if (!mount_) {
        float best = kMountReach;
        for (const auto& m : mounts_) {
            if (!m || std::find(mounts_used_.begin(), mounts_used_.end(), m) != mounts_used_.end())
                continue;
            const Vec3 d = m->transform().position() - at;
            const float dist = glm::length(Vec3{d.x, 0, d.z});
            if (dist < best) {
                best = dist;
                mount_ = m;
            }
        }
        if (!mount_) return false;
        mount_walk_since_ = now();
    }
    // A foe close by is fought first, unless the gun is a few steps off (crouching on its point
    // would take the gun in the crouched pose); a mount that cannot be reached is given up.
    const Vec3 to = mount_->transform().position() - at;
    const bool close = glm::length(Vec3{to.x, 0, to.z}) < kMountCommit;
    if ((!close && ((t && t->distance < 15.0f) || under_fire)) ||
        now() - mount_walk_since_ > 15.0f) {
        if (now() - mount_walk_since_ > 15.0f) {
            mounts_used_.push_back(mount_);
            mount_ = {};
        }
        return false;
    }
    fire(false);
    want_crouch(false);
    const Vec3 d = mount_->transform().position() - at;
    if (glm::length(Vec3{d.x, 0, d.z}) < 0.6f) {
        stick(0);
        note_activity("mount");
        return true;
    }
    note_activity("to gun");
    walk_to(mount_->transform().position());
    return true;
}

// On the gun: the fight goes on from its view, without a step (a step leaves the gun); a few
// seconds with nothing in its arc and the stick takes the soldier off it.
bool Bot::hold_gun(const Sighting* t) {
    if (!manned()) {
        if (manned_since_ >= 0) manned_since_ = -10;
        return false;
    }
    if (manned_since_ < 0) {
        manned_since_ = now();
        gun_target_at_ = now();
        gun_yaw_ = view_angles().x;
        if (mount_) mounts_used_.push_back(mount_);
        mount_ = {};
    }
    if (t) {
        gun_target_at_ = now();
        return false;
    }
    fire(false);
    target_ = {};
    // Shot at from outside the arc, or nothing to shoot for a while: off the gun.
    const bool shot_unseen = now() - hurt_at_ < 0.5f;
    if ((shot_unseen || now() - gun_target_at_ > kGunIdleLeave) && now() - manned_since_ > 1.5f) {
        stick(cfg_.walk_stick);
        note_activity("leave gun");
        return true;
    }
    stick(0);
    scan_left_ = 0;
    // Turn the gun to where a foe was last seen within its arc; else sweep the arc.
    const Memory* best = nullptr;
    float best_off = kGunArc;
    if (GameObject* p = player_object())
        for (const Memory& m : memory_) {
            const float off =
                std::fabs(wrap180(yaw_of(m.position - p->transform().position()) - gun_yaw_));
            if (off < best_off) {
                best_off = off;
                best = &m;
            }
        }
    if (best) {
        aim_at(best->position + Vec3{0, 1.2f, 0}, Vec3{0, 0, 0});
    } else {
        scan_left_ = 90.0f;
        scan(std::max(eng::Time::unscaled_delta(), 1e-3f));
    }
    note_activity("on gun");
    return true;
}

// Learns how far a drag on the look pad turns the view, once per view (plain, scoped, a mounted
// gun), by a small drag on each axis.
bool Bot::calibrate() {
    const Vec2 a = view_angles();
    LookGain& g = look_gain();
    switch (g.calib) {
        case Calib::Start:
            g.from = a;
            look({40, 0});
            g.until = now() + 0.5f;
            g.calib = Calib::WaitX;
            break;
        case Calib::WaitX:
            if (now() < g.until) break;
            if (float d = wrap180(a.x - g.from.x); std::fabs(d) > 0.05f) g.gain.x = d / 40.0f;
            g.from = a;
            look({0, 20});
            g.until = now() + 0.5f;
            g.calib = Calib::WaitY;
            break;
        case Calib::WaitY:
            if (now() < g.until) break;
            if (float d = a.y - g.from.y; std::fabs(d) > 0.025f) g.gain.y = d / 20.0f;
            g.calib = Calib::Done;
            break;
        case Calib::Done:
            return true;
    }
    note_activity("calibrate");
    return false;
}

void Bot::aim_at(const Vec3& point, const Vec3& velocity, Vec2 offset) {
    eng::Camera* cam = cam_.get();
    if (!cam) return;
    const float dt = std::max(eng::Time::unscaled_delta(), 1e-3f);
    const Vec3 eye = cam->transform().position();
    const Vec3 d = point - eye;
    const Vec2 cur = view_angles();
    const float ey = wrap180(yaw_of(d) + offset.x - cur.x);
    const float ep = pitch_of(d) + offset.y - cur.y;
    // The target's own drift across the view, so a running soldier is followed, not chased.
    const Vec3 d2 = d + velocity * dt;
    const float fy = wrap180(yaw_of(d2) - yaw_of(d));
    const float fp = pitch_of(d2) - pitch_of(d);
    float turn_y = cfg_.aim_gain * ey + fy;
    float turn_p = cfg_.aim_gain * ep + fp;
    const float cap = cfg_.max_look_rate * dt;
    turn_y = eng::clampf(turn_y, -cap, cap);
    turn_p = eng::clampf(turn_p, -cap, cap);
    const Vec2 g = gain();
    look({std::fabs(g.x) > 1e-5f ? turn_y / g.x : 0, std::fabs(g.y) > 1e-5f ? turn_p / g.y : 0});
}

void Bot::want_crouch(bool crouch) {
    if (crouched() == crouch) return;
    if (GameObject* b = shown(Part::Btn_Getup)) tap(b);
}

void Bot::walk_to(const Vec3& goal) {
    GameObject* p = player_object();
    if (!p) return;
    const Vec3 at = p->transform().position();
    if (path_.empty() || now() - path_at_ > 1.0f || glm::length(goal - path_goal_) > 0.5f) {
        eng::NavPath np;
        path_.clear();
        if (eng::Navigation::find_path(at, goal, np)) path_ = np.corners;
        if (path_.empty()) path_ = {at, goal};
        path_at_ = now();
        path_goal_ = goal;
    }
    // The path's first corner is where it was asked from: head for the next one not yet reached.
    Vec3 next = path_.back();
    for (size_t i = 1; i < path_.size(); ++i) {
        const Vec3& c = path_[i];
        Vec3 flat = c - at;
        flat.y = 0;
        if (glm::length(flat) > 0.8f) {
            next = c;
            break;
        }
    }
    eng::Camera* cam = cam_.get();
    if (!cam) return;
    // Look along the way, a little down, as a walking player does.
    Vec3 look_point = next + Vec3{0, 1.2f, 0};
    Vec3 dir = look_point - cam->transform().position();
    dir.y = 0;
    if (glm::length(dir) < 0.01f) dir = cam->transform().forward();
    Vec3 aim = cam->transform().position() + glm::normalize(dir) * 10.0f + Vec3{0, -0.6f, 0};
    aim_at(aim, Vec3{0, 0, 0});
    const float err = std::fabs(wrap180(yaw_of(dir) - view_angles().x));
    stick(err < 25.0f ? cfg_.walk_stick : 0.0f);
}

void Bot::remember(const std::vector<Sighting>& seen) {
    for (const Sighting& s : seen) {
        bool known = false;
        for (Memory& m : memory_)
            if (m.soldier.get() == s.soldier.get()) {
                m.position = s.soldier->transform().position();
                m.seen_at = now();
                known = true;
            }
        if (!known) memory_.push_back(Memory{s.soldier, s.soldier->transform().position(), now()});
    }
    // The fallen are forgotten (only the player's shots fell them here, so the bot saw them go).
    std::erase_if(memory_, [this](const Memory& m) { return !m.soldier || !alive(*m.soldier); });
}

// Turns the view about on the spot, a step of the look-around left.
void Bot::scan(float dt) {
    note_activity("scan");
    stick(0);
    const float step = std::min(scan_left_, cfg_.scan_rate * dt);
    scan_left_ -= step;
    const float ep = -5.0f - view_angles().y;
    look({step / gain().x, (cfg_.aim_gain * ep) / gain().y});
}

// Something solid right in front of the camera hides whatever the bot turns to.
bool Bot::view_blocked() const {
    eng::Camera* cam = cam_.get();
    if (!cam) return false;
    eng::RaycastHit hit;
    if (!first_hit(cam->transform().position(), cam->transform().forward(), 2.5f, sight_mask_, hit))
        return false;
    return !soldier_of(hit.game_object);
}

int Bot::stock(Part label) const {
    GameObject* o = shown(label);
    auto* t = o ? o->get_component<eng::Text>() : nullptr;
    return t ? std::atoi(t->text.c_str()) : 0;
}

// Soldiers bunched up a throw away: the crosshair goes to the feet of the one fought and the
// grenade button is pressed once it is there (the grenade lands where the view centre meets
// the ground).
bool Bot::throw_grenade(const Sighting& t, const std::vector<Sighting>& seen) {
    if (!t.soldier || is_machine(*t.soldier) || t.distance < 9 || t.distance > 26) return false;
    if (now() - grenade_at_ < 4.0f || stock(Part::Text_Grenade) <= 0) return false;
    GameObject* button = shown(Part::Btn_Grenade);
    eng::Camera* cam = cam_.get();
    if (!button || !cam) return false;
    const Vec3 feet = t.soldier->transform().position();
    int near = 0;
    for (const Sighting& s : seen)
        if (s.soldier && !is_machine(*s.soldier) &&
            glm::length(s.soldier->transform().position() - feet) < 4.5f)
            ++near;
    if (near < 2) return false;
    if (activity_ != "grenade") grenade_try_ = now();
    if (now() - grenade_try_ > 1.5f) {  // the view does not settle there: shoot instead
        grenade_at_ = now();
        return false;
    }
    fire(false);
    note_activity("grenade");
    aim_at(feet + Vec3{0, 0.2f, 0}, Vec3{0, 0, 0});
    // Thrown once the view's centre meets the ground among them.
    eng::RaycastHit hit;
    if (first_hit(cam->transform().position(), cam->transform().forward(), 100.0f, sight_mask_,
                  hit)) {
        const Vec3 off = hit.point - feet;
        if (std::hypot(off.x, off.z) < 2.5f && tap(button)) grenade_at_ = now();
    }
    return true;
}

// Helicopters and drones are heard and show on the map: one close by and out of the view is
// turned to, for a while at most (a roof may hide it).
bool Bot::turn_to_aircraft() {
    GameObject* p = player_object();
    if (!p || now() - heard_gave_up_ < 5.0f) return false;
    const Vec3 at = p->transform().position();
    GameObject* best = nullptr;
    float best_d = 1e9f;
    for (const Known& k : soldiers_) {
        GameObject* o = k.object.get();
        if (!o || !o->active_in_hierarchy() || !known_machine_alive(k)) continue;
        // A bomber is heard from farther off than a drone.
        const float d = glm::length(o->transform().position() - at);
        const int rank = threat_rank(*o, d, true);
        if (rank > 1 || d > (rank == 1 ? 60.0f : 40.0f)) continue;
        if (d < best_d) {
            best_d = d;
            best = o;
        }
    }
    if (!best) {
        heard_ = {};
        return false;
    }
    if (best != heard_.get()) {
        heard_ = best;
        heard_since_ = now();
    }
    if (now() - heard_since_ > 2.0f) {
        heard_gave_up_ = now();
        heard_ = {};
        return false;
    }
    fire(false);
    note_activity("turn");
    aim_at(best->transform().position(), Vec3{0, 0, 0});
    // Overhead, past how far the view tilts up: step back to bring it into the view.
    Vec3 up = best->transform().position() - at;
    const float steep = std::atan2(up.y, std::hypot(up.x, up.z)) * kRad;
    if (steep > 38.0f) {
        want_crouch(false);
        stick(-cfg_.walk_stick);
    } else if (view_blocked()) {
        want_crouch(false);
        stick(cfg_.walk_stick);
    } else {
        stick(0);
    }
    return true;
}

// Hurt by someone out of sight: turn the way the newest damage arrow points (round the
// crosshair, towards whoever fired), as a person turns to find the shooter.
bool Bot::turn_to_damage() {
    auto fb = game::CombatFeedback::myScript.ref();
    eng::Camera* cam = cam_.get();
    if (!fb || !cam || fb->recent_damage().empty()) return false;
    const auto& d = fb->recent_damage().back();
    if (eng::Time::time() - d.time > fb->DamageArrowTime) return false;
    Vec3 to = d.from - cam->transform().position();
    to.y = 0;
    if (glm::length(to) < 0.5f) return false;
    const float off = wrap180(yaw_of(to) - view_angles().x);
    if (std::fabs(off) < 15.0f) return false;  // ahead: the view shows what is there
    fire(false);
    stick(0);
    note_activity("turn hit");
    aim_at(cam->transform().position() + glm::normalize(to) * 10.0f + Vec3{0, -0.3f, 0},
           Vec3{0, 0, 0});
    return true;
}

// Hurt with no medkit in stock and nothing in sight: fetch a medkit lying near.
bool Bot::fetch_medkit() {
    if (health() >= 80 || stock(Part::Text_MedKitCount) > 0) return false;
    GameObject* p = player_object();
    if (!p) return false;
    const Vec3 at = p->transform().position();
    GameObject* best = nullptr;
    float best_d = 45.0f;
    auto& sm = eng::Engine::current().scenes();
    for (auto& o : sm.active().objects()) {
        if (!o || o->is_destroying() || !o->active_in_hierarchy()) continue;
        if (!o->get_component<game::MedKitPickup>()) continue;
        const float d = glm::length(o->transform().position() - at);
        if (d < best_d) {
            best_d = d;
            best = o.get();
        }
    }
    if (!best) return false;
    note_activity("medkit");
    fire(false);  // a held trigger keeps a crouched soldier down
    walk_to(best->transform().position());
    return true;
}

// A bomber or helicopter shot down close by comes down with a blast: back away from it while
// it falls, watching it.
bool Bot::dodge_wreck() {
    GameObject* p = player_object();
    if (!p) return false;
    const Vec3 at = p->transform().position();
    for (const Known& k : soldiers_) {
        GameObject* o = k.object.get();
        if (!o || !o->active_in_hierarchy() || known_machine_alive(k)) continue;
        if (o->tag != "AirCraft" && o->tag != "Helicopter") continue;
        const Vec3 w = o->transform().position();
        if (std::hypot(w.x - at.x, w.z - at.z) > 16.0f || w.y < at.y + 0.5f) continue;
        fire(false);
        want_crouch(false);
        note_activity("dodge");
        aim_at(w, Vec3{0, 0, 0});
        stick(-cfg_.walk_stick);
        return true;
    }
    return false;
}

Bot::Known Bot::know(GameObject& o) {
    Known k;
    k.object = &o;
    int which = 0;
    if (eng::Component* h = machine_health_holder(o, &which)) {
        k.machine = is_machine_tag(o.tag);
        k.holder = uint8_t(which);
        k.health = h;
    }
    if (!k.machine)
        for (game::SquadHitBoxTarget* b :
             o.get_components_in_children<game::SquadHitBoxTarget>(true))
            k.boxes.emplace_back(b);
    return k;
}

bool Bot::known_machine(const Known& k) const {
    if (!k.machine) return false;
    // A holder taken away since the index was made: ask the object again.
    const eng::Component* h = k.health.get();
    if (h && !h->is_destroyed()) return true;
    const GameObject* o = k.object.get();
    return o && is_machine(*o);
}

bool Bot::known_machine_alive(const Known& k) const {
    if (k.holder == Known::kNoHolder) return false;  // none when indexed
    const eng::Component* h = k.health.get();
    if (!h || h->is_destroyed()) {
        const GameObject* o = k.object.get();
        return o && machine_alive(*o);
    }
    switch (k.holder) {
        case 0:
            return static_cast<const game::GunTruckTarget*>(h)->Vehicle_Health > 0;
        case 1:
            return static_cast<const game::PanzerTarget*>(h)->Panzer_Health > 0;
        case 2:
            return static_cast<const game::DroneTarget*>(h)->DroneHealth > 0;
        case 3:
            return static_cast<const game::HelicopterTarget*>(h)->HelicopterHealth > 0;
        default:
            return static_cast<const game::BomberTarget*>(h)->Plane_Health > 0;
    }
}

bool Bot::alive(const Known& k) const {
    const GameObject* o = k.object.get();
    if (!o) return false;
    if (known_machine(k)) return known_machine_alive(k);
    if (k.machine) return alive_unindexed(*o);  // no longer a machine: as any other object
    // The first live hit box, as a search over the children would find it.
    for (const eng::Ref<game::SquadHitBoxTarget>& ref : k.boxes)
        if (const game::SquadHitBoxTarget* box = ref.get(); box && !box->is_destroyed())
            return looks_alive(*o, box);
    return looks_alive(*o, nullptr);
}

bool Bot::alive(const GameObject& o) const {
    auto it = index_of_.find(&o);
    if (it != index_of_.end() && it->second < soldiers_.size() &&
        soldiers_[it->second].object.get() == &o)
        return alive(soldiers_[it->second]);
    return alive_unindexed(o);
}

bool Bot::alive_unindexed(const GameObject& o) const {
    if (is_machine(o)) return machine_alive(o);
    auto [it, fresh] = squad_box_memo_.try_emplace(&o, nullptr);
    if (fresh) it->second = o.get_component_in_children<game::SquadHitBoxTarget>(true);
    return looks_alive(o, it->second);
}

void Bot::tick() {
    squad_box_memo_.clear();
    refresh_index();
    if (!cam_ || !cam_->is_active_and_enabled()) cam_ = eng::Camera::main();
    if (handle_pages()) {
        for (LookGain& g : looks_)
            if (g.calib != Calib::Done) g.calib = Calib::Start;  // measure again on a live view
        return;
    }
    if (settle_manned_gun()) return;
    if (!calibrate()) return;
    if (follow_tutorial()) return;
    // Badly hurt with a medkit in stock: use it (a helicopter's burst takes half the health).
    if (health() < 60 && stock(Part::Text_MedKitCount) > 0) tap(shown(Part::Btn_MedKit));
    GameObject* player = player_object();
    eng::Camera* cam = cam_.get();
    if (!player || !cam) return;
    if (dodge_wreck()) return;
    const float dt = std::max(eng::Time::unscaled_delta(), 1e-3f);
    if (!have_heading_) {
        heading_ = level_heading_ = view_angles().x;
        have_heading_ = true;
    }

    look_for_soldiers();
    walked_.insert(ground_cell(player->transform().position()));
    note_stuck(player->transform().position());
    if (back_off()) return;
    if (cfg_.trace && now() - traced_at_ >= 1.0f) trace_state(*player, *cam);

    const bool under_fire = note_hurt();
    const Sighting* t = pick_target(under_fire);
    if (hold_gun(t)) return;
    // Badly hurt with no medkit in stock: a player who fights from cover goes for a medkit
    // lying near before a mounted gun or a foe that is not at arm's length, else turning between
    // them does neither. One who stands in the open to shoot fights on first.
    if (cfg_.take_cover && !manned() && health() < 50 && (!t || t->distance > 12.0f) &&
        fetch_medkit())
        return;
    if (man_gun(t, under_fire)) return;
    // An aircraft heard close by (and shown on the map) but out of the view: turn to it.
    if (!manned() && (!t || threat_rank(*t->soldier, t->distance) > 1) && turn_to_aircraft())
        return;
    if (cfg_.read_damage_arrows && !t && !manned() && turn_to_damage()) return;
    if (flank(t)) return;
    if (t) {
        fight(*t, *cam, dt);
        return;
    }

    if (stand_down()) return;
    if (fetch_medkit()) return;
    if (approach_remembered(*player, dt)) return;
    if (scan_left_ > 0) {
        scan(dt);
        return;
    }
    advance(*player);
}

// The gun's view swings round to its front as it is manned: measure the look once it rests.
bool Bot::settle_manned_gun() {
    if (!manned()) {
        man_seen_at_ = -10;
    } else if (man_seen_at_ < 0) {
        man_seen_at_ = now();
    }
    if (man_seen_at_ < 0 || now() - man_seen_at_ >= 1.0f) return false;
    stick(0);
    fire(false);
    note_activity("man gun");
    return true;
}

// Looking the view over for soldiers costs rays: it is done 20 times a second, and in between the
// soldiers already seen are followed where they move.
void Bot::look_for_soldiers() {
    if (++frame_ % 3 == 0 || seen_.empty()) {
        seen_ = visible_soldiers();
    } else {
        for (Sighting& s : seen_)
            if (s.soldier) s.aim += s.soldier->transform().position() - s.at;
        std::erase_if(seen_, [this](const Sighting& s) {
            return !s.soldier || !s.soldier->active_in_hierarchy() || !alive(*s.soldier);
        });
    }
    for (Sighting& s : seen_)
        if (s.soldier) s.at = s.soldier->transform().position();
    remember(seen_);
}

// One line a second: what the bot does, where it is and looks, and what a shot would strike.
void Bot::trace_state(GameObject& player, eng::Camera& cam) {
    traced_at_ = now();
    Vec3 p = player.transform().position();
    Vec2 va = view_angles();
    char buf[300];
    std::string on = "-";
    if (GameObject* o = target_.get())
        on = (is_machine(*o) ? o->tag + "(" + std::to_string(int(machine_health(*o))) + ")"
                             : std::string("soldier")) +
             "@" + std::to_string(int(glm::length(o->transform().position() - p)));
    // What a shot would strike now (the game's shot is the camera's ray).
    eng::RaycastHit shot;
    std::string struck = "-";
    if (eng::Physics::raycast(cam.transform().position(), cam.transform().forward(), 1000.0f,
                              eng::Layers::kDefaultRaycast, &shot) &&
        shot.game_object)
        struck = shot.game_object->name + "/" + shot.game_object->tag + "@" +
                 std::to_string(int(shot.distance));
    std::snprintf(buf, sizeof buf,
                  "%7.2f   [%s] health %3.0f at (%.1f, %.1f) view %.0f/%.0f stick %.1f seen %d "
                  "known %d crouched %d target %s shot %s",
                  now(), activity_.c_str(), health(), p.x, p.z, va.x, va.y, stick_y_,
                  int(seen_.size()), int(memory_.size()), int(crouched()), on.c_str(),
                  struck.c_str());
    cfg_.trace(buf);
}

// Notes a fall in health; true while the player was hurt lately (under fire).
bool Bot::note_hurt() {
    const float hp = health();
    if (last_health_ >= 0 && hp < last_health_) {
        hurt_at_ = now();
        if (cfg_.trace) trace_hurt(last_health_ - hp);
    }
    last_health_ = hp;
    return now() - hurt_at_ < cfg_.return_fire;
}

// Keep the soldier being fought while it shows; else the nearest in range, or the nearest seen at
// all while being shot at (a person fires back at whoever fires at them).
const Bot::Sighting* Bot::pick_target(bool under_fire) const {
    const std::vector<Sighting>& seen = seen_;
    // A worse threat in sight takes over from the one being fought.
    const Sighting* t = nullptr;
    for (const Sighting& s : seen)
        if (s.soldier.get() == target_.get()) t = &s;
    for (const Sighting& s : seen)
        if (s.distance <= cfg_.engage_range || under_fire || is_machine(*s.soldier)) {
            if (!t || (cfg_.take_cover &&
                       threat_rank(*s.soldier, s.distance) < threat_rank(*t->soldier, t->distance)))
                t = &s;
            break;
        }
    // The gun reaches farther than a rifle: anything it shows is fought.
    if (manned() && !t && !seen.empty()) t = &seen.front();
    return t;
}

// One foe fought a long while without falling (behind a fence, a wreck in the way): walk at it
// for a few seconds, which finds another line.
bool Bot::flank(const Sighting* t) {
    if (t && t->soldier.get() != stuck_on_.get()) {
        stuck_on_ = t->soldier;
        stuck_since_ = now();
        stuck_health_ = t->machine ? machine_health(*t->soldier) : -1;
    }
    // A vehicle whose health bar goes down is being hit: for a player in cover, walking off at
    // it would only leave the cover and stop the damage. Not stuck while it keeps falling.
    if (cfg_.take_cover && t && t->machine && stuck_health_ > 0 && now() - stuck_since_ > 4.0f) {
        const float h = machine_health(*t->soldier);
        if (h < stuck_health_ * 0.85f) {
            stuck_since_ = now();
            stuck_health_ = h;
        }
    }
    if (t && now() - stuck_since_ > 12.0f) {
        push_until_ = now() + 4.0f;
        stuck_since_ = now() + 4.0f;
    }
    if (now() >= push_until_ || !stuck_on_ || !alive(*stuck_on_) || manned()) return false;
    fire(false);
    want_crouch(false);
    note_activity("flank");
    walk_to(stuck_on_->transform().position());
    return true;
}

// Aims at the soldier fought, with a hand that is not quite steady, and fires while the
// crosshair is on it.
void Bot::fight(const Sighting& t, eng::Camera& cam, float dt) {
    stick(0);
    if (t.soldier.get() == target_.get() && now() - target_seen_ < 0.2f)
        target_vel_ = target_vel_ * 0.7f + (t.aim - target_last_) / dt * 0.3f;
    else
        target_vel_ = Vec3{0, 0, 0};
    if (t.soldier.get() != target_.get()) target_since_ = now();
    target_ = t.soldier;
    target_last_ = t.aim;
    target_seen_ = now();
    // A slow wander around the point aimed at, wider while the soldier still moves and settling
    // over a few tenths of a second once it stands.
    const float since_move = now() - moved_at_;
    const float w = cfg_.aim_wobble +
                    cfg_.move_wobble *
                        std::exp(-std::max(0.0f, since_move) / std::max(cfg_.settle_time, 0.01f)),
                tt = now();
    aim_at(t.aim, target_vel_,
           {w * std::sin(1.3f * tt) * std::cos(0.7f * tt), w * std::sin(1.9f * tt + 1.0f)});
    if (!manned() && view_blocked()) {  // a fence or wall right before the view: a few steps on
        fire(false);
        want_crouch(false);
        stick(cfg_.walk_stick);
        note_activity("unblock");
        return;
    }
    // Lined up on the foe, yet the shots would strike a wall a few steps ahead (the camera sees
    // past a corner the gun does not): after a moment, walk at it to find another line. Cover by
    // the foe is not this: that is shot at as it shows.
    {
        const Vec3 eye = cam.transform().position(), fwd = cam.transform().forward();
        const Vec3 d = t.aim - eye;
        eng::RaycastHit hit;
        const bool lined_up = glm::dot(glm::normalize(d), fwd) > std::cos(3.0f / kRad);
        const bool walled = lined_up && !manned() &&
                            first_hit(eye, fwd, t.distance, sight_mask_, hit) &&
                            !belongs_to(hit.game_object, t.soldier.get()) &&
                            hit.distance < std::min(8.0f, t.distance - 1.5f);
        if (!walled) {
            walled_since_ = -1;
        } else if (walled_since_ < 0) {
            walled_since_ = now();
        } else if (now() - walled_since_ > 1.5f) {
            walled_since_ = -1;
            stuck_on_ = t.soldier;
            stuck_since_ = now();
            push_until_ = now() + 3.0f;
        }
    }
    if (cfg_.take_cover && !manned() && !near_mount()) want_crouch(true);
    if (!manned() && throw_grenade(t, seen_)) return;
    if (!line_up_scope(t, cam)) return;
    const bool far = t.distance > 25.0f;
    if (far != zoomed_) {
        if (GameObject* z = shown(Part::Btn_AssaultZoom); z && tap(z)) zoomed_ = far;
    }
    pull_trigger(t, cam, dt);
}

// A sniper rifle shoots only through its scope: line up in the plain view, then scope in. False
// while not yet ready to shoot.
bool Bot::line_up_scope(const Sighting& t, eng::Camera& cam) {
    GameObject* scope = shown(Part::Btn_Sniper);
    if (!scope) return true;
    if (scoped()) return calibrate();
    fire(false);
    const Vec3 d = t.aim - cam.transform().position();
    const Vec2 va = view_angles();
    const float err = std::max(std::fabs(wrap180(yaw_of(d) - va.x)), std::fabs(pitch_of(d) - va.y));
    if (err < 4.0f && now() - scope_wait_ > 0.4f && tap(scope)) scope_wait_ = now();
    note_activity("aim");
    return false;
}

// Fires in bursts while on target after the reaction time; lets go shortly after drifting off.
void Bot::pull_trigger(const Sighting& t, eng::Camera& cam, float dt) {
    bool on_target = crosshair_on_soldier();
    if (!on_target && cfg_.fire_cone > 0) {
        const Vec3 d = t.aim - cam.transform().position();
        const float cos_err = glm::dot(glm::normalize(d), cam.transform().forward());
        on_target = cos_err > std::cos(cfg_.fire_cone / kRad);
    }
    if (cfg_.burst_time > 0 && fire_down_ && now() - burst_from_ > cfg_.burst_time) {
        fire(false);
        pause_until_ = now() + cfg_.burst_pause;
    }
    if (now() - target_since_ >= cfg_.reaction_time && on_target && now() >= pause_until_) {
        if (!fire_down_) burst_from_ = now();
        fire(true);
        off_target_since_ = -1;
        note_activity("fire");
    } else {
        if (fire_down_ && off_target_since_ < 0) off_target_since_ = now();
        if (fire_down_ && now() - off_target_since_ > cfg_.fire_release_delay) fire(false);
        note_activity("aim");
    }
    if (fire_down_) fire_held_ += dt;
    scan_left_ = 0;
    have_goal_ = false;
}

// Nobody to fight: let go of the trigger, wait a moment for the foe to show again, leave the
// zoom and the scope, and top up the magazine. True while one of these takes the tick.
bool Bot::stand_down() {
    fire(false);
    target_ = {};
    if (now() - target_seen_ < 0.6f) {
        note_activity("wait");
        return true;  // it may show again at once (a flinch, a step behind a crate)
    }
    if (zoomed_) {
        if (GameObject* z = shown(Part::Btn_AssaultZoom); z && tap(z)) zoomed_ = false;
        return true;
    }
    if (scoped()) {  // nothing in the scope: back to the plain view to look and walk
        if (GameObject* b = shown(Part::Btn_Sniper); b && now() - scope_wait_ > 0.4f && tap(b))
            scope_wait_ = now();
        return true;
    }
    // A calm moment: top up the magazine.
    if (fire_held_ > 1.0f) {
        if (GameObject* r = shown(Part::Btn_Reload); r && tap(r)) fire_held_ = 0;
        return true;
    }
    return false;
}

// Walk towards the soldier seen last; close to where it was and it does not show: look around,
// then forget it.
bool Bot::approach_remembered(GameObject& player, float dt) {
    if (memory_.empty()) return false;
    const Vec3 at = player.transform().position();
    auto it =
        std::min_element(memory_.begin(), memory_.end(), [&](const Memory& a, const Memory& b) {
            return glm::length(a.position - at) < glm::length(b.position - at);
        });
    if (glm::length(it->position - at) > cfg_.approach_range) {
        // A careful player advances in bounds and looks about between them.
        if (cfg_.bound_time > 0 && scan_left_ > 0) {
            scan(dt);
            if (scan_left_ <= 0) bound_from_ = now();
            return true;
        }
        if (cfg_.bound_time > 0 && now() - bound_from_ > cfg_.bound_time) {
            bound_from_ = now();
            scan_left_ = cfg_.bound_look;
            stick(0);
            return true;
        }
        note_activity("approach");
        walk_to(it->position);
        return true;
    }
    if (scan_left_ <= 0) scan_left_ = 360.0f;
    memory_.erase(it);
    return false;
}

// Stepping away from where the bot got stuck: first straight back; if that did not free it, a
// step out to one side, then the other. True while it takes the tick.
bool Bot::back_off() {
    if (now() >= back_off_until_ || manned()) return false;
    want_crouch(false);
    fire(false);
    note_activity("back off");
    if (back_offs_ % 3 == 1) {
        stick(-cfg_.walk_stick);
        return true;
    }
    const float h = wrap180(back_off_yaw_ + (back_offs_ % 3 == 2 ? 90.0f : -90.0f)) / kRad;
    if (eng::Camera* cam = cam_.get()) {
        const Vec3 dir{std::sin(h), 0, std::cos(h)};
        aim_at(cam->transform().position() + dir * 10.0f + Vec3{0, -0.6f, 0}, Vec3{0, 0, 0});
        const float err = std::fabs(wrap180(h * kRad - view_angles().x));
        stick(err < 25.0f ? cfg_.walk_stick : 0.0f);
    }
    return true;
}

void Bot::start_back_off() {
    back_off_until_ = now() + 1.5f;
    if (++back_offs_ % 3 == 1) back_off_yaw_ = view_angles().x;
}

// Pushing the stick without getting anywhere (wedged on a prop the way runs through): a person
// notices and steps away, and gives up what they were walking to.
void Bot::note_stuck(const Vec3& at) {
    const Vec3 moved = at - stuck_check_pos_;
    if (stick_y_ == 0 || manned() || now() < back_off_until_ ||
        std::hypot(moved.x, moved.z) > 0.5f) {
        stuck_check_pos_ = at;
        stuck_check_at_ = now();
        return;
    }
    if (now() - stuck_check_at_ < 2.5f) return;
    stuck_check_at_ = now();
    start_back_off();
    have_goal_ = false;
    memory_.clear();
}

// Nothing known: go on to ground not yet walked (a person remembers where they have been and
// sees where the ground leads): a step the way the level leads, straight on first, then half
// and quarter turns; else the nearest fresh ground farther round, by the way there; else a step
// on the way the bot heads, turning back at the far end.
bool Bot::pick_advance_goal(const Vec3& at) {
    static constexpr float kTurns[] = {0, 45, -45, 90, -90, 135, -135, 180};
    auto reach = [&](float yaw, float dist, Vec3& on_mesh, float& len) {
        const float h = yaw / kRad;
        if (!eng::Navigation::sample_position(at + Vec3{std::sin(h), 0, std::cos(h)} * dist, 4.0f,
                                              &on_mesh) ||
            glm::length(Vec3{on_mesh.x - at.x, 0, on_mesh.z - at.z}) < 2.0f)
            return false;
        eng::NavPath np;
        if (!eng::Navigation::find_path(at, on_mesh, np) ||
            np.status != eng::NavPathStatus::Complete)
            return false;
        len = np.length();
        return true;
    };
    auto take = [&](const Vec3& p, float yaw) {
        heading_ = wrap180(yaw);
        goal_ = p;
        return true;
    };
    const float step = cfg_.advance_step;
    Vec3 p;
    float len = 0;
    for (float turn : kTurns)
        if (reach(level_heading_ + turn, step, p, len) && len < step * 2.5f &&
            !walked_.count(ground_cell(p)))
            return take(p, level_heading_ + turn);
    float best = 1e9f;
    Vec3 best_p;
    for (int ring = 2; ring <= 4; ++ring)
        for (int k = 0; k < 16; ++k) {
            const float yaw = level_heading_ + 22.5f * float(k);
            if (reach(yaw, step * float(ring), p, len) && !walked_.count(ground_cell(p)) &&
                len < best) {
                best = len;
                best_p = p;
            }
        }
    if (best < 1e8f) return take(best_p, yaw_of(best_p - at));
    for (float turn : kTurns)
        if (reach(heading_ + turn, step, p, len) && len < step * 2.5f)
            return take(p, heading_ + turn);
    return false;
}

void Bot::advance(GameObject& player) {
    const Vec3 at = player.transform().position();
    if (back_off()) return;
    if (!have_goal_ || glm::length(Vec3{goal_.x - at.x, 0, goal_.z - at.z}) < 1.5f) {
        if (have_goal_) {
            scan_left_ = 360.0f;  // arrived: look around first
            walked_.insert(ground_cell(goal_));
        }
        if (!pick_advance_goal(at)) {
            // Boxed in (a wagon, a wall's corner): a few steps back, then the way back.
            heading_ = wrap180(heading_ + 180.0f);
            scan_left_ = 0;
            have_goal_ = false;
            start_back_off();
            return;
        }
        have_goal_ = true;
        goal_since_ = now();
        path_.clear();
        if (scan_left_ > 0) return;
    }
    if (now() - goal_since_ > 20.0f) {  // no way there: that ground is given up
        walked_.insert(ground_cell(goal_));
        have_goal_ = false;
        heading_ = wrap180(heading_ + 90.0f);
        return;
    }
    note_activity("advance");
    walk_to(goal_);
}

}  // namespace autoplay
