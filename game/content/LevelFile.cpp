/*
 * Turns the JSON text of a level file into a LevelFile, or into one error that names the field at
 * fault. Text passes the size and nesting limits before it is parsed; then Reader walks the
 * document from the top down, from file to level to waves, geometry and entries. Each step returns
 * false on a fault and its caller returns at once, so reading stops at the first one and the
 * half-filled result is dropped. Geometry becomes typed structs, while wave, squad and prop
 * entries are checked by their spawner kind and kept as JSON for the builders.
 */
#include "game/content/LevelFile.h"

#include <algorithm>
#include <set>

#include "engine/app/application.h"
#include "engine/core/file_io.h"
#include "game/content/LevelSpawners.h"
#include "game/state/StaticVariables.h"

namespace game {

using nlohmann::json;

// The pointer leads into `levels`, so it holds only as long as this LevelFile lives and its list
// is not changed. Null means that no entry has the number.
const LevelDef* LevelFile::find(int level) const {
    for (auto& l : levels)
        if (l.level == level) return &l;
    return nullptr;
}

// The highest number, not the count: levels 3 and 7 give 7. An empty list gives 0, which no parsed
// level can have because numbers start at 1.
int LevelFile::highest_level() const {
    int h = 0;
    for (auto& l : levels) h = std::max(h, l.level);
    return h;
}

std::string level_file_path(const std::string& scene) {
    return eng::Application::content_dir() + "/levels/" + scene + ".json";
}

namespace {

// Bounds of what a level file may hold.
constexpr double kLevelTimeMin = 1;            // a timer a player can see run
constexpr double kLevelTimeLimit = 86400;      // one day
constexpr double kLevelRewardLimit = 1000000;  // medals or cash of one level

// The shift by 20 turns bytes into whole megabytes, so 4194304 reads as 4. A limit that is not a
// whole number of megabytes would be shown rounded down.
std::string level_file_too_large() {
    return "is larger than " + std::to_string(kLevelFileMaxBytes >> 20) + " MB";
}

// The file's structure, on the shared reader; wave entries go to their spawner kind.
class Reader : public LevelReader {
public:
    // `kinds` is held by reference and must outlive the reader.
    Reader(std::string path, const LevelSpawners& kinds)
        : LevelReader(std::move(path)), kinds_(kinds) {}

    // Needs only a shape and a position; any other field left out keeps the default `g` came with.
    // On false `g` may be partly filled and is not to be used.
    bool geometry(const json& v, const std::string& field, GeometryDef& g) {
        if (!object(v, field)) return false;
        const json* shape = need(v, field, "shape");
        if (!shape) return false;
        std::string s;
        if (!string(*shape, at(field, "shape"), s)) return false;
        static const std::pair<const char*, eng::Shape> shapes[] = {
            {"box", eng::Shape::Box},
            {"sphere", eng::Shape::Sphere},
            {"capsule", eng::Shape::Capsule},
            {"cylinder", eng::Shape::Cylinder},
            {"plane", eng::Shape::Plane}};
        // g.shape already holds Box by default, so it cannot show whether a name matched; this
        // flag does.
        bool known = false;
        for (auto& [n, sh] : shapes)
            if (s == n) g.shape = sh, known = true;
        if (!known) return fail(at(field, "shape"), "unknown shape '" + s + "'");
        const json* pos = need(v, field, "position");
        if (!pos || !vec3(*pos, at(field, "position"), g.position)) return false;
        if (auto it = v.find("name"); it != v.end() && !string(*it, at(field, "name"), g.name))
            return false;
        // Zero is allowed, so [2, 0, 2] passes, while [2, -1, 2] is refused with the fault placed
        // on component 1.
        if (auto it = v.find("size"); it != v.end()) {
            if (!vec3(*it, at(field, "size"), g.size)) return false;
            for (int i = 0; i < 3; ++i)
                if (g.size[i] < 0) return fail(at(at(field, "size"), size_t(i)), "must be >= 0");
        }
        if (auto it = v.find("rotation");
            it != v.end() && !vec3(*it, at(field, "rotation"), g.rotation))
            return false;
        if (auto it = v.find("color"); it != v.end() && !color(*it, at(field, "color"), g.color))
            return false;
        if (auto it = v.find("material"); it != v.end()) {
            std::string m;
            if (!string(*it, at(field, "material"), m)) return false;
            // The names in the message are written by hand: a material added to surface_from_name
            // has to be added here as well.
            if (!eng::surface_from_name(m, g.material))
                return fail(at(field, "material"),
                            "unknown material '" + m +
                                "' (plain, mud, grass, concrete, asphalt, metal, sandbags, wood, "
                                "cloth or skin)");
        }
        if (auto it = v.find("layer"); it != v.end() && !string(*it, at(field, "layer"), g.layer))
            return false;
        if (auto it = v.find("tag"); it != v.end() && !string(*it, at(field, "tag"), g.tag))
            return false;
        if (auto it = v.find("collider"); it != v.end()) {
            std::string c;
            if (!string(*it, at(field, "collider"), c)) return false;
            if (c == "solid")
                g.collider = GeometryDef::Collider::Solid;
            else if (c == "trigger")
                g.collider = GeometryDef::Collider::Trigger;
            else if (c == "none")
                g.collider = GeometryDef::Collider::None;
            else
                return fail(at(field, "collider"), "must be solid, trigger or none");
        }
        if (auto it = v.find("walkable"); it != v.end()) {
            if (!it->is_boolean()) return fail(at(field, "walkable"), "must be true or false");
            g.walkable = it->get<bool>();
        }
        // Has to come after the tag is read, since the tag stands in for a missing name. A block
        // tagged "Wall" is named "Wall"; one with neither name nor tag is named "Block".
        if (g.name.empty()) g.name = g.tag != "Untagged" ? g.tag : "Block";
        return true;
    }

    // Serves both the file's shared geometry, with an empty `base`, and a level's own. A missing
    // list is no fault and leaves `out` as it was.
    bool geometry_list(const json& obj, const std::string& base, std::vector<GeometryDef>& out) {
        auto it = obj.find("geometry");
        if (it == obj.end()) return true;
        std::string field = at(base, "geometry");
        if (!it->is_array()) return fail(field, "must be a list");
        for (size_t i = 0; i < it->size(); ++i) {
            GeometryDef g;
            if (!geometry((*it)[i], at(field, i), g)) return false;
            out.push_back(g);
        }
        return true;
    }

    // Entries of `list`: objects with a position and a known "type", each checked by its kind.
    bool entries(const json& items, const std::string& field, LevelSpawners::List list,
                 std::vector<json>& out) {
        // A kind list with a default type lets an entry leave "type" out; one whose default is
        // empty makes every entry name its type.
        const auto& table = kinds_.kinds(list);
        const std::string& fallback = LevelSpawners::default_type(list);
        const std::string noun = LevelSpawners::noun(list);
        for (size_t i = 0; i < items.size(); ++i) {
            std::string f = at(field, i);
            const json& e = items[i];
            if (!object(e, f)) return false;
            // The point is read only to check it; the entry itself keeps the value. Later code
            // counts on this, as LevelWalk::entry does when it takes e["position"] without testing
            // it.
            const json* pos = need(e, f, "position");
            eng::Vec3 p;
            if (!pos || !vec3(*pos, at(f, "position"), p)) return false;
            std::string type = fallback;
            if (fallback.empty()) {
                const json* t = need(e, f, "type");
                if (!t || !string(*t, at(f, "type"), type)) return false;
            } else if (!opt_string(e, f, "type", type)) {
                return false;
            }
            // A kind registered without a build function counts as unknown, since nothing could
            // create the entry, and it is left out of the names listed in the message.
            auto kind = table.find(type);
            if (kind == table.end() || !kind->second.build) {
                std::string known;
                for (auto& [name, k] : table)
                    if (k.build) known += (known.empty() ? "" : ", ") + name;
                return fail(at(f, "type"),
                            "no " + noun + " kind '" + type + "' (known: " + known + ")");
            }
            // The kind's own check is optional and runs once position and type are known to be
            // good. It gets this reader so it can report a precise field; if it refuses without
            // doing so, a general fault is added so that the failure still carries a message.
            if (kind->second.validate && !kind->second.validate(*this, e, f)) {
                if (!failed()) fail(f, "refused by its kind '" + type + "'");
                return false;
            }
            // Moved, not copied: a copy walks the entry recursively. The document is the
            // parser's own, not a constant.
            out.push_back(std::move(const_cast<json&>(e)));
        }
        return true;
    }

    // Fills `l` from one element of "levels". Level number, time, reward and start are required;
    // geometry, waves, squad and props may be left out, apart from the rule on waves at the end.
    bool level(const json& v, const std::string& field, LevelDef& l) {
        if (!object(v, field)) return false;
        const json* n = need(v, field, "level");
        if (!n || !integer(*n, at(field, "level"), l.level)) return false;
        if (l.level < 1 || l.level > StaticVariables::mi_TotalLevels)
            return fail(at(field, "level"),
                        "must be within 1.." + std::to_string(StaticVariables::mi_TotalLevels));
        const json* t = need(v, field, "time");
        if (!t || !number(*t, at(field, "time"), l.time, kLevelTimeMin, kLevelTimeLimit))
            return false;
        const json* r = need(v, field, "reward");
        // Exactly two numbers, each from 0 to kLevelRewardLimit: [5, 200] gives 5 medals and 200
        // base cash.
        float rw[2];
        if (!r || !floats(*r, at(field, "reward"), rw, 2, 2, 0, kLevelRewardLimit)) return false;
        l.reward = {rw[0], rw[1]};
        const json* s = need(v, field, "start");
        if (!s || !placement(*s, at(field, "start"), l.start)) return false;
        if (!geometry_list(v, field, l.geometry)) return false;

        // A null list means either that the optional field is absent or that it is malformed. The
        // failed() branch tells the two apart, and the later optional lists follow the same
        // pattern.
        if (const json* tw = list(v, field, "target_waves", false)) {
            std::string base = at(field, "target_waves");
            for (size_t i = 0; i < tw->size(); ++i) {
                std::string f = at(base, i);
                const json& w = (*tw)[i];
                if (!object(w, f)) return false;
                TargetWaveDef def;
                const json* targets = list(w, f, "targets", true);
                if (!targets ||
                    !entries(*targets, at(f, "targets"), LevelSpawners::List::Targets, def.targets))
                    return false;
                // Read into a local first, so def.player_pos stays empty unless the file gives a
                // valid placement.
                if (auto it = w.find("player_pos"); it != w.end()) {
                    Placement p;
                    if (!placement(*it, at(f, "player_pos"), p)) return false;
                    def.player_pos = p;
                }
                l.target_waves.push_back(std::move(def));
            }
        } else if (failed()) {
            return false;
        }
        if (const json* ew = list(v, field, "enemy_waves", false)) {
            std::string base = at(field, "enemy_waves");
            for (size_t i = 0; i < ew->size(); ++i) {
                std::string f = at(base, i);
                const json& w = (*ew)[i];
                if (!object(w, f)) return false;
                EnemyWaveDef def;
                // The default counts from 1 while field names count from 0: the unnamed wave at
                // enemy_waves[0] is "Wave 1".
                def.name = "Wave " + std::to_string(i + 1);
                if (auto it = w.find("name");
                    it != w.end() && !string(*it, at(f, "name"), def.name))
                    return false;
                const json* enemies = list(w, f, "enemies", true);
                if (!enemies ||
                    !entries(*enemies, at(f, "enemies"), LevelSpawners::List::Enemies, def.enemies))
                    return false;
                l.enemy_waves.push_back(std::move(def));
            }
        } else if (failed()) {
            return false;
        }
        if (const json* sq = list(v, field, "squad", false)) {
            if (!entries(*sq, at(field, "squad"), LevelSpawners::List::Squad, l.squad))
                return false;
        } else if (failed()) {
            return false;
        }
        if (const json* props = list(v, field, "props", false)) {
            if (!entries(*props, at(field, "props"), LevelSpawners::List::Props, l.props))
                return false;
        } else if (failed()) {
            return false;
        }
        // An empty list counts the same as a missing one. Either kind of wave is enough to load;
        // check_level_file is stricter and reports a level that lacks one of them.
        if (l.target_waves.empty() && l.enemy_waves.empty())
            return fail(field, "has neither target_waves nor enemy_waves, so it cannot be won");
        return true;
    }

    // An empty `scene` accepts whatever scene the file names. Otherwise the file's own name must
    // match it, and a file that names none takes the caller's.
    bool file(const json& doc, const std::string& scene, LevelFile& out) {
        if (!doc.is_object()) return fail("", "must hold an object");
        if (auto it = doc.find("scene"); it != doc.end()) {
            if (!string(*it, "scene", out.scene)) return false;
            if (!scene.empty() && out.scene != scene)
                return fail("scene", "names '" + out.scene + "', not '" + scene + "'");
        } else {
            out.scene = scene;
        }
        if (auto it = doc.find("sky"); it != doc.end()) {
            eng::Color c;
            if (!color(*it, "sky", c)) return false;
            out.sky = c;
        }
        if (auto it = doc.find("ground"); it != doc.end()) {
            eng::Color c;
            if (!color(*it, "ground", c)) return false;
            out.ground = c;
        }
        // The order of the tests matters: the elements are looked at only once the value is known
        // to be a list of two. Both fog values are set together, so one is never present without
        // the other.
        if (auto it = doc.find("fog"); it != doc.end()) {
            if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
                !(*it)[1].is_number() || (*it)[0].get<float>() < 0 || (*it)[1].get<float>() < 0)
                return fail("fog", "must be [start, density] with both >= 0");
            out.fog_start = (*it)[0].get<float>();
            out.fog_density = (*it)[1].get<float>();
        }
        if (!geometry_list(doc, "", out.geometry)) return false;
        const json* levels = list(doc, "", "levels", true);
        if (!levels) return false;
        // Collects the level numbers read so far, first to catch duplicates, of which find() would
        // only ever return the first, then to look for missing levels below.
        std::set<int> seen;
        for (size_t i = 0; i < levels->size(); ++i) {
            LevelDef l;
            std::string f = at("levels", i);
            if (!level((*levels)[i], f, l)) return false;
            if (!seen.insert(l.level).second)
                return fail(at(f, "level"), "level " + std::to_string(l.level) + " appears twice");
            out.levels.push_back(std::move(l));
        }
        // Goes by the caller's scene and is skipped when that has no list of levels. If the scene
        // plays 1, 2 and 3 and the file holds 1 and 3, level 2 is reported; levels beyond the list
        // are accepted.
        if (const std::vector<int>* played = StaticVariables::LevelsOfScene(scene))
            for (int n : *played)
                if (!seen.count(n))
                    return fail("levels", "level " + std::to_string(n) + " is played in " + scene +
                                              " but has no entry");
        return true;
    }

private:
    const LevelSpawners& kinds_;
};

}  // namespace

LevelFileResult parse_level_file(const std::string& text, const std::string& path,
                                 const std::string& scene) {
    LevelFileResult res;
    // Tested here too, although load_level_file already limits what it reads, because callers such
    // as the level check pass text in directly.
    if (text.size() > kLevelFileMaxBytes) {
        res.error = LevelFileError{path, "(file)", level_file_too_large()};
        return res;
    }
    // Done on the raw text, before a document exists, because copying or otherwise walking a
    // deeply nested one recurses and uses more stack with each level.
    if (eng::json_nesting(text, kLevelFileMaxDepth) > kLevelFileMaxDepth) {
        res.error = LevelFileError{
            path, "(file)",
            "nests lists and objects more than " + std::to_string(kLevelFileMaxDepth) + " deep"};
        return res;
    }
    // Must not be made const: Reader::entries casts constness away to move entries out of it,
    // which would then be undefined behaviour.
    json doc;
    // The parser reports bad syntax by throwing, and empty text ends up here too. The exception
    // becomes an ordinary error, so callers need only test the result.
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        res.error = LevelFileError{path, "(file)", std::string("is not valid JSON: ") + e.what()};
        return res;
    }
    Reader r(path, LevelSpawners::Current());
    LevelFile f;
    f.path = path;
    // Reading moves the entries out of `doc`, leaving nulls behind, so `doc` must not be read
    // again after this call, whether it succeeds or not.
    if (!r.file(doc, scene, f)) {
        res.error = r.error();
        return res;
    }
    res.file = std::move(f);
    return res;
}

LevelFileResult load_level_file(const std::string& path, const std::string& scene) {
    // The size is checked before the file is read whole; a FIFO or folder is refused unread.
    std::string text, why;
    // No field is known at this stage, so the reason goes under "(file)", the same mark the size,
    // nesting and syntax faults use.
    if (!eng::read_regular_file(path, kLevelFileMaxBytes, text, why)) {
        LevelFileResult res;
        res.error = LevelFileError{path, "(file)", why};
        return res;
    }
    return parse_level_file(text, path, scene);
}

}  // namespace game
