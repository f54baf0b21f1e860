#include "game/content/LevelCheck.h"

#include <filesystem>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/scenes.h"
#include "engine/nav/navigation.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelSpawners.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Run.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"

namespace game {

using nlohmann::json;

std::string LevelProblem::text() const {
    std::string s = path + ": ";
    if (level > 0) s += "level " + std::to_string(level) + ": ";
    return s + (field.empty() ? "(file)" : field) + ": " + message;
}

std::vector<std::string> shipped_level_files() {
    return {level_file_path(SceneNames::MudEnvi), level_file_path(SceneNames::MilitaryEnvi),
            level_file_path(SceneNames::CityEnvi)};
}

namespace {

// How far from the walkable ground a point may be and still count as on it (metres).
constexpr float kCheckOnGround = 1.0f;
// An enemy or target this close to the ground the player walks is within reach.
constexpr float kCheckSoldierReach = 3.0f;
constexpr float kCheckVehicleReach = 5.0f;
// Eye height of a player standing, and the part of a body a look is aimed at.
constexpr float kCheckEye = 1.6f;
constexpr float kCheckBody = 1.0f;
// How far the surface of a body may be from its middle: a soldier, a vehicle or an aircraft.
constexpr float kCheckSoldierSize = 1.0f;
constexpr float kCheckVehicleSize = 4.0f;

float check_flat_distance(const eng::Vec3& a, const eng::Vec3& b) {
    return glm::length(eng::Vec2{a.x - b.x, a.z - b.z});
}

eng::Vec3 check_point_of(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// The level number of levels[i] as the document gives it (0 when it gives none).
int check_level_number(const json& doc, size_t i) {
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) return 0;
    const json& l = doc["levels"];
    if (i >= l.size() || !l[i].is_object()) return 0;
    auto it = l[i].find("level");
    return it != l[i].end() && it->is_number_integer() ? it->get<int>() : 0;
}

// The index of the level a field belongs to ("levels[3].time" → 3), or -1.
int check_level_index(const std::string& field) {
    if (field.rfind("levels[", 0) != 0) return -1;
    return std::atoi(field.c_str() + 7);
}

// Reads every level of a file that does not load on its own document, so each level's first
// fault is named, not only the file's first. The levels that load alone come back, each as a
// file of one level, with its index in the whole file.
std::vector<std::pair<size_t, LevelFile>> check_levels_one_by_one(const json& doc,
                                                                  const std::string& path,
                                                                  const std::string& scene,
                                                                  std::vector<LevelProblem>& out) {
    std::vector<std::pair<size_t, LevelFile>> good;
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) return good;
    const json& levels = doc["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        json one = doc;
        one["levels"] = json::array({levels[i]});
        one.erase("scene");  // the scene's list of levels is the whole file's business
        auto res = parse_level_file(one.dump(), path, "");
        if (res) {
            res.file->scene = scene;
            good.emplace_back(i, std::move(*res.file));
            continue;
        }
        std::string field = res.error.field;
        const std::string local = "levels[0]";
        if (field.rfind(local, 0) == 0)
            field = "levels[" + std::to_string(i) + "]" + field.substr(local.size());
        else if (field == "levels")
            continue;  // about the list as a whole: reported once by the whole-file read
        out.push_back({path, check_level_number(doc, i), field, res.error.message});
    }
    return good;
}

// What the player can reach and see in one built level.
class LevelWalk {
public:
    LevelWalk(const LevelFile& file, const LevelDef& def, size_t index)
        : file_(file), def_(def), base_("levels[" + std::to_string(index) + "]") {}

    void run(std::vector<LevelProblem>& out);

private:
    void problem(const std::string& field, const std::string& message) {
        out_->push_back({file_.path, def_.level, field, message});
    }
    bool on_ground(const eng::Vec3& p, eng::Vec3* at = nullptr) const {
        eng::Vec3 g;
        if (!eng::Navigation::sample_position(p, kCheckOnGround + 0.5f, &g)) return false;
        if (check_flat_distance(g, p) > kCheckOnGround) return false;
        if (at) *at = g;
        return true;
    }
    // A point of the mesh within `radius` of `p` that a path from the start reaches.
    bool reachable(const eng::Vec3& p, float radius, eng::Vec3* at = nullptr) const {
        eng::Vec3 g;
        if (!eng::Navigation::sample_position(p, radius, &g)) return false;
        eng::NavPath path;
        if (!eng::Navigation::find_path(start_, g, path) ||
            path.status != eng::NavPathStatus::Complete)
            return false;
        if (at) *at = g;
        return true;
    }
    bool seen_from_somewhere(const eng::Vec3& body, float size) const;
    void entry(const json& e, const std::string& field, bool target);

    const LevelFile& file_;
    const LevelDef& def_;
    std::string base_;
    std::vector<LevelProblem>* out_ = nullptr;
    eng::Vec3 start_{0, 0, 0};
    std::vector<eng::Vec3> stands_;  // where the player can stand: the start, reached points
};

// `size`: how far the body's own surface may stand from the point looked at.
bool LevelWalk::seen_from_somewhere(const eng::Vec3& body, float size) const {
    for (const eng::Vec3& s : stands_) {
        const eng::Vec3 eye = s + eng::Vec3{0, kCheckEye, 0};
        eng::Vec3 d = body - eye;
        const float dist = glm::length(d);
        if (dist < 0.01f) return true;
        eng::RaycastHit hit;
        // Whatever the line meets that close to the point is the body itself.
        if (!eng::Physics::raycast(eye, d / dist, dist, eng::Layers::kDefaultRaycast, &hit) ||
            glm::length(hit.point - body) <= size)
            return true;
    }
    return false;
}

void LevelWalk::entry(const json& e, const std::string& field, bool target) {
    const eng::Vec3 p = check_point_of(e["position"]);
    const std::string type =
        e.value("type", target ? LevelSpawners::DefaultTarget : LevelSpawners::DefaultEnemy);
    if (!target && type == LevelSpawners::DefaultEnemy) {
        for (const char* key : {"route", "cover"}) {
            auto it = e.find(key);
            if (it == e.end() || !it->is_array()) continue;
            for (size_t k = 0; k < it->size(); ++k)
                if (!on_ground(check_point_of((*it)[k])))
                    problem(field + "." + key + "[" + std::to_string(k) + "]",
                            "is off the walkable ground");
        }
    }
    if (reachable(p, target ? kCheckVehicleReach : kCheckSoldierReach)) return;
    const eng::Vec3 body = p + eng::Vec3{0, p.y > 2.0f ? 0.0f : kCheckBody, 0};
    if (seen_from_somewhere(body, target ? kCheckVehicleSize : kCheckSoldierSize)) return;
    problem(field + ".position", std::string("this ") + (target ? "target" : "enemy") + " ('" +
                                     type +
                                     "') can neither be reached from the start nor seen from "
                                     "anywhere the player can stand");
}

void LevelWalk::run(std::vector<LevelProblem>& out) {
    out_ = &out;
    if (def_.target_waves.empty())
        problem(base_ + ".target_waves", "is missing: a level has at least one target wave");
    if (def_.enemy_waves.empty())
        problem(base_ + ".enemy_waves", "is missing: a level has at least one enemy wave");

    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.prefs = eng::EngineConfig::PrefsKind::Memory;
    cfg.log_level = eng::LogLevel::Off;
    eng::Engine engine(cfg);
    begin_run(engine);
    StaticVariables::set_mi_CurrentLevel(def_.level);
    const std::string scene = file_.scene.empty() ? std::string("LevelCheck") : file_.scene;
    const LevelFile& file = file_;
    engine.scenes().register_scene(scene, 3,
                                   [&file](eng::Scene& s) { build_level_scene(s, file); });
    if (!engine.scenes().load(scene)) {
        problem(base_, "its scene could not be built");
        return;
    }
    for (int i = 0; i < 3; ++i) engine.step();
    if (!eng::Navigation::mesh()) {
        problem(base_ + ".geometry", "gives no walkable ground: the navigation mesh is empty");
        return;
    }

    if (!on_ground(def_.start.position, &start_)) {
        problem(base_ + ".start.position", "is off the walkable ground");
        return;  // nothing is reachable from a start the player cannot stand on
    }
    stands_.push_back(start_);
    for (size_t w = 0; w < def_.target_waves.size(); ++w)
        if (auto& pp = def_.target_waves[w].player_pos) {
            eng::Vec3 at;
            if (reachable(pp->position, kCheckOnGround + 0.5f, &at))
                stands_.push_back(at);
            else
                problem(base_ + ".target_waves[" + std::to_string(w) + "].player_pos.position",
                        "cannot be reached from the start");
        }
    // Every ground the player walks to on the way to a soldier or a vehicle is a place to look
    // from.
    auto gather = [&](const json& e, float radius) {
        eng::Vec3 at;
        if (reachable(check_point_of(e["position"]), radius, &at)) stands_.push_back(at);
    };
    for (auto& w : def_.enemy_waves)
        for (auto& e : w.enemies) gather(e, kCheckSoldierReach);
    for (auto& w : def_.target_waves)
        for (auto& e : w.targets) gather(e, kCheckVehicleReach);

    for (size_t w = 0; w < def_.enemy_waves.size(); ++w)
        for (size_t k = 0; k < def_.enemy_waves[w].enemies.size(); ++k)
            entry(def_.enemy_waves[w].enemies[k],
                  base_ + ".enemy_waves[" + std::to_string(w) + "].enemies[" + std::to_string(k) +
                      "]",
                  false);
    for (size_t w = 0; w < def_.target_waves.size(); ++w)
        for (size_t k = 0; k < def_.target_waves[w].targets.size(); ++k)
            entry(def_.target_waves[w].targets[k],
                  base_ + ".target_waves[" + std::to_string(w) + "].targets[" + std::to_string(k) +
                      "]",
                  true);
}

}  // namespace

std::vector<LevelProblem> check_level_file(const std::string& path) {
    std::vector<LevelProblem> out;
    std::string text, why;
    if (!eng::read_regular_file(path, kLevelFileMaxBytes, text, why))
        return {{path, 0, "(file)", why}};
    // The file is parsed here only to number the levels of a fault; the level reader checks
    // its size and nesting before anything walks it.
    json doc;
    if (eng::json_nesting(text, kLevelFileMaxDepth) <= kLevelFileMaxDepth)
        doc = json::parse(text, nullptr, false);
    std::string scene = std::filesystem::path(path).stem().string();
    if (doc.is_object())
        if (auto it = doc.find("scene"); it != doc.end() && it->is_string())
            scene = it->get<std::string>();
    auto res = parse_level_file(text, path, scene);
    if (!res) {
        const int at = check_level_index(res.error.field);
        out.push_back({path, at >= 0 ? check_level_number(doc, size_t(at)) : 0, res.error.field,
                       res.error.message});
        for (auto& [i, one] : check_levels_one_by_one(doc, path, scene, out))
            LevelWalk(one, one.levels[0], i).run(out);
        // The whole-file fault is usually one of the levels' own: name it once.
        std::set<std::string> seen;
        std::erase_if(out, [&](const LevelProblem& p) { return !seen.insert(p.text()).second; });
        return out;
    }
    const LevelFile& file = *res.file;
    for (size_t i = 0; i < file.levels.size(); ++i) LevelWalk(file, file.levels[i], i).run(out);
    return out;
}

}  // namespace game
