// Level-file entries of the vehicles and the props the player uses: gun trucks and tanks in
// target waves, cover points and medkit pickups among a level's props.
#include "engine/core/log.h"
#include "game/content/LevelReader.h"
#include "game/content/LevelSpawners.h"
#include "game/vehicles/VehiclesPrefab.h"

namespace game {

namespace {

using nlohmann::json;

// The limit itself is refused: a health of 0 against a lo of 0 fails, and so does NaN, since it
// compares false. The error goes into r, and what r.fail returns is passed on as the answer to the
// && chain of the caller.
bool vs_above(LevelReader& r, const std::string& f, const char* key, float v, float lo) {
    return v > lo || r.fail(LevelReader::at(f, key), "must be above " + eng::str(lo));
}

bool vs_start(LevelReader& r, const json& e, const std::string& f, std::string& name,
              eng::Vec3& position) {
    // An empty f means that the entry itself is the root, as it is when building; "(entry)" then
    // gives the error something to name. Reading stops at the first failure, so later fields are
    // not read.
    return r.object(e, f.empty() ? "(entry)" : f) && r.opt_string(e, f, "name", name) &&
           r.opt_vec3(e, f, "position", position);
}

// What trucks and tanks share: health, the range they open fire from, and their shells.
template <class Def>
bool vs_read_shooter(LevelReader& r, const json& e, const std::string& f, Def& d) {
    return r.opt_number(e, f, "health", d.health) &&
           r.opt_number(e, f, "fire_range", d.fire_range) &&
           r.opt_number(e, f, "shell_speed", d.shell_speed) &&
           r.opt_number(e, f, "shell_range", d.shell_range);
}
template <class Def>
bool vs_check_shooter(LevelReader& r, const std::string& f, const Def& d) {
    return vs_above(r, f, "health", d.health, 0) && vs_above(r, f, "fire_range", d.fire_range, 0) &&
           vs_above(r, f, "shell_speed", d.shell_speed, 0) &&
           vs_above(r, f, "shell_range", d.shell_range, 0);
}

bool read_gun_truck_entry(LevelReader& r, const json& e, const std::string& f, GunTruckDef& d) {
    return vs_start(r, e, f, d.name, d.position) && r.opt_number(e, f, "yaw", d.yaw) &&
           vs_read_shooter(r, e, f, d) && vs_check_shooter(r, f, d);
}

bool read_panzer_entry(LevelReader& r, const json& e, const std::string& f, PanzerDef& d) {
    return vs_start(r, e, f, d.name, d.position) && r.opt_number(e, f, "yaw", d.yaw) &&
           vs_read_shooter(r, e, f, d) && r.opt_number(e, f, "blast_radius", d.blast_radius) &&
           vs_check_shooter(r, f, d) && vs_above(r, f, "blast_radius", d.blast_radius, 0);
}

bool read_cover_point_entry(LevelReader& r, const json& e, const std::string& f, CoverPointDef& d) {
    // The limit here is 1, not 0: a distance of 1 is refused, and the default of 12 passes.
    return vs_start(r, e, f, d.name, d.position) && r.opt_number(e, f, "yaw", d.yaw) &&
           r.opt_number(e, f, "marker_distance", d.marker_distance) &&
           vs_above(r, f, "marker_distance", d.marker_distance, 1);
}

bool read_medkit_entry(LevelReader& r, const json& e, const std::string& f, MedKitPickupDef& d) {
    // The count is an integer, turned into a float only for the shared check: 0 is refused and 1
    // passes. No yaw is read, as the definition has none.
    return vs_start(r, e, f, d.name, d.position) && r.opt_integer(e, f, "count", d.count) &&
           vs_above(r, f, "count", float(d.count), 0);
}

// One kind from its reader and its template: the same reading validates and builds.
template <class Def, bool (*Read)(LevelReader&, const json&, const std::string&, Def&),
          eng::GameObject* (*Build)(eng::Scene&, const Def&, eng::Transform*)>
SpawnerKind vs_kind(const char* what) {
    // Read and Build are template arguments, so validate captures nothing, while build keeps only
    // the pointer in what. That text has to outlive the kind, which the string literals passed
    // below do.
    SpawnerKind k;
    k.validate = [](LevelReader& r, const json& e, const std::string& f) {
        // Only the errors left in r matter; the values read are dropped.
        Def scratch;
        return Read(r, e, f, scratch);
    };
    k.build = [what](eng::Scene& s, const json& e, eng::Transform* parent) -> eng::GameObject* {
        LevelReader r(what);
        Def d;
        // A bad entry is logged and gives nullptr before Build has created anything, so a caller
        // has to allow for a null result.
        if (!Read(r, e, "", d)) {
            eng::Log::error(std::string(what) + ": \"" + r.error().field + "\" " +
                            r.error().message);
            return nullptr;
        }
        // Stays in scope until the return, so the whole of Build runs inside the batch.
        eng::ConstructionBatch batch;
        return Build(s, d, parent);
    };
    return k;
}

}  // namespace

void register_vehicle_spawners(LevelSpawners& kinds) {
    kinds.Targets["GunTruck"] =
        vs_kind<GunTruckDef, read_gun_truck_entry, BuildGunTruck>("gun truck entry");
    kinds.Targets["Panzer"] = vs_kind<PanzerDef, read_panzer_entry, BuildPanzer>("tank entry");
    kinds.Props["cover"] =
        vs_kind<CoverPointDef, read_cover_point_entry, BuildCoverPoint>("cover point entry");
    kinds.Props["medkit"] =
        vs_kind<MedKitPickupDef, read_medkit_entry, BuildMedKitPickup>("medkit entry");
}

}  // namespace game
