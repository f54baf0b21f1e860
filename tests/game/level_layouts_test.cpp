// The shipped levels as a player meets them: each level of a scene is a place of its own, and
// every target stands among the soldiers of a wave that guards it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "game/content/LevelFile.h"

using nlohmann::json;

namespace {

const char* const kLayoutScenes[] = {"1_Mud_Envi", "2_Military_Envi", "3_City_Envi"};

json layouts_read_scene(const std::string& scene) {
    std::ifstream in(game::level_file_path(scene));
    return json::parse(in);
}

// The solid pieces of a level by their shape and size (half-metre steps), wherever they stand:
// two levels built of the same pieces moved about give the same bag.
std::multiset<std::tuple<std::string, int, int, int>> layouts_pieces(const json& level) {
    std::multiset<std::tuple<std::string, int, int, int>> out;
    for (const json& g : level.value("geometry", json::array())) {
        if (g.value("collider", "solid") != "solid") continue;
        const json& s = g["size"];
        int a = int(std::lround(s[0].get<double>() * 2)),
            b = int(std::lround(s[1].get<double>() * 2)),
            c = int(std::lround(s[2].get<double>() * 2));
        if (a > c) std::swap(a, c);  // a piece turned a quarter is the same piece
        out.insert({g.value("shape", "box"), a, b, c});
    }
    return out;
}

double layouts_shared_share(const std::multiset<std::tuple<std::string, int, int, int>>& a,
                            const std::multiset<std::tuple<std::string, int, int, int>>& b) {
    std::vector<std::tuple<std::string, int, int, int>> common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    return double(common.size()) / double(std::max<size_t>(1, std::min(a.size(), b.size())));
}

bool layouts_is_squad_battle(const json& level) {
    return level.contains("squad");
}

}  // namespace

TEST(LevelLayouts, NoTwoLevelsOfASceneAreBuiltOfTheSamePieces) {
    for (const char* scene : kLayoutScenes) {
        const json doc = layouts_read_scene(scene);
        std::vector<std::pair<int, std::multiset<std::tuple<std::string, int, int, int>>>> levels;
        for (const json& l : doc["levels"])
            levels.push_back({l["level"].get<int>(), layouts_pieces(l)});
        for (size_t i = 0; i < levels.size(); ++i)
            for (size_t j = i + 1; j < levels.size(); ++j) {
                const double shared = layouts_shared_share(levels[i].second, levels[j].second);
                EXPECT_LT(shared, 0.6)
                    << scene << ": levels " << levels[i].first << " and " << levels[j].first
                    << " share " << int(shared * 100) << "% of their pieces";
            }
    }
}

TEST(LevelLayouts, EveryTargetStandsAmongTheSoldiersOfItsWave) {
    for (const char* scene : kLayoutScenes) {
        const json doc = layouts_read_scene(scene);
        for (const json& l : doc["levels"]) {
            const int n = l["level"].get<int>();
            // The squad battle is fought by the squads; level 1 is the tutorial's own plan.
            if (layouts_is_squad_battle(l) || n == 1) continue;
            const json& targets = l["target_waves"];
            const json& waves = l["enemy_waves"];
            // The player meets target wave k while enemy wave k is out: one guards the other.
            ASSERT_EQ(targets.size(), waves.size()) << scene << " level " << n;
            for (size_t k = 0; k < targets.size(); ++k)
                for (const json& t : targets[k]["targets"]) {
                    if (t.value("type", "") == "bomber") continue;
                    double nearest = 1e9;
                    int soldiers = 0;
                    for (const json& e : waves[k]["enemies"]) {
                        if (e.value("type", "soldier") != "soldier") continue;
                        ++soldiers;
                        const double dx =
                            e["position"][0].get<double>() - t["position"][0].get<double>();
                        const double dz =
                            e["position"][2].get<double>() - t["position"][2].get<double>();
                        nearest = std::min(nearest, std::hypot(dx, dz));
                    }
                    EXPECT_GE(soldiers, 3) << scene << " level " << n << " wave " << k + 1;
                    EXPECT_LT(nearest, 25.0) << scene << " level " << n << " target "
                                             << t.value("name", "") << " stands unguarded";
                }
        }
    }
}
