/*
 * Bakes small scenes of box colliders into navigation meshes and checks the paths and agents that
 * use them, then the cache files behind the bake. The agent tests bake through Navigation, which
 * holds the current mesh that agents and path queries need, so a bake has to come before a
 * destination is accepted. The cache tests call NavMesh::bake with a folder of their own and ask
 * the mesh whether it came from a file. Much of the checking rests on path length: a path longer
 * than the straight line shows that an obstacle was seen.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/scenes.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Boxes are placed by their centre, so a ground 1 thick at y = -0.5 has its top at y = 0, the
// height the tests expect agents to walk at.
struct NavTest : ::testing::Test {
    eng::test::Harness h;
    GameObject* box(const std::string& name, Vec3 pos, Vec3 size) {
        GameObject* g = h.create(name);
        g->transform().set_position(pos);
        g->add_component<BoxCollider>()->size = size;
        return g;
    }
    void ground() { box("ground", {0, -0.5f, 0}, {30, 1, 30}); }
};

TEST_F(NavTest, AgentGoesRoundAWallAndReportsExactlyZeroOnArrival) {
    ground();
    box("wall", {0, 1, 0}, {12, 2, 1});

    GameObject* walker = h.create("walker");
    walker->transform().set_position({0, 0, -6});
    auto* agent = walker->add_component<NavAgent>();
    GameObject* body = h.create("body", &walker->transform());
    body->transform().set_local_position({0, 1, 0});
    body->add_component<CapsuleCollider>();  // an agent's own collider is left out of the bake
    ASSERT_TRUE(Navigation::bake(h.scene()));
    Vec3 start;
    // If the body's capsule had been baked as an obstacle, there would be no mesh under the walker
    // and the nearest point would lie off to the side.
    ASSERT_TRUE(Navigation::sample_position({0, 0, -6}, 0.3f, &start));
    EXPECT_NEAR(start.z, -6.0f, 1e-3f);
    agent->speed = 4;
    ASSERT_TRUE(agent->set_destination({0, 0, 6}));
    EXPECT_TRUE(agent->has_path());
    EXPECT_FALSE(agent->path_pending());
    EXPECT_GT(agent->remaining_distance(), 13.0f);  // longer than the straight 12 m
    bool detour = false;
    // The wall ends at x = -6 and x = 6, so a path round it needs a corner beyond one of them.
    for (const Vec3& c : agent->path_corners()) detour |= std::abs(c.x) > 6.0f;
    EXPECT_TRUE(detour);

    int frames = 0;
    // Compares with exactly 0 on purpose: arrival must give zero, not a small remainder. The limit
    // of 1200 frames is 20 s, while some 17 m at speed 4 takes about 4.5 s, so a stuck agent fails
    // the test instead of looping for ever.
    while (agent->remaining_distance() != 0.0f && frames < 60 * 20) {
        h.step();
        ++frames;
        Vec3 p = walker->transform().position();
        // The wall's own footprint, checked at every frame because a good end position would not
        // show a shortcut through it.
        ASSERT_FALSE(std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f)
            << "walked through the wall at frame " << frames;
    }
    EXPECT_LT(frames, 60 * 20);
    EXPECT_EQ(agent->remaining_distance(), 0.0f);
    Vec3 end = walker->transform().position();
    EXPECT_NEAR(end.x, 0.0f, 0.05f);
    EXPECT_NEAR(end.z, 6.0f, 0.05f);
    EXPECT_NEAR(end.y, 0.0f, 0.05f);  // on the ground, not a voxel above it
    EXPECT_EQ(agent->velocity(), Vec3(0));
    // Facing the way it last went (towards the destination, roughly +z or sideways).
    EXPECT_GT(glm::dot(walker->transform().forward(), Vec3(0, 0, 1)), -0.1f);
    // Further frames must not move the distance away from zero again.
    h.step(10);
    EXPECT_EQ(agent->remaining_distance(), 0.0f);

    // A new destination is never "arrived" on the frame it is set.
    ASSERT_TRUE(agent->set_destination({5, 0, 10}));
    // Read before any step: the distance belongs to the new path at once, and not to the finished
    // one.
    EXPECT_GT(agent->remaining_distance(), 5.0f);
}

TEST_F(NavTest, AskingAgainFromTheSameSpotReusesThePathButARebakeOrAMoveSearchesAgain) {
    ground();
    GameObject* walker = h.create("walker");
    walker->transform().set_position({0, 0, -6});
    auto* agent = walker->add_component<NavAgent>();
    ASSERT_TRUE(Navigation::bake(h.scene()));
    ASSERT_TRUE(agent->set_destination({0, 0, 6}));
    // A straight path has its start and its end as corners and nothing between them.
    EXPECT_EQ(agent->path_corners().size(), 2u);  // straight across open ground
    ASSERT_TRUE(agent->set_destination({0, 0, 6}));
    EXPECT_EQ(agent->path_corners().size(), 2u);
    EXPECT_GT(agent->remaining_distance(), 11.5f);

    // A wall appears and the mesh is baked again: the same question has a new answer.
    box("wall", {0, 1, 0}, {12, 2, 1});
    ASSERT_TRUE(Navigation::bake(h.scene()));
    // Neither the start nor the destination has changed, so a path kept from before the bake would
    // still have two corners and run through the wall.
    ASSERT_TRUE(agent->set_destination({0, 0, 6}));
    EXPECT_GT(agent->path_corners().size(), 2u);
    // Standing somewhere else, the path starts there.
    walker->transform().set_position({3, 0, -6});
    ASSERT_TRUE(agent->set_destination({0, 0, 6}));
    EXPECT_NEAR(agent->path_corners().front().x, 3.0f, 0.05f);
    // Without a mesh it is refused, however it was answered before.
    Navigation::clear();
    EXPECT_FALSE(agent->set_destination({0, 0, 6}));
}

TEST_F(NavTest, StoppedAgentHoldsAndResumes) {
    ground();
    ASSERT_TRUE(Navigation::bake(h.scene()));
    GameObject* walker = h.create("walker");
    auto* agent = walker->add_component<NavAgent>();
    ASSERT_TRUE(agent->set_destination({8, 0, 0}));
    h.step(30);
    agent->set_is_stopped(true);
    // The agent is on its way when stopped, so both values are taken in mid-path. They are
    // compared exactly, as even a small drift would mean it still moves.
    Vec3 held = walker->transform().position();
    float left = agent->remaining_distance();
    h.step(30);
    EXPECT_EQ(walker->transform().position(), held);
    EXPECT_EQ(agent->remaining_distance(), left);
    agent->set_is_stopped(false);
    h.run_for(5);
    EXPECT_EQ(agent->remaining_distance(), 0.0f);
    EXPECT_NEAR(walker->transform().position().x, 8.0f, 0.05f);
}

TEST_F(NavTest, UnreachableOrMissingMeshIsRefused) {
    GameObject* walker = h.create("walker");
    auto* agent = walker->add_component<NavAgent>();
    EXPECT_FALSE(agent->set_destination({3, 0, 0}));  // no mesh yet
    // Infinity stands for having no path, so a caller that waits for a distance of 0 does not take
    // a refusal for an arrival.
    EXPECT_TRUE(std::isinf(agent->remaining_distance()));
    EXPECT_FALSE(agent->has_path());

    ground();
    ASSERT_TRUE(Navigation::bake(h.scene()));
    EXPECT_FALSE(agent->set_destination({200, 0, 0}));  // far off the mesh
    EXPECT_TRUE(std::isinf(agent->remaining_distance()));
    // An earlier refusal must not keep the agent from taking a destination it can reach.
    ASSERT_TRUE(agent->set_destination({3, 0, 0}));
    EXPECT_GT(agent->remaining_distance(), 2.5f);
}

// Bakes the same deck with and without NavObstacle. The plain deck can be stood on, and the marked
// one leaves no mesh on top. Each case has its own harness, so nothing of the first scene is in
// the second bake.
TEST(NavBake, ObstaclesAreNotWalkableOnTop) {
    struct Case {
        bool obstacle;
        bool top_walkable;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        eng::test::Harness local;
        local.create("ground")->add_component<BoxCollider>()->size = {30, 1, 30};
        // back() is the ground only until the deck is created, so this has to come first.
        local.scene().objects().back()->transform().set_position({0, -0.5f, 0});
        GameObject* deck = local.create("deck");
        deck->transform().set_position({0, 0.5f, 0});
        deck->add_component<BoxCollider>()->size = {6, 1, 6};
        if (c.obstacle) deck->add_component<NavObstacle>();
        ASSERT_TRUE(Navigation::bake(local.scene()));
        Vec3 p;
        // The deck's top is at y = 1. From 1.2 a reach of 0.5 covers the top but not the ground at
        // 0, so a hit can come only from the deck.
        EXPECT_EQ(Navigation::sample_position({0, 1.2f, 0}, 0.5f, &p), c.top_walkable)
            << c.obstacle;
        ASSERT_TRUE(Navigation::sample_position({10, 0.5f, 10}, 1.0f, &p));
        EXPECT_NEAR(p.y, 0.0f, 0.25f);
        NavPath path;
        ASSERT_TRUE(Navigation::find_path({-8, 0, 0}, {8, 0, 0}, path));
        EXPECT_EQ(path.status, NavPathStatus::Complete);
        if (c.obstacle) {
            // The straight line is 16. Round the deck's corners at x = -3 and 3, z = 3, it is
            // about 2 * 5.8 + 6 = 17.7.
            EXPECT_GT(path.length(), 16.5f);  // round the deck, not over it
        }
    }
}

TEST_F(NavTest, PathsCrossTileSeams) {
    ground();
    box("wall", {0, 1, 0}, {12, 2, 1});
    NavBakeSettings small_tiles;
    small_tiles.tile_size = 16;  // about 5 m: dozens of tiles
    ASSERT_TRUE(Navigation::bake(h.scene(), small_tiles));
    NavPath path;
    ASSERT_TRUE(Navigation::find_path({-13, 0, -13}, {13, 0, 13}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // The diagonal is about 36.8, and the tenth added brings the limit to about 40.4: enough to
    // pass the wall in the middle, but not to wander from tile to tile.
    EXPECT_LT(path.length(), 26 * std::sqrt(2.0f) * 1.1f);
    ASSERT_TRUE(Navigation::find_path({0, 0, -6}, {0, 0, 6}, path));
    EXPECT_GT(path.length(), 13.0f);  // still round the wall
}

TEST_F(NavTest, MeshIsDroppedWhenTheSceneUnloads) {
    h.engine().scenes().register_scene("level", 1, [](Scene& s) {
        s.create("ground")->add_component<BoxCollider>()->size = {20, 1, 20};
    });
    h.engine().scenes().register_scene("other", 2, [](Scene&) {});
    Scenes::load("level");
    // The step lets the scene change happen before the active scene is baked.
    h.step();
    ASSERT_TRUE(Navigation::bake(Scenes::active()));
    EXPECT_NE(Navigation::mesh(), nullptr);
    Scenes::load("other");
    h.step();
    // The mesh describes a level that is gone. Keeping it would let paths be found over ground the
    // new scene does not have.
    EXPECT_EQ(Navigation::mesh(), nullptr);
    NavPath path;
    EXPECT_FALSE(Navigation::find_path({0, 0, 0}, {1, 0, 0}, path));
}

}  // namespace

namespace {
// Adds a cache folder to the scene of ground and wall. The folder's name holds the process id and
// the test's name, so tests running side by side do not share files.
struct NavCacheTest : NavTest {
    std::filesystem::path folder;
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("sp-nav-cache-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off may have left this folder behind, and its files could turn a first
        // bake into a read.
        std::filesystem::remove_all(folder);
        ground();
        // Created second, after the ground: later tests reach the wall as objects()[1].
        box("wall", {0, 1, 0}, {12, 2, 1});
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::shared_ptr<NavMesh> bake() {
        NavBakeSettings s;
        s.cache_folder = folder.string();
        return NavMesh::bake(h.scene(), s);
    }
    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> out;
        for (auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path());
        return out;
    }
    // Gives -1 when there is no path, so that the length checks fail by themselves.
    static float detour_length(NavMesh& m) {
        NavPath p;
        return m.find_path({0, 0, -6}, {0, 0, 6}, p) ? p.length() : -1.0f;
    }
};
}  // namespace

// The same geometry is baked once and read back the same; changed geometry is baked anew.
TEST_F(NavCacheTest, SameGeometryIsReadBackAndChangedGeometryBakesAgain) {
    auto first = bake();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->from_cache());
    ASSERT_EQ(files().size(), 1u);
    auto second = bake();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->from_cache());
    EXPECT_EQ(second->polygon_count(), first->polygon_count());
    EXPECT_GT(detour_length(*second), 13.0f);
    EXPECT_FLOAT_EQ(detour_length(*second), detour_length(*first));

    // The wall moves: another key, a fresh bake whose path no longer goes round it.
    h.scene().objects()[1]->transform().set_position({0, 1, 20});
    auto moved = bake();
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->from_cache());
    EXPECT_NEAR(detour_length(*moved), 12.0f, 0.5f);
    // The changed level gets a file of its own, and the earlier one stays beside it.
    EXPECT_EQ(files().size(), 2u);
}

// Whatever happened to the file, the bake still gives the right mesh and mends the file.
TEST_F(NavCacheTest, ADamagedCacheFileIsIgnoredAndReplaced) {
    ASSERT_TRUE(bake());
    const auto file = files().at(0);
    const auto good_size = std::filesystem::file_size(file);
    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    const Damage damages[] = {
        {"a flipped byte",
         [&] {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(std::streamoff(good_size / 2));
             char c = 0;
             f.read(&c, 1);
             // Reading moved the position on by one byte, and a file stream needs a seek between
             // reading and writing anyway.
             f.seekp(std::streamoff(good_size / 2));
             // XOR with a value other than zero changes the byte whatever it was.
             c = char(c ^ 0x5a);
             f.write(&c, 1);
         }},
        {"cut short", [&] { std::filesystem::resize_file(file, good_size / 3); }},
        {"emptied", [&] { std::filesystem::resize_file(file, 0); }},
        {"something else", [&] { std::ofstream(file, std::ios::trunc) << "not a mesh"; }},
    };
    // The cases share one file. Each starts from the good file that the bake of the case before it
    // wrote.
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        d.apply();
        auto m = bake();
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->from_cache());
        EXPECT_GT(detour_length(*m), 13.0f);
        EXPECT_EQ(std::filesystem::file_size(file), good_size);  // written again
        // A right size does not prove right contents, so the new file has to be read back as well.
        auto again = bake();
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->from_cache());
    }
}

namespace {
namespace fs = std::filesystem;

// Sets the write time back, which stands for the time of last use when the folder is pruned.
void age_file(const fs::path& p, std::chrono::hours age) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - age);
}
void put_file(const fs::path& p, std::chrono::hours age) {
    std::ofstream(p) << "x";
    age_file(p, age);
}
std::string hex_key(int n) {
    // Sixteen digits and the closing zero. Key 99, for example, becomes 0000000000000063.
    char b[17];
    std::snprintf(b, sizeof b, "%016x", n);
    return b;
}
}  // namespace

// Of the finished meshes the ones used last stay; files being written by a run and files of other
// names are never touched, and a half-written file a run left days ago goes.
TEST_F(NavCacheTest, PruningKeepsTheMeshesUsedLastAndNoFileBeingWritten) {
    using std::chrono::hours;
    const hours day{24};
    struct Case {
        const char* what;
        size_t keep;
        std::vector<hours> ages;  // of meshes nav-<i>.bin
        std::vector<bool> stays;
    };
    // With 3 to keep, the mesh 4 hours old is the fourth newest and goes. With room for 32, the
    // one of 40 days still goes, being past the 30 days set below. When both are past it, the one
    // of 90 days stays, because the last used is kept.
    const Case cases[] = {
        {"beyond the newest three",
         3,
         {hours(1), hours(3), hours(2), hours(4)},
         {true, true, true, false}},
        {"unused for longer than the limit", 32, {hours(1), 40 * day}, {true, false}},
        {"all unused, the last one used stays", 3, {100 * day, 90 * day}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        // A folder that bears the name of a mesh must be left alone.
        fs::create_directories(folder / ("nav-" + hex_key(99) + ".bin"));  // a folder
        for (size_t i = 0; i < c.ages.size(); ++i)
            put_file(folder / ("nav-" + hex_key(int(i)) + ".bin"), c.ages[i]);
        const std::pair<std::string, bool> others[] = {
            {"nav-" + hex_key(50) + ".bin.tmp4242", true},  // another run writing it
            {"nav-" + hex_key(51) + ".bin.tmp17", false},   // left by a run that ended
            {"nav-" + hex_key(52) + ".bin.bak", true},
            {"nav-zz.bin", true},
            {"notes.txt", true},
        };
        // The age tells the two .tmp files apart: 2 hours may be a run still writing, while 3 days
        // is a leftover.
        for (auto& [name, stays] : others) put_file(folder / name, stays ? hours(2) : 3 * day);
        // Made very old, to show that age alone does not remove a file whose name is not one of
        // the cache's.
        age_file(folder / "notes.txt", 400 * day);
        age_file(folder / ("nav-" + hex_key(52) + ".bin.bak"), 400 * day);

        NavCacheLimits limits;
        limits.keep = c.keep;
        limits.unused_for = 30 * day;
        prune_nav_cache(folder.string(), limits);

        for (size_t i = 0; i < c.ages.size(); ++i)
            EXPECT_EQ(fs::exists(folder / ("nav-" + hex_key(int(i)) + ".bin")), c.stays[i])
                << "mesh " << i;
        for (auto& [name, stays] : others) EXPECT_EQ(fs::exists(folder / name), stays) << name;
        EXPECT_TRUE(fs::is_directory(folder / ("nav-" + hex_key(99) + ".bin")));
    }
    prune_nav_cache((folder / "missing").string());  // no folder: nothing to do, no error
}

// A bake that writes a file prunes the folder, and reading a mesh back counts as using it.
TEST_F(NavCacheTest, ABakeKeepsTheFolderSmallAndAReadCountsAsAUse) {
    using std::chrono::hours;
    ASSERT_TRUE(bake());
    const fs::path used = files().at(0);
    // At 100 days it is older than the 40 files added next, so it can outlive them only if the
    // read below renews its time.
    age_file(used, hours(24 * 100));
    for (int i = 1; i <= 40; ++i) put_file(folder / ("nav-" + hex_key(i) + ".bin"), hours(24 * i));
    auto again = bake();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->from_cache());
    EXPECT_EQ(files().size(), 41u);  // a read writes nothing, so nothing is pruned yet

    // New geometry makes the next bake write a file, and that is what sets off the pruning.
    h.scene().objects()[1]->transform().set_position({0, 1, 20});
    auto moved = bake();
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->from_cache());
    const NavCacheLimits limits;
    // What stays is the mesh just written, the one read back and the files aged 1 to 30 days, 32
    // in all; the file of 31 days is the first to go.
    EXPECT_EQ(files().size(), limits.keep);
    EXPECT_TRUE(fs::exists(used));
    EXPECT_TRUE(fs::exists(folder / ("nav-" + hex_key(30) + ".bin")));
    EXPECT_FALSE(fs::exists(folder / ("nav-" + hex_key(31) + ".bin")));
}
