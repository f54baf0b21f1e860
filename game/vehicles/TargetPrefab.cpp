/*
 * Turns one JSON target entry into a tagged, box-shaped body in the scene. Checking and spawning
 * go through the same reading function, so both accept the same entries; the check just discards
 * what it read. Registration stores the pair under the default target kind.
 */
#include "game/vehicles/TargetPrefab.h"

#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "game/content/LevelSpawners.h"

namespace game {

namespace {

struct StandInEntry {
    std::string name, tag = "Vehicle";
    Placement at;
};

bool read_stand_in_entry(LevelReader& r, const nlohmann::json& e, const std::string& f,
                         StandInEntry& d) {
    if (!r.object(e, f.empty() ? "(entry)" : f)) return false;
    // Later reads win: the default kind, then "type", then "name". An entry with type "vehicle"
    // and name "Truck" is called "Truck".
    d.name = LevelSpawners::DefaultTarget;
    r.opt_string(e, f, "type", d.name);
    return r.opt_string(e, f, "name", d.name) && r.opt_string(e, f, "tag", d.tag) &&
           r.opt_vec3(e, f, "position", d.at.position) && r.opt_number(e, f, "yaw", d.at.yaw);
}

bool validate_stand_in_entry(LevelReader& r, const nlohmann::json& e, const std::string& f) {
    StandInEntry scratch;
    return read_stand_in_entry(r, e, f, scratch);
}

}  // namespace

eng::GameObject* spawn_stand_in_target(eng::Scene& s, const nlohmann::json& e,
                                       eng::Transform* parent) {
    LevelReader r("target entry");
    StandInEntry d;
    if (!read_stand_in_entry(r, e, "", d)) {
        eng::Log::error("target entry: \"" + r.error().field + "\" " + r.error().message);
        return nullptr;
    }
    auto* o = s.create(d.name, parent);
    o->tag = d.tag;
    // The position is in world space but the yaw is relative to the parent.
    o->transform().set_position(d.at.position);
    o->transform().set_local_euler_angles({0, d.at.yaw, 0});
    auto* mr = o->add_component<eng::MeshRenderer>();
    mr->shape = eng::Shape::Box;
    mr->size = {2.5f, 2, 5};
    mr->color = {0.3f, 0.35f, 0.25f, 1};
    return o;
}

void register_target_spawners(LevelSpawners& kinds) {
    kinds.Targets[LevelSpawners::DefaultTarget] =
        SpawnerKind{validate_stand_in_entry, spawn_stand_in_target};
}

}  // namespace game
