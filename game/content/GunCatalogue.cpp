/*
 * Supplies the figures of the guns from guns.json, or from a built-in table when that file cannot
 * be used. gun_catalogue loads the list on first use and keeps it in a per-engine store, and
 * gun_entry looks up one gun by its number. Reading is all or nothing: the first bad field fails
 * the whole file, so file and built-in figures are never mixed.
 */
#include "game/content/GunCatalogue.h"

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "game/content/LevelReader.h"

namespace game {

namespace {

// Twenty guns of a dozen figures each fit many times over.
constexpr eng::JsonFileLimits kGunCatalogueLimits{size_t(256) << 10, 16};
// Bounds of the figures, so no gun fires every frame or sells for more than a store can hold.
constexpr double kGunFigureLimit = 10000;
constexpr double kGunShotDelayMin = 0.02;
constexpr double kGunModelLengthMax = 5;

// The figures the game falls back on when the file cannot be used.
std::vector<GunEntry> builtin_gun_catalogue() {
    // Figures follow from the gun number. Rifle 1 gets a magazine of 26, a delay of 0.135 and
    // price 0, and rifle 2 costs 4000. For a sniper with number 14, k is 3: it is named "Sniper
    // 4", holds 5 + 3/3 = 6 rounds and has a delay of 1.25.
    std::vector<GunEntry> out;
    for (int n = 1; n <= kGunCount; ++n) {
        GunEntry g;
        if (IsSniperGun(n)) {
            const int k = n - 11;
            g.name = "Sniper " + std::to_string(k + 1);
            g.magazine = 5 + k / 3;
            g.shot_delay = 1.4f - 0.05f * float(k);
            g.fire_rate = float(12 + 3 * k);
            g.range = 75 + 2.5f * float(k);
            g.reload = 3.4f - 0.1f * float(k);
            g.model_length = 1.05f + 0.02f * float(k);
        } else {
            g.name = "Rifle " + std::to_string(n);
            g.magazine = 24 + 2 * n;
            g.shot_delay = 0.14f - 0.005f * float(n);
            g.fire_rate = float(40 + 5 * n);
            g.range = float(30 + 4 * n);
            g.reload = 2.6f - 0.1f * float(n);
            g.model_length = 0.7f + 0.02f * float(n);
        }
        g.price = n == 1 ? 0 : 2000 * n;
        out.push_back(g);
    }
    return out;
}

// The checks are chained so that the first failing one ends the read and its message in r names
// that field. g may then be half filled, so the caller must drop it.
bool read_gun_entry(LevelReader& r, const nlohmann::json& v, const std::string& base, GunEntry& g) {
    if (!r.object(v, base)) return false;
    const nlohmann::json* f = nullptr;
    auto non_negative = [&](const char* key, float& out) {
        return (f = r.need(v, base, key)) &&
               r.number(*f, LevelReader::at(base, key), out, 0, kGunFigureLimit);
    };
    // Whole-number figures have a lower bound here; a magazine needs at least 1, while price and
    // videos may be 0.
    auto count = [&](const char* key, int& out, int lo) {
        return (f = r.need(v, base, key)) && r.integer(*f, LevelReader::at(base, key), out) &&
               (out >= lo ||
                r.fail(LevelReader::at(base, key), "must be at least " + std::to_string(lo)));
    };
    if (!((f = r.need(v, base, "name")) && r.string(*f, LevelReader::at(base, "name"), g.name)))
        return false;
    if (g.name.empty()) return r.fail(LevelReader::at(base, "name"), "must not be empty");
    if (!(non_negative("fire_rate", g.fire_rate) && non_negative("range", g.range) &&
          non_negative("reload", g.reload) && count("price", g.price, 0) &&
          count("videos", g.videos, 0) && count("magazine", g.magazine, 1) &&
          (f = r.need(v, base, "shot_delay")) &&
          r.number(*f, LevelReader::at(base, "shot_delay"), g.shot_delay, kGunShotDelayMin,
                   kGunFigureLimit)))
        return false;
    // The model block and both its fields are optional; what is left out keeps the default of
    // GunEntry.
    if (auto it = v.find("model"); it != v.end()) {
        const std::string mb = LevelReader::at(base, "model");
        if (!r.object(*it, mb) || !r.opt_number(*it, mb, "length", g.model_length)) return false;
        // Tested here because opt_number is given no bounds. Zero is excluded, while 5 itself is
        // allowed.
        if (g.model_length <= 0 || g.model_length > kGunModelLengthMax)
            return r.fail(LevelReader::at(mb, "length"),
                          "must be above 0 and at most " + std::to_string(int(kGunModelLengthMax)));
        if (auto c = it->find("color"); c != it->end())
            if (!r.color(*c, LevelReader::at(mb, "color"), g.model_color)) return false;
    }
    return true;
}

// The run's catalogue, kept with the engine so every run reads its own.
class GunCatalogueStore : public eng::Subsystem {
public:
    std::vector<GunEntry> guns;
    bool loaded = false;
};

}  // namespace

std::string gun_catalogue_path() {
    return eng::Application::content_dir() + "/guns.json";
}

GunCatalogueResult read_gun_catalogue(const std::string& path) {
    GunCatalogueResult res;
    LevelReader r(path);
    nlohmann::json doc;
    std::string why;
    if (!eng::read_json_file(path, kGunCatalogueLimits, doc, why)) r.fail("(file)", why);
    const nlohmann::json* list = nullptr;
    if (!r.failed() && r.object(doc, "(file)") && (list = r.need(doc, "", "guns"))) {
        // The count must match exactly because a gun is found by its place in the list: entry 0 is
        // gun 1.
        if (!list->is_array() || list->size() != size_t(kGunCount)) {
            r.fail("guns", "must be a list of " + std::to_string(kGunCount) + " guns");
        } else {
            for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
                GunEntry g;
                if (read_gun_entry(r, (*list)[i], LevelReader::at("guns", i), g))
                    res.guns.push_back(g);
            }
        }
    }
    // Guns read before the error are dropped, so a caller gets either the full list or an error
    // text.
    if (r.failed()) {
        res.guns.clear();
        res.error = r.error().text();
    }
    return res;
}

const std::vector<GunEntry>& gun_catalogue() {
    auto& store = eng::Engine::current().subsystem<GunCatalogueStore>();
    if (!store.loaded) {
        // Set before reading, so the file is tried once per engine even if it fails; later edits
        // to it are not seen by this run. The list does not change afterwards, which keeps
        // returned references valid while the store lives.
        store.loaded = true;
        auto res = read_gun_catalogue(gun_catalogue_path());
        if (res) {
            store.guns = std::move(res.guns);
        } else {
            eng::Log::error(res.error + " (the built-in guns stand in)");
            store.guns = builtin_gun_catalogue();
        }
    }
    return store.guns;
}

const GunEntry& gun_entry(int number) {
    const auto& guns = gun_catalogue();
    // Numbers start at 1 and are clamped: 0 gives the first gun, and 21 in a list of twenty gives
    // the last. This needs a list that is not empty, which holds as both sources supply kGunCount
    // guns.
    const int i = number < 1 ? 0 : number > int(guns.size()) ? int(guns.size()) - 1 : number - 1;
    return guns[size_t(i)];
}

}  // namespace game
